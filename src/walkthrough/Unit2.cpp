#include "walkthrough/Unit2.h"

#include "pictures/Icons.h"

TWork::TWork(AppState &state, const WindowLinks &links)
    : forms::Form(nullptr), m_state(state), m_links(links) {
    setCaption(QStringLiteral("Декодер"));
    setFixedPosition(-2, -2);
    setOuterSize(642, 454);
    setColor(forms::colors::Silver);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));
}
