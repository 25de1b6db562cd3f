#include "walkthrough/Unit7.h"

#include "pictures/Icons.h"

TTable::TTable() : forms::Form(nullptr) {
    setCaption(QStringLiteral("Таблица неравномерного квантования."));
    setOuterSize(539, 273);
    setCentred(Placement::DesktopCentre);
    setColor(forms::colors::Gray);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));
}
