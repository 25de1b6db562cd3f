#include "admission/Unit3.h"

#include "forms/Fonts.h"
#include "model/Admission.h"

#include <QStringView>

#include <cstddef>

using forms::classicFont;
namespace colors = forms::colors;
namespace families = forms::families;

namespace {

// One question as designed. Its panel spans the page's width at `top`; the
// rest is placed inside the panel. A question too long for one line goes on
// over a second label; an unused label or option has no name. The options
// are those of the answer key, first to last.
struct TextLayout {
    const char *name;
    int left;
    int top;
    QStringView text;
};
struct OptionLayout {
    const char *name;
    int left;
    int top;
    int width;
    QStringView caption;
};
struct Position {
    int left;
    int top;
};
struct QuestionLayout {
    int top;
    int height;
    std::array<TextLayout, 2> labels;
    std::array<OptionLayout, 3> options;
    Position done;
    Position answer;
};

// A question over two labels reads as one sentence: the first label keeps
// its trailing space.
constexpr std::array<QuestionLayout, model::QuestionCount> Questions{{
    {.top = 104,
     .height = 137,
     .labels = {{{"Label1", 8, 48,
                  u"Какого типа декодеры применяются в стандартных системах передачи с ИКМ ?"}}},
     .options = {{{"RadioButton1", 48, 80, 73, u"Счетного"},
                  {"RadioButton2", 48, 104, 105, u"Взвешивающего"}}},
     .done = {216, 96},
     .answer = {312, 96}},
    {.top = 251,
     .height = 150,
     .labels = {{{"Label4", 80, 56, u"Какую характеристику квантования имеет декодер ИКМ-30 ?"}}},
     .options = {{{"RadioButton3", 48, 88, 73, u"Линейную"}, {"RadioButton4", 48, 112, 81, u"Нелинейную"}}},
     .done = {216, 104},
     .answer = {312, 104}},
    {.top = 408,
     .height = 161,
     .labels = {{{"Label5", 8, 56,
                  u"Сколько эталонных значений сигналов формирует генератор эталонных токов ?"}}},
     .options = {{{"RadioButton5", 48, 80, 89, u"Одиннадцать"},
                  {"RadioButton6", 48, 104, 65, u"Восемь"},
                  {"RadioButton7", 48, 124, 97, u"Шестнадцать"}}},
     .done = {216, 112},
     .answer = {312, 112}},
    {.top = 576,
     .height = 153,
     .labels = {{{"Label6", 24, 56, u"Какой разряд принятой кодовой группы включает ГЭТ соответствующей "},
                 {"Label7", 184, 72, u"полярности ?"}}},
     .options = {{{"RadioButton8", 56, 96, 65, u"Первый"}, {"RadioButton9", 56, 120, 65, u"Восьмой"}}},
     .done = {216, 104},
     .answer = {312, 104}},
    {.top = 736,
     .height = 169,
     .labels = {{{"Label8", 40, 56, u"Какую полярность имеет АИМ отсчет, если принятая кодовая группа "},
                 {"Label9", 160, 72, u"имеет вид: 11011000 ?"}}},
     .options = {{{"RadioButton10", 56, 104, 105, u"Положительную"},
                  {"RadioButton11", 56, 128, 97, u"Отрицательную"}}},
     .done = {216, 120},
     .answer = {312, 120}},
    {.top = 912,
     .height = 185,
     .labels = {{{"Label10", 48, 56, u"В каком сегменте находится АИМ отсчет, если принятая кодовая "},
                 {"Label11", 144, 72, u"группа имеет вид: 00001111 ?"}}},
     .options = {{{"RadioButton12", 56, 104, 113, u"В шестнадцатом"},
                  {"RadioButton13", 56, 128, 81, u"В нулевом"},
                  {"RadioButton14", 56, 151, 81, u"В седьмом"}}},
     .done = {216, 136},
     .answer = {312, 136}},
}};

// Each question lays out exactly the options its key numbers.
constexpr bool optionsFollowTheKey() {
    for (std::size_t q = 0; q < Questions.size(); ++q)
        for (std::size_t i = 0; i < Questions[q].options.size(); ++i)
            if ((Questions[q].options[i].name != nullptr) !=
                (static_cast<int>(i) < model::AnswerKey[q].optionCount()))
                return false;
    return true;
}
static_assert(optionsFollowTheKey());

// The names the rest of the program and the tests know the built controls
// by: question by question, and the options by their numbers.
constexpr std::array questionPanels{&TTest::Panel1, &TTest::Panel3, &TTest::Panel5,
                                    &TTest::Panel7, &TTest::Panel9, &TTest::Panel11};
constexpr std::array titlePanels{&TTest::Panel2, &TTest::Panel4,  &TTest::Panel6,
                                 &TTest::Panel8, &TTest::Panel10, &TTest::Panel12};
constexpr std::array questionLabels{&TTest::Label1, &TTest::Label4,  &TTest::Label5,
                                    &TTest::Label6, &TTest::Label7,  &TTest::Label8,
                                    &TTest::Label9, &TTest::Label10, &TTest::Label11};
constexpr std::array optionButtons{&TTest::RadioButton1,  &TTest::RadioButton2,  &TTest::RadioButton3,
                                   &TTest::RadioButton4,  &TTest::RadioButton5,  &TTest::RadioButton6,
                                   &TTest::RadioButton7,  &TTest::RadioButton8,  &TTest::RadioButton9,
                                   &TTest::RadioButton10, &TTest::RadioButton11, &TTest::RadioButton12,
                                   &TTest::RadioButton13, &TTest::RadioButton14};
constexpr std::array doneButtons{&TTest::Button1, &TTest::Button2, &TTest::Button3,
                                 &TTest::Button4, &TTest::Button5, &TTest::Button6};
constexpr std::array doneHandlers{&TTest::Button1Click, &TTest::Button2Click, &TTest::Button3Click,
                                  &TTest::Button4Click, &TTest::Button5Click, &TTest::Button6Click};
constexpr std::array answerPanels{&TTest::Answer1, &TTest::Answer2, &TTest::Answer3,
                                  &TTest::Answer4, &TTest::Answer5, &TTest::Answer6};
static_assert(optionButtons.size() == static_cast<std::size_t>(model::AnswerKey.back().last));

constexpr std::size_t labelsLaidOut() {
    std::size_t count = 0;
    for (const QuestionLayout &q : Questions)
        for (const TextLayout &text : q.labels)
            count += text.name != nullptr;
    return count;
}
static_assert(labelsLaidOut() == questionLabels.size());

} // namespace

