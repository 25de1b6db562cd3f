#include "walkthrough/Unit5.h"

#include "app/AppState.h"
#include "forms/Fonts.h"
#include "model/CodeCombination.h"
#include "pictures/Icons.h"

using forms::classicFont;
namespace colors = forms::colors;

TPolar::TPolar(AppState &state) : forms::Form(nullptr), m_state(state) {
    setCaption(QStringLiteral("Определение полярности отсчета"));
    setOuterSize(495, 249);
    setCentred(Placement::DesktopCentre);
    setColor(colors::Silver);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::Telephone));

    Panel1 = new forms::Panel(client(), 16, 8, 457, 201);
    const QString sans = QStringLiteral("MS Sans Serif");
    auto label = [&](int left, int top, const QString &text, int px, unsigned style, const QColor &color) {
        auto *l = new forms::Label(Panel1, left, top, text);
        forms::setFontAndColor(l, classicFont(sans, px, style), color);
        return l;
    };
    Label1 = label(24, 152, {}, 13, forms::Bold, colors::windowText());
    Label2 = label(24, 8, QStringLiteral("Полярность отсчета (его знак) определяется по первому символу"), 11,
                   forms::Regular, colors::Black);
    Label3 = label(24, 32, QStringLiteral("кодовой комбинации следующим образом:"), 11, forms::Regular,
                   colors::Black);
    Label4 = label(48, 56, QStringLiteral("если первый символ \"0\", то полярность ОТРИЦАТЕЛЬНАЯ,"), 13,
                   forms::Regular, colors::Navy);
    Label5 = label(48, 80, QStringLiteral("если первый символ \"1\", то полярность ПОЛОЖИТЕЛЬНАЯ."), 13,
                   forms::Regular, colors::Navy);
    Label6 = label(24, 128, QStringLiteral("Т.к первый символ в Вашей комбинации"), 13, forms::Bold,
                   colors::windowText());
    Label7 = label(24, 104, {}, 13, forms::Regular, colors::Maroon);
    BitBtn2 = new forms::Button(Panel1, 360, 168, 83, 25, QStringLiteral("Продолжить"));

    connect(BitBtn2, &QPushButton::clicked, this, &TPolar::Button1Click);
    onActivate = [this] {
        FormCreate();
    };
}

void TPolar::FormCreate() {
    Label7->setText(QStringLiteral("Ваша комбинация: ") + m_state.codeCombination);
    const bool negative =
        model::polarityOf(m_state.codeCombination.toStdString()) == model::Polarity::NegativePolarity;
    Label1->setText(negative ? QStringLiteral("\"0\", то полярность ОТРИЦАТЕЛЬНАЯ.")
                             : QStringLiteral("\"1\", то полярность ПОЛОЖИТЕЛЬНАЯ."));
}

void TPolar::Button1Click() {
    close();
}
