// The admission test window: the page as laid out, and attempts made through real clicks, keys and modal
// loops, alone and behind the main window's gate.

#include "admission/Unit3.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "model/AppState.h"
#include "pictures/Icons.h"
#include "support/Modal.h"
#include "support/ProgramWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QtTest>

#include <array>
#include <functional>

namespace {

// The options of each question are numbered first to last; one is right.
struct Key {
    int first;
    int last;
    int right;
};
constexpr std::array<Key, 6> key{{{1, 2, 2}, {3, 4, 4}, {5, 7, 5}, {8, 9, 8}, {10, 11, 10}, {12, 14, 13}}};

int questionOf(int option) {
    for (int q = 1; q <= 6; ++q)
        if (option >= key[static_cast<std::size_t>(q - 1)].first &&
            option <= key[static_cast<std::size_t>(q - 1)].last)
            return q;
    return 0;
}

bool isRight(int option) {
    return key[static_cast<std::size_t>(questionOf(option) - 1)].right == option;
}

std::array<forms::RadioButton *, 14> options(const TTest &w) {
    return {w.RadioButton1,  w.RadioButton2,  w.RadioButton3,  w.RadioButton4, w.RadioButton5,
            w.RadioButton6,  w.RadioButton7,  w.RadioButton8,  w.RadioButton9, w.RadioButton10,
            w.RadioButton11, w.RadioButton12, w.RadioButton13, w.RadioButton14};
}
forms::RadioButton *option(const TTest &w, int n) {
    return options(w)[static_cast<std::size_t>(n - 1)];
}
std::array<forms::Panel *, 6> questionPanels(const TTest &w) {
    return {w.Panel1, w.Panel3, w.Panel5, w.Panel7, w.Panel9, w.Panel11};
}
std::array<forms::Panel *, 6> answerPanels(const TTest &w) {
    return {w.Answer1, w.Answer2, w.Answer3, w.Answer4, w.Answer5, w.Answer6};
}
std::array<forms::Button *, 6> doneButtons(const TTest &w) {
    return {w.Button1, w.Button2, w.Button3, w.Button4, w.Button5, w.Button6};
}
template <class T> T *ofQuestion(const std::array<T *, 6> &controls, int question) {
    return controls[static_cast<std::size_t>(question - 1)];
}

QString accessibleName(QWidget *w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

// A click as the student makes it: the page is scrolled to bring the control
// into view, and the click lands on whatever lies there on screen.
void click(TTest &w, QWidget *control) {
    w.scrollArea()->ensureWidgetVisible(control, 0, 0);
    const QPoint at =
        qobject_cast<QRadioButton *>(control) ? QPoint(7, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
}

// Chooses an option and presses its question's "Готово!".
void answer(TTest &w, int n) {
    click(w, option(w, n));
    click(w, ofQuestion(doneButtons(w), questionOf(n)));
}

// Keys go where a user's keys go: to the focused control, or to the window
// when nothing in it has the focus.
void press(TTest &w, Qt::Key k) {
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target && w.isAncestorOf(target) ? target : &w, k);
}

// Every question active, no option checked, six blank grey answer panels,
// no close timer, no answer counted.
void verifyFresh(const TTest &w, const model::AppState &state) {
    for (forms::Panel *p : questionPanels(w))
        QVERIFY2(p->isEnabled(), qPrintable(p->objectName()));
    for (forms::Panel *a : answerPanels(w)) {
        QCOMPARE(a->caption(), QString());
        QCOMPARE(accessibleName(a), QString());
        QCOMPARE(a->color(), forms::colors::Gray);
    }
    for (forms::RadioButton *o : options(w))
        QVERIFY2(!o->isChecked(), qPrintable(o->objectName()));
    QVERIFY(!w.Timer->isEnabled());
    QCOMPARE(state.answeredCount, 0);
}

// Shows the window modally and lets `student` act inside that showing; the
// student ends it (close box or timer tick).
void attempt(TTest &w, const std::function<void()> &student) {
    bool ran = false;
    testing::onNextModal([&](QWidget *shown) {
        ran = true;
        QCOMPARE(shown, &w);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        student();
        if (shown->isVisible()) {
            shown->close();
            QFAIL("the attempt left the window open");
        }
    });
    w.showModal();
    QVERIFY(ran);
    QVERIFY(w.isHidden());
}

struct Window {
    model::AppState state;
    TTest w{state, pictures::windowIcon(pictures::IconKind::QuestionMark)};
};

} // namespace

class TestTestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void layout_data();
    void layout();
    void looks();
    void optionCaptionsFit();
    void creationOrder();
    void tabOrder();
    void freshOnEveryShowing();
    void doneWithNothingChosenIsIgnored();
    void groupsAreIndependent();
    void optionsChosenAnywhereInTheirBox();
    void answerMarksAndLocks_data();
    void answerMarksAndLocks();
    void keyboardOnly();
    void lockedPanelKeepsItsLook();
    void sixRightAnswersCloseOneSecondLater();
    void closeBoxBeforeTheSixth_data();
    void closeBoxBeforeTheSixth();
    void afterTheSixthAnswer_data();
    void afterTheSixthAnswer();
    void pageScrolls();
    void gateWithTheRealTest_data();
    void gateWithTheRealTest();
};

