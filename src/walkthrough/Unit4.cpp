#include "walkthrough/Unit4.h"

#include "forms/Fonts.h"
#include "model/CodeCombination.h"

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;

TInp::TInp(model::AppState &state, const QIcon &icon) : m_state(state) {
    describe({.caption = QStringLiteral("Ввод комбинации"),
              .outerSize = {335, 186},
              .placement = Placement::DesktopCentre,
              .color = colors::Silver,
              .icon = icon});
    setDefaultFont(classicFont(families::MsSansSerif, 11), colors::Black);

    QWidget *c = client();
    Label1 = new forms::Label(c, 11, 136);
    Label2 = new forms::Label(c, 67, 16, QStringLiteral("Введите кодовую комбинацию:"),
                              classicFont(families::CourierNew, 12), colors::Red);
    Bevel1 = new forms::Bevel(c, 8, 8, 313, 113);
    Edit1 = new forms::Edit(c, 76, 40, 173, 30);
    forms::setFontAndColor(Edit1, classicFont(families::CourierNew, 19, forms::Bold), colors::Maroon);
    Button2 = new forms::Button(c, 175, 80, 75, 25, QStringLiteral("Отмена"));
    forms::setFontAndColor(Button2, classicFont(families::MsSansSerif, 11), colors::Black);
    Button1 = new forms::Button(c, 75, 80, 75, 25, QStringLiteral("Продолжить"));
    // The prompt names the edit box for screen readers (and is read as its
    // label); it has no mnemonic, so nothing else changes.
    Label2->setBuddy(Edit1);
    setTabOrder(Edit1, Button2);
    setTabOrder(Button2, Button1);
    // The edit box has the focus when the dialog first opens; later showings
    // keep whichever control had it when the dialog closed.
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TInp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TInp::Button2Click);
}

void TInp::Button1Click() {
    m_state.codeValid = true;
    const model::CheckResult result = model::checkCombination(Edit1->text().toStdU32String());
    if (result.outcome != model::CodeCheck::Accepted) {
        const model::MessageLines lines = model::messageLines(result.outcome);
        Label1->setCaption(QString::fromUtf8(lines.first.data(), static_cast<qsizetype>(lines.first.size())));
        Label2->setCaption(
            QString::fromUtf8(lines.second.data(), static_cast<qsizetype>(lines.second.size())));
        m_state.codeValid = false;
        // Read out at once: the focus stays on the button just pressed.
        announce(forms::joinedText({Label1->text(), Label2->text()}));
        return;
    }
    // An accepted combination is eight ASCII '0' and '1'.
    m_state.codeCombination = QString::fromStdU32String(result.trimmed).toStdString();
    close();
}

void TInp::Button2Click() {
    close();
}
