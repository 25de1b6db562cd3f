#include "admission/Unit3.h"

#include "model/Admission.h"
#include "forms/Fonts.h"

#include <cstddef>

using forms::classicFont;
namespace colors = forms::colors;

TTest::TTest(model::AppState &state, const QIcon &icon) : forms::Form(nullptr), m_state(state) {
    describe({.caption = QStringLiteral("Тестирование"),
              .outerSize = {496, 410},
              .placement = Placement::DesktopCentre,
              .color = colors::Silver,
              .icon = icon});

    QWidget *page = client();
    const QFont textFont = classicFont(QStringLiteral("MS Sans Serif"), 11);
    const QFont titleFont = classicFont(QStringLiteral("Courier New"), 13);

    auto label = [](QWidget *parent, const char *name, int left, int top, const QString &text) {
        auto *l = new forms::Label(parent, left, top, text);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto questionPanel = [&](const char *name, int top, int height) {
        auto *p = new forms::Panel(page, 24, top, 425, height);
        p->setObjectName(QLatin1String(name));
        p->setBevel(forms::Panel::BevelStyle::Raised);
        p->setColor(colors::btnFace());
        return p;
    };
    auto questionLabel = [&](QWidget *parent, const char *name, int left, int top, const QString &text) {
        forms::Label *l = label(parent, name, left, top, text);
        forms::setFontAndColor(l, textFont, colors::windowText());
        return l;
    };
    auto titlePanel = [&](QWidget *parent, const char *name, int number) {
        auto *p = new forms::Panel(parent, 8, 8, 409, 25);
        p->setObjectName(QLatin1String(name));
        p->setSingleBorder(true);
        p->setBevel(forms::Panel::BevelStyle::Raised);
        p->setColor(colors::infoBk());
        forms::setFontAndColor(p, titleFont, colors::Red);
        p->setCaption(QStringLiteral("Вопрос №%1").arg(number));
        return p;
    };
    auto option = [](QWidget *parent, const char *name, int left, int top, int width,
                     const QString &caption) {
        auto *r = new forms::RadioButton(parent, left, top, width, 17, caption);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    auto doneButton = [](QWidget *parent, const char *name, int left, int top) {
        auto *b = new forms::Button(parent, left, top, 75, 25, QStringLiteral("Готово!"));
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto answerPanel = [&](QWidget *parent, const char *name, int left, int top) {
        auto *p = new forms::Panel(parent, left, top, 97, 25);
        p->setObjectName(QLatin1String(name));
        p->setBevel(forms::Panel::BevelStyle::Raised);
        p->setColor(colors::btnFace());
        forms::setFontAndColor(p, textFont, colors::Yellow);
        return p;
    };

    Label3 =
        label(page, "Label3", 48, 56, QStringLiteral("Выберите правильный вариант и нажмите \"Готово\"."));
    forms::setFontAndColor(Label3, classicFont(QStringLiteral("Courier New"), 13), colors::Red);
    // Shows nothing: it holds the page's bottom 36 pixels below the last
    // question. Its designed size is kept rather than the stand-in face's
    // line height, so the page is exactly as long as designed.
    Label12 = label(page, "Label12", 240, 1104, QString());
    forms::setFontAndColor(Label12, classicFont(QStringLiteral("MS Sans Serif"), 24), colors::windowText());
    Label12->setAutoSize(false);
    Label12->resize(6, 29);
    Label2 = label(page, "Label2", 208, 16, QStringLiteral("ТЕСТ"));
    forms::setFontAndColor(Label2, classicFont(QStringLiteral("Courier New"), 35, forms::Bold), colors::Red);
    Bevel1 = new forms::Bevel(page, 24, 16, 425, 65, forms::Bevel::Style::Lowered);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    Panel1 = questionPanel("Panel1", 104, 137);
    Label1 = questionLabel(Panel1, "Label1", 8, 48,
                           QStringLiteral("Какого типа декодеры применяются в стандартных системах "
                                          "передачи с ИКМ ?"));
    Panel2 = titlePanel(Panel1, "Panel2", 1);
    RadioButton1 = option(Panel1, "RadioButton1", 48, 80, 73, QStringLiteral("Счетного"));
    RadioButton2 = option(Panel1, "RadioButton2", 48, 104, 105, QStringLiteral("Взвешивающего"));
    Button1 = doneButton(Panel1, "Button1", 216, 96);
    Answer1 = answerPanel(Panel1, "Answer1", 312, 96);

    Panel3 = questionPanel("Panel3", 251, 150);
    Label4 = questionLabel(Panel3, "Label4", 80, 56,
                           QStringLiteral("Какую характеристику квантования имеет декодер ИКМ-30 ?"));
    Panel4 = titlePanel(Panel3, "Panel4", 2);
    RadioButton3 = option(Panel3, "RadioButton3", 48, 88, 73, QStringLiteral("Линейную"));
    RadioButton4 = option(Panel3, "RadioButton4", 48, 112, 81, QStringLiteral("Нелинейную"));
    Button2 = doneButton(Panel3, "Button2", 216, 104);
    Answer2 = answerPanel(Panel3, "Answer2", 312, 104);

    Panel5 = questionPanel("Panel5", 408, 161);
    Label5 = questionLabel(Panel5, "Label5", 8, 56,
                           QStringLiteral("Сколько эталонных значений сигналов формирует генератор "
                                          "эталонных токов ?"));
    Panel6 = titlePanel(Panel5, "Panel6", 3);
    RadioButton5 = option(Panel5, "RadioButton5", 48, 80, 89, QStringLiteral("Одиннадцать"));
    RadioButton6 = option(Panel5, "RadioButton6", 48, 104, 65, QStringLiteral("Восемь"));
    Button3 = doneButton(Panel5, "Button3", 216, 112);
    RadioButton7 = option(Panel5, "RadioButton7", 48, 124, 97, QStringLiteral("Шестнадцать"));
    Answer3 = answerPanel(Panel5, "Answer3", 312, 112);

    // A question over two labels reads as one sentence: the first label
    // keeps its trailing space.
    Panel7 = questionPanel("Panel7", 576, 153);
    Label6 = questionLabel(Panel7, "Label6", 24, 56,
                           QStringLiteral("Какой разряд принятой кодовой группы включает ГЭТ "
                                          "соответствующей "));
    Label7 = questionLabel(Panel7, "Label7", 184, 72, QStringLiteral("полярности ?"));
    Panel8 = titlePanel(Panel7, "Panel8", 4);
    RadioButton8 = option(Panel7, "RadioButton8", 56, 96, 65, QStringLiteral("Первый"));
    RadioButton9 = option(Panel7, "RadioButton9", 56, 120, 65, QStringLiteral("Восьмой"));
    Button4 = doneButton(Panel7, "Button4", 216, 104);
    Answer4 = answerPanel(Panel7, "Answer4", 312, 104);

    Panel9 = questionPanel("Panel9", 736, 169);
    Label8 = questionLabel(Panel9, "Label8", 40, 56,
                           QStringLiteral("Какую полярность имеет АИМ отсчет, если принятая кодовая "
                                          "группа "));
    Label9 = questionLabel(Panel9, "Label9", 160, 72, QStringLiteral("имеет вид: 11011000 ?"));
    Panel10 = titlePanel(Panel9, "Panel10", 5);
    RadioButton10 = option(Panel9, "RadioButton10", 56, 104, 105, QStringLiteral("Положительную"));
    RadioButton11 = option(Panel9, "RadioButton11", 56, 128, 97, QStringLiteral("Отрицательную"));
    Button5 = doneButton(Panel9, "Button5", 216, 120);
    Answer5 = answerPanel(Panel9, "Answer5", 312, 120);

    Panel11 = questionPanel("Panel11", 912, 185);
    Label10 = questionLabel(Panel11, "Label10", 48, 56,
                            QStringLiteral("В каком сегменте находится АИМ отсчет, если принятая "
                                           "кодовая "));
    Label11 = questionLabel(Panel11, "Label11", 144, 72, QStringLiteral("группа имеет вид: 00001111 ?"));
    Panel12 = titlePanel(Panel11, "Panel12", 6);
    RadioButton12 = option(Panel11, "RadioButton12", 56, 104, 113, QStringLiteral("В шестнадцатом"));
    RadioButton13 = option(Panel11, "RadioButton13", 56, 128, 81, QStringLiteral("В нулевом"));
    Button6 = doneButton(Panel11, "Button6", 216, 136);
    RadioButton14 = option(Panel11, "RadioButton14", 56, 151, 81, QStringLiteral("В седьмом"));
    Answer6 = answerPanel(Panel11, "Answer6", 312, 136);

    Timer = new forms::Timer(this, 1000, false);
    Timer->setObjectName(QStringLiteral("Timer"));
    connect(Timer, &forms::Timer::ticked, this, &TTest::TimerTimer);

    // Tab order: question by question; inside each, the options, "Готово!",
    // then a third option. The panels themselves take no focus, so their
    // places in the order are those of their controls.
    const std::array<QWidget *, 20> tabOrder{
        RadioButton1,  RadioButton2, Button1,       RadioButton3,  RadioButton4, Button2,      RadioButton5,
        RadioButton6,  Button3,      RadioButton7,  RadioButton8,  RadioButton9, Button4,      RadioButton10,
        RadioButton11, Button5,      RadioButton12, RadioButton13, Button6,      RadioButton14};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    m_questions = {{
        {Panel1, Answer1, {{1, RadioButton1}, {2, RadioButton2}}},
        {Panel3, Answer2, {{3, RadioButton3}, {4, RadioButton4}}},
        {Panel5, Answer3, {{5, RadioButton5}, {6, RadioButton6}, {7, RadioButton7}}},
        {Panel7, Answer4, {{8, RadioButton8}, {9, RadioButton9}}},
        {Panel9, Answer5, {{10, RadioButton10}, {11, RadioButton11}}},
        {Panel11, Answer6, {{12, RadioButton12}, {13, RadioButton13}, {14, RadioButton14}}},
    }};

    connect(Button1, &QPushButton::clicked, this, &TTest::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTest::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TTest::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TTest::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TTest::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TTest::Button6Click);
}

void TTest::answerQuestion(int question) {
    const Question &q = m_questions[static_cast<std::size_t>(question - 1)];
    int checked = 0;
    for (const auto &[number, button] : q.options)
        if (button->isChecked())
            checked = number;
    const model::AnswerScore score = model::scoreAnswer(m_state, question, checked);
    if (score.verdict == model::AnswerVerdict::None)
        return;
    const bool correct = score.verdict == model::AnswerVerdict::Correct;
    q.answer->setCaption(correct ? QStringLiteral("Правильно") : QStringLiteral("Неверно!"));
    q.answer->setColor(correct ? colors::Green : colors::Red);
    // The panel takes no more input but stays readable, so the question
    // counts once and its answer stays in view.
    q.panel->setEnabled(false);
    if (score.sixAnswered)
        Timer->setEnabled(true);
}

void TTest::Button1Click() {
    answerQuestion(1);
}
void TTest::Button2Click() {
    answerQuestion(2);
}
void TTest::Button3Click() {
    answerQuestion(3);
}
void TTest::Button4Click() {
    answerQuestion(4);
}
void TTest::Button5Click() {
    answerQuestion(5);
}
void TTest::Button6Click() {
    answerQuestion(6);
}

void TTest::Form() {
    // A tick left over from the last attempt must not cut this one short.
    Timer->setEnabled(false);
    m_state.answeredCount = 0;
    for (forms::Panel *panel : {Panel1, Panel3, Panel5, Panel7, Panel9, Panel11})
        panel->setEnabled(true);
    for (forms::Panel *answer : {Answer1, Answer2, Answer3, Answer4, Answer5, Answer6}) {
        answer->setCaption(QString());
        answer->setColor(colors::Gray);
    }
    for (forms::RadioButton *option : {RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
                                       RadioButton6, RadioButton7, RadioButton8, RadioButton9, RadioButton10,
                                       RadioButton11, RadioButton12, RadioButton13, RadioButton14})
        option->uncheck();
}

// Closes the window; the timer keeps running until the next activation
// stops it, and its later ticks close a window that is already closed.
void TTest::TimerTimer() {
    close();
}