void TestTestWindow::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
}

void TestTestWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("autoSized");
    QTest::addColumn<QString>("text");
    auto row = [](const char *name, const char *parent, QRect geometry, const QString &text,
                  bool autoSized = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry
                            << autoSized << text;
    };
    auto label = [&](const char *name, const char *parent, QRect geometry, const QString &text) {
        row(name, parent, geometry, text, true);
    };
    const QString done = QStringLiteral("Готово!");
    label("Label3", "", {48, 56, 376, 16},
          QStringLiteral("Выберите правильный вариант и нажмите \"Готово\"."));
    row("Label12", "", {240, 1104, 6, 29}, QString());
    label("Label2", "", {208, 16, 84, 40}, QStringLiteral("ТЕСТ"));
    row("Bevel1", "", {24, 16, 425, 65}, QString());
    row("Panel1", "", {24, 104, 425, 137}, QString());
    row("Panel3", "", {24, 251, 425, 150}, QString());
    row("Panel5", "", {24, 408, 425, 161}, QString());
    row("Panel7", "", {24, 576, 425, 153}, QString());
    row("Panel9", "", {24, 736, 425, 169}, QString());
    row("Panel11", "", {24, 912, 425, 185}, QString());

    label("Label1", "Panel1", {8, 48, 410, 13},
          QStringLiteral("Какого типа декодеры применяются в стандартных системах передачи с ИКМ ?"));
    row("Panel2", "Panel1", {8, 8, 409, 25}, QStringLiteral("Вопрос №1"));
    row("RadioButton1", "Panel1", {48, 80, 73, 17}, QStringLiteral("Счетного"));
    row("RadioButton2", "Panel1", {48, 104, 105, 17}, QStringLiteral("Взвешивающего"));
    row("Button1", "Panel1", {216, 96, 75, 25}, done);
    row("Answer1", "Panel1", {312, 96, 97, 25}, QString());

    label("Label4", "Panel3", {80, 56, 313, 13},
          QStringLiteral("Какую характеристику квантования имеет декодер ИКМ-30 ?"));
    row("Panel4", "Panel3", {8, 8, 409, 25}, QStringLiteral("Вопрос №2"));
    row("RadioButton3", "Panel3", {48, 88, 73, 17}, QStringLiteral("Линейную"));
    row("RadioButton4", "Panel3", {48, 112, 81, 17}, QStringLiteral("Нелинейную"));
    row("Button2", "Panel3", {216, 104, 75, 25}, done);
    row("Answer2", "Panel3", {312, 104, 97, 25}, QString());

    label("Label5", "Panel5", {8, 56, 412, 13},
          QStringLiteral("Сколько эталонных значений сигналов формирует генератор эталонных токов ?"));
    row("Panel6", "Panel5", {8, 8, 409, 25}, QStringLiteral("Вопрос №3"));
    row("RadioButton5", "Panel5", {48, 80, 89, 17}, QStringLiteral("Одиннадцать"));
    row("RadioButton6", "Panel5", {48, 104, 65, 17}, QStringLiteral("Восемь"));
    row("RadioButton7", "Panel5", {48, 124, 97, 17}, QStringLiteral("Шестнадцать"));
    row("Button3", "Panel5", {216, 112, 75, 25}, done);
    row("Answer3", "Panel5", {312, 112, 97, 25}, QString());

    label("Label6", "Panel7", {24, 56, 375, 13},
          QStringLiteral("Какой разряд принятой кодовой группы включает ГЭТ соответствующей "));
    label("Label7", "Panel7", {184, 72, 68, 13}, QStringLiteral("полярности ?"));
    row("Panel8", "Panel7", {8, 8, 409, 25}, QStringLiteral("Вопрос №4"));
    row("RadioButton8", "Panel7", {56, 96, 65, 17}, QStringLiteral("Первый"));
    row("RadioButton9", "Panel7", {56, 120, 65, 17}, QStringLiteral("Восьмой"));
    row("Button4", "Panel7", {216, 104, 75, 25}, done);
    row("Answer4", "Panel7", {312, 104, 97, 25}, QString());

    label("Label8", "Panel9", {40, 56, 356, 13},
          QStringLiteral("Какую полярность имеет АИМ отсчет, если принятая кодовая группа "));
    label("Label9", "Panel9", {160, 72, 115, 13}, QStringLiteral("имеет вид: 11011000 ?"));
    row("Panel10", "Panel9", {8, 8, 409, 25}, QStringLiteral("Вопрос №5"));
    row("RadioButton10", "Panel9", {56, 104, 105, 17}, QStringLiteral("Положительную"));
    row("RadioButton11", "Panel9", {56, 128, 97, 17}, QStringLiteral("Отрицательную"));
    row("Button5", "Panel9", {216, 120, 75, 25}, done);
    row("Answer5", "Panel9", {312, 120, 97, 25}, QString());

    label("Label10", "Panel11", {48, 56, 339, 13},
          QStringLiteral("В каком сегменте находится АИМ отсчет, если принятая кодовая "));
    label("Label11", "Panel11", {144, 72, 152, 13}, QStringLiteral("группа имеет вид: 00001111 ?"));
    row("Panel12", "Panel11", {8, 8, 409, 25}, QStringLiteral("Вопрос №6"));
    row("RadioButton12", "Panel11", {56, 104, 113, 17}, QStringLiteral("В шестнадцатом"));
    row("RadioButton13", "Panel11", {56, 128, 81, 17}, QStringLiteral("В нулевом"));
    row("RadioButton14", "Panel11", {56, 151, 81, 17}, QStringLiteral("В седьмом"));
    row("Button6", "Panel11", {216, 136, 75, 25}, done);
    row("Answer6", "Panel11", {312, 136, 97, 25}, QString());
}

