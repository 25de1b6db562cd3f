#include "app/Readme.h"

#include "app/HelpText.h"

#include "forms/Application.h"
#include "forms/Fonts.h"

const QString THelp::HelpFileName = QStringLiteral("data001.txt");

THelp::THelp(const QIcon &icon) : forms::Form(nullptr) {
    describe({.caption = QStringLiteral("Help"),
              .outerSize = {546, 385},
              .placement = Placement::ScreenCentre,
              .color = forms::colors::btnFace(),
              .icon = icon});

    Memo1 = new forms::Memo(client(), 8, 8, 521, 297);
    Memo1->setFont(forms::classicFont(QStringLiteral("Courier"), 11));
    Memo1->addLine(QStringLiteral("Memo1"));
    BitBtn1 = new forms::Button(client(), 240, 320, 75, 25, QStringLiteral("Все ясно"));
    setTabOrder(Memo1, BitBtn1);

    connect(BitBtn1, &QPushButton::clicked, this, &THelp::BitBtn1Click);
}

void THelp::FormCreate() {
    Memo1->setLines(decodeHelpText(forms::readFile(HelpFileName, HelpFileLimit)));
}

void THelp::BitBtn1Click() {
    close();
}