TTest::TTest(model::AppState &state, const QIcon &icon) : m_state(state) {
    describe({.caption = QStringLiteral("Тестирование"),
              .outerSize = {496, 410},
              .placement = Placement::DesktopCentre,
              .color = colors::Silver,
              .icon = icon});

    QWidget *page = client();
    const QFont textFont = classicFont(families::MsSansSerif, 11);
    const QFont titleFont = classicFont(families::CourierNew, 13);

    auto label = [](QWidget *parent, const QString &name, int left, int top, const QString &text,
                    const QFont &font, const QColor &color) {
        auto *l = new forms::Label(parent, left, top, text, font, color);
        l->setObjectName(name);
        return l;
    };
    auto questionPanel = [&](const QString &name, int top, int height) {
        auto *p = new forms::Panel(page, 24, top, 425, height);
        p->setObjectName(name);
        p->setBevel(forms::Panel::BevelStyle::Raised);
        p->setColor(colors::btnFace());
        return p;
    };
    auto questionLabel = [&](QWidget *parent, const TextLayout &text) {
        return label(parent, QLatin1String(text.name), text.left, text.top, text.text.toString(), textFont,
                     colors::windowText());
    };
    auto titlePanel = [&](QWidget *parent, const QString &name, int number) {
        auto *p = new forms::Panel(parent, 8, 8, 409, 25);
        p->setObjectName(name);
        p->setSingleBorder(true);
        p->setBevel(forms::Panel::BevelStyle::Raised);
        p->setColor(colors::infoBk());
        forms::setFontAndColor(p, titleFont, colors::Red);
        p->setCaption(QStringLiteral("Вопрос №%1").arg(number));
        return p;
    };
    auto option = [](QWidget *parent, const OptionLayout &o) {
        auto *r = new forms::RadioButton(parent, o.left, o.top, o.width, 17, o.caption.toString());
        r->setObjectName(QLatin1String(o.name));
        return r;
    };
    auto doneButton = [](QWidget *parent, const QString &name, Position at) {
        auto *b = new forms::Button(parent, at.left, at.top, 75, 25, QStringLiteral("Готово!"));
        b->setObjectName(name);
        return b;
    };
    auto answerPanel = [&](QWidget *parent, const QString &name, Position at) {
        auto *p = new forms::Panel(parent, at.left, at.top, 97, 25);
        p->setObjectName(name);
        p->setBevel(forms::Panel::BevelStyle::Raised);
        p->setColor(colors::btnFace());
        forms::setFontAndColor(p, textFont, colors::Yellow);
        return p;
    };

    Label3 = label(page, QStringLiteral("Label3"), 48, 56,
                   QStringLiteral("Выберите правильный вариант и нажмите \"Готово\"."),
                   classicFont(families::CourierNew, 13), colors::Red);
    // Shows nothing: it holds the page's bottom 36 pixels below the last
    // question. Its designed size is kept rather than the stand-in face's
    // line height, so the page is exactly as long as designed.
    Label12 = label(page, QStringLiteral("Label12"), 240, 1104, QString(),
                    classicFont(families::MsSansSerif, 24), colors::windowText());
    Label12->setAutoSize(false);
    Label12->resize(6, 29);
    Label2 = label(page, QStringLiteral("Label2"), 208, 16, QStringLiteral("ТЕСТ"),
                   classicFont(families::CourierNew, 35, forms::Bold), colors::Red);
    Bevel1 = new forms::Bevel(page, 24, 16, 425, 65, forms::Bevel::Style::Lowered);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    // Each question's controls are made in their designed order, which is
    // also their stacking order: the panel, its text, its title, the first
    // two options, "Готово!", any further option, the verdict. Tab goes the
    // same way, question by question.
    std::vector<QWidget *> tabOrder;
    std::size_t labelsMade = 0;
    for (std::size_t i = 0; i < Questions.size(); ++i) {
        const QuestionLayout &layout = Questions[i];
        const model::QuestionKey &key = model::AnswerKey[i];
        const int number = static_cast<int>(i) + 1;
        Question &q = m_questions[i];

        q.panel = questionPanel(QStringLiteral("Panel%1").arg(2 * number - 1), layout.top, layout.height);
        this->*questionPanels[i] = q.panel;
        for (const TextLayout &text : layout.labels)
            if (text.name)
                this->*questionLabels[labelsMade++] = questionLabel(q.panel, text);
        this->*titlePanels[i] = titlePanel(q.panel, QStringLiteral("Panel%1").arg(2 * number), number);
        // The question, over one label or two, names its panel, so a screen
        // reader reads each option with the question it answers.
        q.panel->setReadAsOneText(true);

        auto addOption = [&](int n) {
            forms::RadioButton *r = option(q.panel, layout.options[static_cast<std::size_t>(n - key.first)]);
            this->*optionButtons[static_cast<std::size_t>(n - 1)] = r;
            q.options.emplace_back(n, r);
            tabOrder.push_back(r);
        };
        addOption(key.first);
        addOption(key.first + 1);
        forms::Button *done = doneButton(q.panel, QStringLiteral("Button%1").arg(number), layout.done);
        this->*doneButtons[i] = done;
        q.done = done;
        tabOrder.push_back(done);
        for (int n = key.first + 2; n <= key.last; ++n)
            addOption(n);

        q.answer = answerPanel(q.panel, QStringLiteral("Answer%1").arg(number), layout.answer);
        this->*answerPanels[i] = q.answer;
    }

    Timer = new forms::Timer(this, 1000, false);
    Timer->setObjectName(QStringLiteral("Timer"));
    connect(Timer, &forms::Timer::ticked, this, &TTest::TimerTimer);

    // The panels themselves take no focus, so their places in the tab order
    // are those of their controls.
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (std::size_t i = 0; i < m_questions.size(); ++i)
        connect(this->*doneButtons[i], &QPushButton::clicked, this, doneHandlers[i]);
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
    announce(q.answer->caption());
    // The question's controls are about to stop taking input. The student
    // goes on to the next question not yet answered, brought into view; a
    // mouse user's page stays where it is, the keyboard waiting on the page
    // itself, as it does once every question is answered.
    QWidget *next = q.done->pressedByMouse() ? nullptr : nextUnanswered(question);
    (next ? next : client())->setFocus(Qt::OtherFocusReason);
    // The panel takes no more input but stays readable, so the question
    // counts once and its answer stays in view.
    q.panel->setEnabled(false);
    if (score.sixAnswered)
        Timer->setEnabled(true);
}

QWidget *TTest::nextUnanswered(int question) const {
    for (std::size_t i = 1; i < m_questions.size(); ++i) {
        const Question &next = m_questions[(static_cast<std::size_t>(question) - 1 + i) % m_questions.size()];
        if (next.panel->isEnabled())
            return next.options.front().second;
    }
    return nullptr;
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
    for (const Question &q : m_questions) {
        q.panel->setEnabled(true);
        q.answer->setCaption(QString());
        q.answer->setColor(colors::Gray);
        for (const auto &[number, option] : q.options)
            option->uncheck();
    }
}

// Closes the window; the timer keeps running until the next activation
// stops it, and its later ticks close a window that is already closed.
void TTest::TimerTimer() {
    close();
}