// Every control where it was designed, with its exact text (trailing
// spaces included), which is also what a screen reader reads. Auto-sized
// labels follow the stand-in face: width within 1 %, height within 1 px.
void TestTestWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(bool, autoSized);
    QFETCH(QString, text);
    Window f;
    f.w.prepare();
    auto *w = f.w.findChild<QWidget *>(name);
    QVERIFY(w);
    QWidget *expectedParent = parent.isEmpty() ? f.w.client() : f.w.findChild<QWidget *>(parent);
    QCOMPARE(w->parentWidget(), expectedParent);
    QCOMPARE(w->pos(), geometry.topLeft());
    if (autoSized) {
        QVERIFY2(std::abs(w->width() - geometry.width()) <= qMax(1, geometry.width() / 100),
                 qPrintable(QString::number(w->width())));
        QVERIFY2(std::abs(w->height() - geometry.height()) <= 1, qPrintable(QString::number(w->height())));
    } else {
        QCOMPARE(w->size(), geometry.size());
    }
    QString shown;
    if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        shown = b->text();
    else if (auto *p = qobject_cast<forms::Panel *>(w))
        shown = p->caption();
    QCOMPARE(shown, text);
    if (!text.isEmpty())
        QCOMPARE(accessibleName(w), text.simplified());
    QVERIFY(w->isVisibleTo(&f.w));
}

void TestTestWindow::looks() {
    Window f;
    const TTest &w = f.w;
    namespace colors = forms::colors;
    QCOMPARE(w.windowTitle(), QStringLiteral("Тестирование"));
    QCOMPARE(w.outerSize(), QSize(496, 410));
    QCOMPARE(w.color(), colors::Silver);
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(QFontInfo(w.font()).family(), forms::resolvedFamily(QStringLiteral("MS Sans Serif")));
    QCOMPARE(w.font().pixelSize(), 11);

    auto verifyFont = [](const QWidget *c, const char *family, int px, bool bold, const QColor &color) {
        QCOMPARE(QFontInfo(c->font()).family(), forms::resolvedFamily(QString::fromLatin1(family)));
        QCOMPARE(c->font().pixelSize(), px);
        QCOMPARE(c->font().bold(), bold);
        QCOMPARE(c->palette().color(QPalette::WindowText), color);
    };
    verifyFont(w.Label3, "Courier New", 13, false, colors::Red);
    verifyFont(w.Label2, "Courier New", 35, true, colors::Red);
    verifyFont(w.Label12, "MS Sans Serif", 24, false, colors::windowText());
    for (const QWidget *l :
         {w.Label1, w.Label4, w.Label5, w.Label6, w.Label7, w.Label8, w.Label9, w.Label10, w.Label11})
        verifyFont(l, "MS Sans Serif", 11, false, colors::windowText());
    for (const forms::Panel *t : {w.Panel2, w.Panel4, w.Panel6, w.Panel8, w.Panel10, w.Panel12}) {
        verifyFont(t, "Courier New", 13, false, colors::Red);
        QCOMPARE(t->color(), colors::infoBk());
    }
    for (const forms::Panel *p : questionPanels(w)) {
        QCOMPARE(p->color(), colors::btnFace());
        QCOMPARE(p->caption(), QString());
    }
    // Before the first showing the answer panels are blank on the
    // button face; the activation turns them grey.
    for (const forms::Panel *a : answerPanels(w)) {
        verifyFont(a, "MS Sans Serif", 11, false, colors::Yellow);
        QCOMPARE(a->color(), colors::btnFace());
    }
    for (const QWidget *c : options(w))
        QCOMPARE(c->font(), w.font());
    for (const QWidget *c : doneButtons(w))
        QCOMPARE(c->font(), w.font());
    QCOMPARE(w.Timer->interval(), 1000);
    QVERIFY(!w.Timer->isEnabled());
}

