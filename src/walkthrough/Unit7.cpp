#include "walkthrough/Unit7.h"

#include "pictures/Icons.h"
#include "pictures/QuantizationTable.h"

#include <QApplication>

TTable::TTable() : forms::Form(nullptr) {
    setCaption(QStringLiteral("Таблица неравномерного квантования."));
    setOuterSize(539, 273);
    setCentred(Placement::DesktopCentre);
    setColor(forms::colors::Gray);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));

    // The 186-row table is shown in a 185-row control: its last row is cut off.
    Image1 = new forms::Image(client(), 8, 8, 521, 185);
    Image1->setPicture(pictures::quantizationTable(qApp->devicePixelRatio()));
    Button1 = new forms::Button(client(), 221, 208, 75, 25, QStringLiteral("OK"));
    connect(Button1, &QPushButton::clicked, this, &TTable::Button1Click);
}

void TTable::Button1Click() {
    close();
}
