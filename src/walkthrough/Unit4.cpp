#include "walkthrough/Unit4.h"

#include "pictures/Icons.h"

TInp::TInp(AppState &state) : forms::Form(nullptr), m_state(state) {
    setCaption(QStringLiteral("Ввод комбинации"));
    setOuterSize(335, 186);
    setCentred(Placement::DesktopCentre);
    setColor(forms::colors::Silver);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));
}