// Every option's caption is shown whole in the width it was designed
// with, beside its indicator.
void TestTestWindow::optionCaptionsFit() {
    Window f;
    for (const forms::RadioButton *o : options(f.w)) {
        QStyleOptionButton opt;
        opt.initFrom(o);
        opt.text = o->text();
        const QRect room = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o);
        // The ink, not the advance: the last letter's advance may end
        // in its own blank side bearing.
        const QRect ink = o->fontMetrics().tightBoundingRect(o->text());
        QVERIFY2(room.left() + ink.right() < o->width(), qPrintable(o->text()));
    }
}

// Creation order, which is also the stacking order: on the page the
// labels and the bevel lie beneath the question panels.
void TestTestWindow::creationOrder() {
    Window f;
    const TTest &w = f.w;
    auto widgets = [](const QWidget *parent) {
        QList<const QWidget *> list;
        for (const QObject *o : parent->children())
            if (o->isWidgetType())
                list << static_cast<const QWidget *>(o);
        return list;
    };
    using List = QList<const QWidget *>;
    QCOMPARE(widgets(w.client()), (List{w.Label3, w.Label12, w.Label2, w.Bevel1, w.Panel1, w.Panel3, w.Panel5,
                                        w.Panel7, w.Panel9, w.Panel11}));
    QCOMPARE(widgets(w.Panel1),
             (List{w.Label1, w.Panel2, w.RadioButton1, w.RadioButton2, w.Button1, w.Answer1}));
    QCOMPARE(widgets(w.Panel3),
             (List{w.Label4, w.Panel4, w.RadioButton3, w.RadioButton4, w.Button2, w.Answer2}));
    QCOMPARE(widgets(w.Panel5), (List{w.Label5, w.Panel6, w.RadioButton5, w.RadioButton6, w.Button3,
                                      w.RadioButton7, w.Answer3}));
    QCOMPARE(widgets(w.Panel7),
             (List{w.Label6, w.Label7, w.Panel8, w.RadioButton8, w.RadioButton9, w.Button4, w.Answer4}));
    QCOMPARE(widgets(w.Panel9),
             (List{w.Label8, w.Label9, w.Panel10, w.RadioButton10, w.RadioButton11, w.Button5, w.Answer5}));
    QCOMPARE(widgets(w.Panel11), (List{w.Label10, w.Label11, w.Panel12, w.RadioButton12, w.RadioButton13,
                                       w.Button6, w.RadioButton14, w.Answer6}));
}

// Question by question; inside each the options, "Готово!", then a
// third option.
void TestTestWindow::tabOrder() {
    Window f;
    const TTest &w = f.w;
    QList<QWidget *> chain;
    QWidget *next = w.RadioButton1;
    do {
        if (next->focusPolicy() != Qt::NoFocus && w.client()->isAncestorOf(next))
            chain << next;
        next = next->nextInFocusChain();
    } while (next != w.RadioButton1);
    const QList<QWidget *> expected{w.RadioButton1,  w.RadioButton2,  w.Button1,       w.RadioButton3,
                                    w.RadioButton4,  w.Button2,       w.RadioButton5,  w.RadioButton6,
                                    w.Button3,       w.RadioButton7,  w.RadioButton8,  w.RadioButton9,
                                    w.Button4,       w.RadioButton10, w.RadioButton11, w.Button5,
                                    w.RadioButton12, w.RadioButton13, w.Button6,       w.RadioButton14};
    QCOMPARE(chain, expected);
}

