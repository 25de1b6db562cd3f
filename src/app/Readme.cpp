#include "app/Readme.h"

#include "forms/Application.h"
#include "forms/Fonts.h"
#include "pictures/Icons.h"

#include <QStringDecoder>

#include <algorithm>

const QString THelp::HelpFileName = QStringLiteral("data001.txt");

THelp::THelp() : forms::Form(nullptr) {
    setCaption(QStringLiteral("Help"));
    setOuterSize(546, 385);
    setCentred(Placement::ScreenCentre);
    setColor(forms::colors::btnFace());
    setWindowIcon(pictures::windowIcon(pictures::IconKind::QuestionMark));

    Memo1 = new forms::Memo(client(), 8, 8, 521, 297);
    Memo1->setFont(forms::classicFont(QStringLiteral("Courier"), 11));
    Memo1->addLine(QStringLiteral("Memo1"));
    BitBtn1 = new forms::Button(client(), 240, 320, 75, 25, QStringLiteral("Все ясно"));
    setTabOrder(Memo1, BitBtn1);

    connect(BitBtn1, &QPushButton::clicked, this, &THelp::BitBtn1Click);
    onCreate = [this] {
        FormCreate();
    };
}

void THelp::FormCreate() {
    Memo1->setLines(decodeHelpText(forms::readFile(HelpFileName)));
}

void THelp::BitBtn1Click() {
    close();
}

QString decodeHelpText(const QByteArray &data) {
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    if (data.startsWith(Bom))
        return QString::fromUtf8(data.mid(3));
    const bool ascii = std::all_of(data.begin(), data.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(data);
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder cp1251("windows-1251");
    return cp1251(data);
}
