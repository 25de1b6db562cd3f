#include "walkthrough/Unit5.h"

#include "pictures/Icons.h"

TPolar::TPolar(AppState &state) : forms::Form(nullptr), m_state(state) {
    setCaption(QStringLiteral("Определение полярности отсчета"));
    setOuterSize(495, 249);
    setCentred(Placement::DesktopCentre);
    setColor(forms::colors::Silver);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));
    onActivate = [this] {
        FormCreate();
    };
}

void TPolar::FormCreate() {}