// Whatever the last attempt left (answers, choices, verdicts), the next
// showing starts fresh; the score of earlier attempts stays. The window
// opens centred on the desktop and later where it was left.
void TestTestWindow::freshOnEveryShowing() {
    Window f;
    TTest &w = f.w;
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint centred(desktop.x() + (desktop.width() - 496) / 2,
                         desktop.y() + (desktop.height() - 410) / 2);
    attempt(w, [&] {
        QCOMPARE(w.pos(), centred);
        verifyFresh(w, f.state);
        for (int n : {1, 4, 7, 9, 10, 14})
            click(w, option(w, n));
        click(w, w.Button1);
        click(w, w.Button2);
        click(w, w.Button3);
        w.move(centred + QPoint(30, 40));
        w.close();
    });
    QCOMPARE(f.state.testScore, 1);
    QCOMPARE(f.state.answeredCount, 3);
    for (int second = 0; second < 2; ++second) {
        attempt(w, [&] {
            QCOMPARE(w.pos(), centred + QPoint(30, 40));
            verifyFresh(w, f.state);
            QCOMPARE(f.state.testScore, 1);
            answer(w, 9);
            w.close();
        });
    }
    QCOMPARE(w.activationCount(), 3);
}

// "Готово!" reads its own question only; with nothing chosen there it
// changes nothing, although the click reaches it.
void TestTestWindow::doneWithNothingChosenIsIgnored() {
    Window f;
    TTest &w = f.w;
    f.state.testScore = 2;
    attempt(w, [&] {
        click(w, w.RadioButton4);
        for (int q : {1, 3, 4, 5, 6}) {
            QSignalSpy pressed(ofQuestion(doneButtons(w), q), &QPushButton::clicked);
            click(w, ofQuestion(doneButtons(w), q));
            QCOMPARE(pressed.count(), 1);
        }
        QVERIFY(w.RadioButton4->isChecked());
        w.RadioButton4->uncheck();
        verifyFresh(w, f.state);
        QCOMPARE(f.state.testScore, 2);
        w.close();
    });
}

// Choosing in one question clears the other options of that question
// only.
void TestTestWindow::groupsAreIndependent() {
    Window f;
    TTest &w = f.w;
    attempt(w, [&] {
        const QList<std::pair<int, QList<int>>> steps{
            {1, {1}},
            {3, {1, 3}},
            {6, {1, 3, 6}},
            {9, {1, 3, 6, 9}},
            {11, {1, 3, 6, 9, 11}},
            {14, {1, 3, 6, 9, 11, 14}},
            {2, {2, 3, 6, 9, 11, 14}},
            {7, {2, 3, 7, 9, 11, 14}},
            {5, {2, 3, 5, 9, 11, 14}},
            {13, {2, 3, 5, 9, 11, 13}},
            {10, {2, 3, 5, 9, 10, 13}},
        };
        for (const auto &[clicked, checked] : steps) {
            click(w, option(w, clicked));
            for (int n = 1; n <= 14; ++n)
                QVERIFY2(option(w, n)->isChecked() == checked.contains(n),
                         qPrintable(QStringLiteral("after %1: RadioButton%2").arg(clicked).arg(n)));
        }
        QCOMPARE(f.state.answeredCount, 0);
        w.close();
    });
}

// On the classic desktop a click anywhere in a radio button's box chooses
// it, right of its caption too; assistive technology is told the same box.
void TestTestWindow::optionsChosenAnywhereInTheirBox() {
    Window f;
    TTest &w = f.w;
    attempt(w, [&] {
        for (forms::RadioButton *o : options(w)) {
            w.scrollArea()->ensureWidgetVisible(o, 0, 0);
            QTest::mouseClick(o, Qt::LeftButton, Qt::NoModifier, QPoint(o->width() - 5, o->height() / 2));
            QVERIFY2(o->isChecked(), qPrintable(o->objectName()));
            QCOMPARE(QAccessible::queryAccessibleInterface(o)->rect().size(), o->size());
        }
        w.close();
    });
}

void TestTestWindow::answerMarksAndLocks_data() {
    QTest::addColumn<int>("chosen");
    for (int n = 1; n <= 14; ++n)
        QTest::addRow("RadioButton%d", n) << n;
}

