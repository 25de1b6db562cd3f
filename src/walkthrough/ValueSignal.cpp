#include "walkthrough/ValueSignal.h"

#include "pictures/Icons.h"

TValue2::TValue2(AppState &state, const WindowLinks &links)
    : forms::Form(nullptr), m_state(state), m_links(links) {
    setCaption(QStringLiteral("Определение величины отсчета"));
    setOuterSize(545, 410);
    setCentred(Placement::DesktopCentre);
    setColor(forms::colors::Silver);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));
    onCreate = [this] {
        FormCreate();
    };
    onActivate = [this] {
        Form();
    };
}

void TValue2::FormCreate() {}

void TValue2::Form() {}
