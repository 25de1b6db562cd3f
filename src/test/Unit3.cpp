/*
 * Sets the test window's caption, size, desktop-centred placement and icon, and has activation run
 * Form() through a callback stored in the constructor.
 */
#include "test/Unit3.h"

#include "pictures/Icons.h"

TTest::TTest(AppState &state) : forms::Form(nullptr), m_state(state) {
    setCaption(QStringLiteral("Тестирование"));
    setOuterSize(496, 410);
    setCentred(Placement::DesktopCentre);
    setColor(forms::colors::Silver);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::QuestionMark));
    onActivate = [this] {
        Form();
    };
}

void TTest::Form() {}