// The verdict shows at once, on screen and to a screen reader; the
// question then takes no input (mouse, keys, Tab) and counts once,
// while the other questions stay active.
void TestTestWindow::answerMarksAndLocks() {
    QFETCH(int, chosen);
    Window f;
    TTest &w = f.w;
    const int q = questionOf(chosen);
    forms::Panel *panel = ofQuestion(questionPanels(w), q);
    forms::Panel *verdict = ofQuestion(answerPanels(w), q);
    forms::Button *done = ofQuestion(doneButtons(w), q);
    const bool right = isRight(chosen);
    const QString caption = right ? QStringLiteral("Правильно") : QStringLiteral("Неверно!");
    const int score = right ? 1 : 0;
    attempt(w, [&] {
        answer(w, chosen);
        QCOMPARE(verdict->caption(), caption);
        QCOMPARE(accessibleName(verdict), caption);
        QCOMPARE(verdict->color(), right ? forms::colors::Green : forms::colors::Red);
        QCOMPARE(verdict->palette().color(QPalette::WindowText), forms::colors::Yellow);
        QVERIFY(!panel->isEnabled());
        QCOMPARE(f.state.testScore, score);
        QCOMPARE(f.state.answeredCount, 1);
        QVERIFY(!w.Timer->isEnabled());

        QSignalSpy pressed(done, &QPushButton::clicked);
        const Key &k = key[static_cast<std::size_t>(q - 1)];
        for (int n = k.first; n <= k.last; ++n) {
            click(w, option(w, n));
            click(w, done);
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}) {
                press(w, key);
                QTest::keyClick(option(w, n), key);
                QTest::keyClick(done, key);
            }
        }
        QCOMPARE(pressed.count(), 0);
        for (int n = k.first; n <= k.last; ++n)
            QCOMPARE(option(w, n)->isChecked(), n == chosen);
        QCOMPARE(verdict->caption(), caption);
        QCOMPARE(f.state.testScore, score);
        QCOMPARE(f.state.answeredCount, 1);

        // Tab goes round the page past the locked question.
        const int other = q % 6 + 1;
        ofQuestion(doneButtons(w), other)->setFocus(Qt::TabFocusReason);
        QSet<QWidget *> reached;
        for (int i = 0; i < 40; ++i) {
            press(w, Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        for (QWidget *r : reached)
            QVERIFY2(r && !panel->isAncestorOf(r), qPrintable(r ? r->objectName() : QStringLiteral("none")));
        for (forms::Button *b : doneButtons(w))
            QCOMPARE(reached.contains(b), b != done);

        answer(w, key[static_cast<std::size_t>(other - 1)].right);
        QCOMPARE(ofQuestion(answerPanels(w), other)->caption(), QStringLiteral("Правильно"));
        QVERIFY(!ofQuestion(questionPanels(w), other)->isEnabled());
        QCOMPARE(f.state.answeredCount, 2);
        QCOMPARE(f.state.testScore, score + 1);
        w.close();
    });
}

// The window can be worked with the keyboard alone: Tab into a
// question, arrows to choose, Tab to "Готово!", Space to answer.
void TestTestWindow::keyboardOnly() {
    Window f;
    TTest &w = f.w;
    attempt(w, [&] {
        w.RadioButton5->setFocus(Qt::TabFocusReason);
        press(w, Qt::Key_Down);
        press(w, Qt::Key_Up);
        QVERIFY(w.RadioButton5->isChecked());
        QCOMPARE(QApplication::focusWidget(), w.RadioButton5);
        press(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.Button3);
        press(w, Qt::Key_Space);
        QCOMPARE(w.Answer3->caption(), QStringLiteral("Правильно"));
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Down, Qt::Key_Space})
            press(w, k);
        QVERIFY(w.RadioButton5->isChecked());
        QCOMPARE(f.state.answeredCount, 1);
        QCOMPARE(f.state.testScore, 1);
        w.close();
    });
}

// A locked question looks as it did before it was locked: its chosen
// option, text and coloured verdict are not greyed.
void TestTestWindow::lockedPanelKeepsItsLook() {
    Window f;
    TTest &w = f.w;
    attempt(w, [&] {
        answer(w, 2);
        answer(w, 3);
        QTest::mouseMove(&w, QPoint(w.width() - 30, 5)); // nothing under the pointer
        for (forms::Panel *panel : {w.Panel1, w.Panel3}) {
            QVERIFY(!panel->isEnabled());
            const QImage locked = panel->grab().toImage();
            panel->setEnabled(true);
            const QImage active = panel->grab().toImage();
            panel->setEnabled(false);
            QCOMPARE(locked, active);
        }
        const QImage q1 = w.Panel1->grab().toImage();
        const QImage q2 = w.Panel3->grab().toImage();
        auto has = [](const QImage &image, QRect area, const QColor &color) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.pixelColor(x, y) == color)
                        return true;
            return false;
        };
        QVERIFY(has(q1, w.Answer1->geometry(), forms::colors::Green));
        QVERIFY(has(q1, w.Answer1->geometry(), forms::colors::Yellow));
        QVERIFY(has(q2, w.Answer2->geometry(), forms::colors::Red));
        QVERIFY(has(q2, w.Answer2->geometry(), forms::colors::Yellow));
        QVERIFY(has(q1, w.Label1->geometry(), forms::colors::windowText()));
        QVERIFY(has(q1, w.RadioButton2->geometry(), forms::colors::windowText()));
        QVERIFY(has(q1, w.Panel2->geometry(), forms::colors::Red));
        w.close();
    });
}

