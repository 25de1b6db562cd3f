/*
 * Shows the fixed rule for reading the sign and, below it, the result for the current combination.
 * The constructor lays out the constant text and leaves Label1 and Label7 empty; FormCreate fills
 * them from the shared AppState on each activation, so a combination entered between two showings
 * is picked up.
 */
#include "walkthrough/Unit5.h"

#include "forms/Fonts.h"
#include "model/CodeCombination.h"

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;

TPolar::TPolar(model::AppState &state, const QIcon &icon) : m_state(state) {
    describe({.caption = QStringLiteral("Определение полярности отсчета"),
              .outerSize = {495, 249},
              .placement = Placement::DesktopCentre,
              .color = colors::Silver,
              .icon = icon});

    Panel1 = new forms::Panel(client(), 16, 8, 457, 201);
    auto label = [&](int left, int top, const QString &text, int px, unsigned style, const QColor &color) {
        return new forms::Label(Panel1, left, top, text, classicFont(families::MsSansSerif, px, style),
                                color);
    };
    // Continues the sentence begun by Label6 above it, so the captions set in FormCreate start
    // with the quoted symbol.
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
}

// TWork enables the button that opens this window only after an entry is accepted, so a
// combination is there to read. With 10110010, Label7 repeats it and Label1 says "1" and positive;
// with 01010101, Label1 says "0" and negative.
void TPolar::FormCreate() {
    Label7->setCaption(QStringLiteral("Ваша комбинация: ") + QString::fromStdString(m_state.codeCombination));
    // Only NegativePolarity is tested; any other result gets the positive text.
    const bool negative = model::polarityOf(m_state.codeCombination) == model::Polarity::NegativePolarity;
    Label1->setCaption(negative ? QStringLiteral("\"0\", то полярность ОТРИЦАТЕЛЬНАЯ.")
                                : QStringLiteral("\"1\", то полярность ПОЛОЖИТЕЛЬНАЯ."));
}

void TPolar::Button1Click() {
    close();
}
