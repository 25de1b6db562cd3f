#include "walkthrough/Unit7.h"

TTable::TTable(const QIcon &icon, const QImage &table) : forms::Form(nullptr) {
    describe({.caption = QStringLiteral("Таблица неравномерного квантования."),
              .outerSize = {539, 273},
              .placement = Placement::DesktopCentre,
              .color = forms::colors::Gray,
              .icon = icon});

    // The 186-row table is shown in a 185-row control: its last row is cut off.
    Image1 = new forms::Image(client(), 8, 8, 521, 185);
    Image1->setPicture(table);
    Button1 = new forms::Button(client(), 221, 208, 75, 25, QStringLiteral("OK"));
    connect(Button1, &QPushButton::clicked, this, &TTable::Button1Click);
}

void TTable::Button1Click() {
    close();
}