// The one check in real time: six right answers, and the window closes
// itself a second after the sixth. The timer goes on running.
void TestTestWindow::sixRightAnswersCloseOneSecondLater() {
    Window f;
    TTest &w = f.w;
    f.state.testScore = 3;
    attempt(w, [&] {
        for (int n : {13, 2, 4, 5, 8})
            answer(w, n);
        QVERIFY(!w.Timer->isEnabled());
        answer(w, 10);
        QElapsedTimer sinceSixth;
        sinceSixth.start();
        QVERIFY(w.isVisible());
        QVERIFY(w.Timer->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w.isHidden(), 10000);
        QVERIFY2(sinceSixth.elapsed() >= 950, qPrintable(QString::number(sinceSixth.elapsed())));
    });
    for (forms::Panel *a : answerPanels(w)) {
        QCOMPARE(a->caption(), QStringLiteral("Правильно"));
        QCOMPARE(a->color(), forms::colors::Green);
    }
    QCOMPARE(f.state.testScore, 9);
    QCOMPARE(f.state.answeredCount, 6);
    QVERIFY(w.Timer->isEnabled());
}

void TestTestWindow::closeBoxBeforeTheSixth_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("score");
    QTest::newRow("at once") << QList<int>{} << 0;
    QTest::newRow("five answers") << QList<int>{2, 3, 5, 9, 10} << 3;
}

// The close box closes at once; the answers given count, and the close
// timer never started.
void TestTestWindow::closeBoxBeforeTheSixth() {
    QFETCH(QList<int>, answers);
    QFETCH(int, score);
    Window f;
    TTest &w = f.w;
    attempt(w, [&] {
        for (int n : answers)
            answer(w, n);
        w.close();
    });
    QCOMPARE(f.state.testScore, score);
    QCOMPARE(f.state.answeredCount, answers.size());
    QVERIFY(!w.Timer->isEnabled());
}

void TestTestWindow::afterTheSixthAnswer_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("closed by the tick") << false;
    QTest::newRow("closed by the close box") << true;
}

// The timer outlives the showing: further ticks close a window that is
// already closed and change nothing. Reopened at once, the activation
// stops it, so the new attempt is not cut short.
void TestTestWindow::afterTheSixthAnswer() {
    QFETCH(bool, closeBox);
    Window f;
    TTest &w = f.w;
    attempt(w, [&] {
        for (int n : {2, 3, 5, 9, 10, 13})
            answer(w, n);
        QVERIFY(w.Timer->isEnabled());
        if (closeBox)
            w.close();
        else
            w.Timer->fire();
    });
    QVERIFY(w.Timer->isEnabled());
    QCOMPARE(f.state.testScore, 4);
    w.Timer->fire();
    QVERIFY(w.isHidden());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(f.state.answeredCount, 6);
    QCOMPARE(w.Answer6->caption(), QStringLiteral("Правильно"));

    attempt(w, [&] {
        verifyFresh(w, f.state);
        answer(w, 1);
        QVERIFY(w.isVisible());
        QVERIFY(!w.Timer->isEnabled());
        w.close();
    });
    QCOMPARE(f.state.testScore, 4);
    QCOMPARE(f.state.answeredCount, 1);
}

