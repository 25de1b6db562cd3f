/*
 * Builds the home window and keeps the theory and diagram buttons disabled until admission is
 * granted. The constructor lays out the controls at fixed coordinates and wires each click to a
 * handler. The handlers open the other windows modally through m_links, so the code after
 * showModal() runs once that window has closed. The test handler locks the gate, runs the test,
 * then reads the shared state through model::checkAdmission to decide whether unlock() follows.
 */
#include "app/Unit1.h"

#include "forms/Fonts.h"
#include "model/Admission.h"

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;

const QString TForm1::CreditsText = QStringLiteral("Команда проекта, кафедра связи, 2026");

// The pointers in links are still null here, because the program fills them in after making the
// other windows. Keep the reference and read it only in click handlers; copying the struct would
// keep the nulls.
TForm1::TForm1(model::AppState &state, const Links &links, const QIcon &icon)
    : m_state(state), m_links(links) {
    describe({.caption = QStringLiteral("Декодер"),
              .outerSize = {640, 453},
              .placement = Placement::Fixed,
              .position = {-1, -1},
              .color = colors::Silver,
              .icon = icon});

    QWidget *c = client();
    const QFont buttonFont = classicFont(families::MsSansSerif, 11);
    auto button = [&](int left, int top, const QString &caption, const QString &hint) {
        auto *b = new forms::Button(c, left, top, 105, 25, caption);
        forms::setFontAndColor(b, buttonFont, colors::Navy);
        b->setToolTip(hint);
        return b;
    };

    Label1 = new forms::Label(c, 280, 144, QStringLiteral("ИКМ-30"),
                              classicFont(families::CourierNew, 64, forms::Bold), colors::Gray);
    Label2 = new forms::Label(c, 384, 352, CreditsText);
    Label3 = new forms::Label(c, 304, 80, QStringLiteral("Декодер"),
                              classicFont(families::CourierNew, 48, forms::Bold), colors::Gray);
    Bevel1 = new forms::Bevel(c, 32, 56, 153, 305);
    TestButton = button(56, 128, QStringLiteral("Тестирование"), QStringLiteral("Пройдите тестирование"));
    WorkButton =
        button(56, 176, QStringLiteral("Теория"), QStringLiteral("Теоретические основы декодирования"));
    WorkButton->setEnabled(false);
    ExitButton = button(56, 312, QStringLiteral("Выход"), QStringLiteral("Выход из программы"));
    // The pass mark in this notice is plain text, while model::checkAdmission makes the decision,
    // so the two must be changed together.
    StaticText1 = new forms::StaticText(c, 192, 256, 409, 25,
                                        QStringLiteral("  Для допуска к лабораторной работе нужно ответить"));
    forms::setFontAndColor(StaticText1, classicFont(families::CourierNew, 13), colors::Red);
    StaticText2 =
        new forms::StaticText(c, 360, 288, 249, 25, QStringLiteral("  не меньше чем на 4 вопроса из 6"));
    forms::setFontAndColor(StaticText2, classicFont(families::CourierNew, 12), colors::Red);
    PracticButton = button(56, 224, QStringLiteral("Схема"), QStringLiteral("Схема декодера"));
    PracticButton->setEnabled(false);
    HelpButton = button(56, 80, QStringLiteral("Справка"), QStringLiteral("Как пользоваться программой"));

    // Tab order follows creation: TestButton, WorkButton, ExitButton, then
    // PracticButton and HelpButton (the static texts take no focus).
    setTabOrder(TestButton, WorkButton);
    // Each call continues from the button the previous call placed, so the calls must stay in
    // chain order.
    setTabOrder(WorkButton, ExitButton);
    setTabOrder(ExitButton, PracticButton);
    setTabOrder(PracticButton, HelpButton);

    connect(HelpButton, &QPushButton::clicked, this, &TForm1::HelpButtonClick);
    connect(TestButton, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(WorkButton, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(PracticButton, &QPushButton::clicked, this, &TForm1::PracticButtonClick);
    connect(ExitButton, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Label2, &forms::Label::clicked, this, &TForm1::Label2Click);
}

// Hiding leaves the enabled flags alone, so a locked button is still locked when showButtons()
// brings it back.
void TForm1::hideGateControls() {
    for (QWidget *w : std::initializer_list<QWidget *>{HelpButton, WorkButton, PracticButton, ExitButton,
                                                       TestButton, StaticText1, StaticText2})
        w->hide();
}

// Leaves out the two notice texts: whether they return depends on admission, which the caller
// settles.
void TForm1::showButtons() {
    for (QWidget *w :
         std::initializer_list<QWidget *>{HelpButton, WorkButton, PracticButton, ExitButton, TestButton})
        w->show();
}

void TForm1::unlock() {
    WorkButton->setEnabled(true);
    PracticButton->setEnabled(true);
    StaticText1->hide();
    StaticText2->hide();
}

void TForm1::HelpButtonClick() {
    m_links.Help->showModal();
}

void TForm1::Button1Click() {
    // Must be read before the button is disabled below, or every pass would look like a first one.
    const bool wasOpen = WorkButton->isEnabled();
    hideGateControls();
    // Access is withdrawn before each attempt, so a failed retake closes what an earlier pass had
    // opened.
    WorkButton->setEnabled(false);
    PracticButton->setEnabled(false);
    m_links.Test->showModal();
    showButtons();
    StaticText1->show();
    StaticText2->show();
    const bool admitted = model::checkAdmission(m_state);
    if (admitted)
        unlock();
    // The button was hidden while the test was open: the keyboard comes
    // back to it.
    TestButton->setFocus(Qt::OtherFocusReason);
    // What the student sees change: the two buttons they may now use, or
    // the notice that still stands.
    if (admitted && !wasOpen)
        announce(WorkButton->text() + QStringLiteral(", ") + PracticButton->text());
    else if (!admitted)
        announce(forms::joinedText({StaticText1->text(), StaticText2->text()}));
}

void TForm1::Button2Click() {
    hideGateControls();
    m_links.Work->showModal();
    showButtons();
    StaticText1->hide();
    StaticText2->hide();
    WorkButton->setFocus(Qt::OtherFocusReason);
}

void TForm1::PracticButtonClick() {
    m_links.Shem->showModal();
}

void TForm1::Button3Click() {
    close();
}

void TForm1::Label2Click() {
    unlock();
}