// The page is 449 x 1133: it scrolls down to the sixth question and 36
// pixels below it, by its scroll bars and to a control that takes the
// keyboard focus; showing it again leaves it where it was.
void TestTestWindow::pageScrolls() {
    Window f;
    TTest &w = f.w;
    QScrollArea *area = w.scrollArea();
    QScrollBar *bar = area->verticalScrollBar();
    QWidget *view = area->viewport();
    auto inView = [&](const QWidget *c) {
        return view->rect().contains(QRect(c->mapTo(view, QPoint(0, 0)), c->size()));
    };
    attempt(w, [&] {
        QCOMPARE(qobject_cast<forms::ClientArea *>(w.client())->extent(), QSize(449, 1133));
        QVERIFY(bar->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QCOMPARE(bar->maximum(), 1133 - view->height());

        bar->setValue(bar->maximum());
        QVERIFY(inView(w.Panel11));
        QCOMPARE(w.Panel11->mapTo(view, QPoint(0, w.Panel11->height())).y(), view->height() - 36);

        bar->setValue(0);
        w.RadioButton1->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 11; ++i) {
            press(w, Qt::Key_Tab);
            QVERIFY2(inView(QApplication::focusWidget()),
                     qPrintable(QApplication::focusWidget()->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), w.Button6);
        QVERIFY(bar->value() > 0);

        w.resize(400, w.height());
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        w.resize(w.designClientSize());
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());

        click(w, w.RadioButton14);
        bar->setValue(bar->maximum());
        w.close();
    });
    attempt(w, [&] {
        QCOMPARE(bar->value(), bar->maximum());
        w.close();
    });
    // Reopened, the page stays where it was left. The window gives the
    // focus back as it is activated: the first option had it when the page
    // was scrolled away from it by the bar alone, so the keyboard goes on
    // from the first control in view instead. (The platform's activation is
    // made here as it ends.)
    attempt(w, [&] {
        w.RadioButton1->setFocus(Qt::TabFocusReason);
        bar->setValue(bar->maximum());
        w.close();
    });
    attempt(w, [&] {
        QApplication::setActiveWindow(&w);
        QCOMPARE(QApplication::focusWidget(), w.RadioButton10);
        QVERIFY(inView(w.RadioButton10));
        QCOMPARE(bar->value(), bar->maximum());
        answer(w, 14);
        QVERIFY(!w.Panel11->isEnabled());
        bar->setValue(bar->maximum());
        w.close();
    });
    attempt(w, [&] {
        QApplication::setActiveWindow(&w);
        QCOMPARE(bar->value(), bar->maximum());
        w.close();
    });
}

void TestTestWindow::gateWithTheRealTest_data() {
    QTest::addColumn<QList<QList<int>>>("attempts");
    QTest::addColumn<QList<int>>("scores");
    QTest::addColumn<QList<bool>>("admitted");
    QTest::newRow("closed at once") << QList<QList<int>>{{}} << QList<int>{0} << QList<bool>{false};
    QTest::newRow("two right, then two right")
        << QList<QList<int>>{{2, 4, 6}, {5, 8}} << QList<int>{2, 4} << QList<bool>{false, true};
    QTest::newRow("three right, then one")
        << QList<QList<int>>{{2, 4, 6, 9, 10}, {3, 13}} << QList<int>{3, 4} << QList<bool>{false, true};
    QTest::newRow("six right, then none right")
        << QList<QList<int>>{{2, 4, 5, 8, 10, 13}, {1, 3, 6, 9, 11, 12}} << QList<int>{6, 6}
        << QList<bool>{true, true};
}

// The main window and the real test window, linked as at start-up: each
// attempt opens fresh, its right answers add up, and four or more open
// the gate for good. An attempt of six answers ends by the timer's tick,
// any other by the close box.
void TestTestWindow::gateWithTheRealTest() {
    QFETCH(QList<QList<int>>, attempts);
    QFETCH(QList<int>, scores);
    QFETCH(QList<bool>, admitted);
    testing::ProgramWindows windows;
    const model::AppState &state = windows.state;
    TTest &test = *windows.Test;
    TForm1 &main = *windows.Form1;
    main.showAsMain();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    int scoreBefore = 0;
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        bool ran = false;
        testing::onNextModal([&](QWidget *shown) {
            ran = true;
            QCOMPARE(shown, &test);
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            QVERIFY(main.TestButton->isHidden());
            QVERIFY(!main.WorkButton->isEnabled());
            verifyFresh(test, state);
            QCOMPARE(state.testScore, scoreBefore);
            for (int n : attempts[i])
                answer(test, n);
            if (attempts[i].size() == 6)
                test.Timer->fire();
            else
                test.close();
        });
        QTest::mouseClick(main.TestButton, Qt::LeftButton);
        QVERIFY(ran);
        QVERIFY(test.isHidden());
        QCOMPARE(state.testScore, scores[i]);
        QCOMPARE(state.admitted, admitted[i]);
        QVERIFY(main.TestButton->isVisible());
        QCOMPARE(main.WorkButton->isEnabled(), admitted[i]);
        QCOMPARE(main.PracticButton->isEnabled(), admitted[i]);
        QCOMPARE(main.StaticText1->isHidden(), admitted[i]);
        QCOMPARE(main.StaticText2->isHidden(), admitted[i]);
        scoreBefore = state.testScore;
    }
}

QTEST_MAIN(TestTestWindow)
#include "tst_testwindow.moc"
