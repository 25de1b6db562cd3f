// A whole lesson by the keyboard alone, as a student who does not use a
// mouse goes through it: Tab, Shift+Tab, Space, the arrow keys and typing,
// on whatever control has the focus. After every key some enabled control
// in the visible part of the active window has the focus, no window closes
// that the student did not close, and the focus is where the work goes on.
// Also: Tab through the test page keeps every control it reaches in view.

#include "support/Modal.h"
#include "support/ProgramWindows.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// One thing the student does, and where it leaves them: the window then
// active and, where it matters, the control then focused.
struct Step {
    QString what;
    std::function<void(QWidget *focused)> keys;
    QWidget *window;
    QWidget *focus;
};

std::function<void(QWidget *)> key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [=](QWidget *w) {
        QTest::keyClick(w, k, modifiers);
    };
}

std::function<void(QWidget *)> type(const QString &text) {
    return [=](QWidget *w) {
        QTest::keyClicks(w, text);
    };
}

// Whether a focused control shows inside the visible part of its window
// (a control larger than the view, such as the page, is in view where it
// overlaps it).
bool inView(QWidget *control) {
    auto *form = qobject_cast<forms::Form *>(control->window());
    if (!form)
        return false;
    QWidget *viewport = form->scrollArea()->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    const QRect at(control->mapToGlobal(QPoint(0, 0)), control->size());
    if (at.width() > shown.width() || at.height() > shown.height())
        return shown.intersects(at);
    return shown.contains(at);
}

QString describe(const QWidget *w) {
    if (!w)
        return QStringLiteral("nothing");
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    return QStringLiteral("%1 «%2» in «%3»")
        .arg(QString::fromLatin1(w->metaObject()->className()), text, w->window()->windowTitle());
}

// Plays the steps one after another. Each runs from a timer of its own, so
// a key that opens a window (and blocks in that window's modal loop) lets
// the next step run inside that loop, as the student's next key would.
class KeyboardUser : public QObject {
public:
    explicit KeyboardUser(QList<Step> steps) : m_steps(std::move(steps)) {}

    void start() { schedule(); }
    bool done() const { return m_done; }
    QString failure() const { return m_failure; }

private:
    void schedule() {
        QTimer::singleShot(1, this, [this] { tick(); });
    }

    void tick() {
        if (m_done)
            return;
        if (m_index > 0 && !settled()) {
            if (m_clock.elapsed() > 10000)
                fail(QStringLiteral("after «%1»: %2 active, focus on %3")
                         .arg(m_steps[m_index - 1].what, describe(QApplication::activeWindow()),
                              describe(QApplication::focusWidget())));
            else
                schedule();
            return;
        }
        if (m_index > 0 && !checkFocus())
            return;
        if (m_index == m_steps.size()) {
            m_done = true;
            return;
        }
        const Step &step = m_steps[m_index++];
        m_clock.start();
        // The next step waits inside any window this one opens.
        schedule();
        step.keys(QApplication::focusWidget());
    }

    bool settled() const {
        const Step &step = m_steps[m_index - 1];
        QWidget *focused = QApplication::focusWidget();
        if (QApplication::activeWindow() != step.window || !focused || focused->window() != step.window)
            return false;
        return !step.focus || focused == step.focus;
    }

    bool checkFocus() {
        QWidget *focused = QApplication::focusWidget();
        const QString after = m_steps[m_index - 1].what;
        if (!focused->isEnabled() || !focused->isVisible())
            return fail(QStringLiteral("after «%1»: the focus is on a hidden or disabled %2")
                            .arg(after, describe(focused)));
        if (!inView(focused))
            return fail(QStringLiteral("after «%1»: %2 is out of view").arg(after, describe(focused)));
        return true;
    }

    bool fail(const QString &why) {
        m_failure = why;
        m_done = true;
        // Leave every window, so the test can report.
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        return false;
    }

    QList<Step> m_steps;
    qsizetype m_index = 0;
    QElapsedTimer m_clock;
    bool m_done = false;
    QString m_failure;
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void wholeLessonByKeys();
    void tabKeepsTheTestPageInView_data();
    void tabKeepsTheTestPageInView();
    void reopenedTestKeepsItsPage_data();
    void reopenedTestKeepsItsPage();
    void doneByKeysAfterTheMouse();
};

void TestKeyboard::wholeLessonByKeys() {
    testing::ProgramWindows f;
    TShem &shem = *f.Shem;
    // The run's motions are driven by ticks fired here.
    shem.Timer1->setEnabled(false);
    QWidget *main = f.Form1;
    QWidget *test = f.Test;
    QWidget *work = f.Work;
    QWidget *inp = f.Inp;
    QWidget *polar = f.Polar;
    QWidget *value = f.Value2;
    QWidget *table = f.Table;
    QWidget *scheme = f.Shem;
    QWidget *help = f.Help;
    TTest &t = *f.Test;
    TValue2 &v = *f.Value2;
    // Runs the motion the last press started to its end.
    const auto runMotion = [&](QWidget *w) {
        const int stage = shem.runState().nextStage;
        QTest::keyClick(w, Qt::Key_Space);
        for (int tick = 0; tick < 1000 && shem.runState().nextStage == stage; ++tick)
            shem.Timer1->fire();
    };

    QList<Step> steps{
        {"Тестирование", key(Qt::Key_Space), test, t.RadioButton1},
        // Each "Готово!" leads on to the next question's first option.
        {"question 1: the second option", key(Qt::Key_Down), test, t.RadioButton2},
        {"question 1: Tab", key(Qt::Key_Tab), test, t.Button1},
        {"question 1: Готово!", key(Qt::Key_Space), test, t.RadioButton3},
        {"question 2: the second option", key(Qt::Key_Down), test, t.RadioButton4},
        {"question 2: Tab", key(Qt::Key_Tab), test, t.Button2},
        {"question 2: Готово!", key(Qt::Key_Space), test, t.RadioButton5},
        {"question 3: the first option", key(Qt::Key_Space), test, t.RadioButton5},
        {"question 3: Tab", key(Qt::Key_Tab), test, t.Button3},
        {"question 3: Готово!", key(Qt::Key_Space), test, t.RadioButton8},
        {"question 4: the first option", key(Qt::Key_Space), test, t.RadioButton8},
        {"question 4: Tab", key(Qt::Key_Tab), test, t.Button4},
        {"question 4: Готово!", key(Qt::Key_Space), test, t.RadioButton10},
        {"question 5: the first option", key(Qt::Key_Space), test, t.RadioButton10},
        {"question 5: Tab", key(Qt::Key_Tab), test, t.Button5},
        {"question 5: Готово!", key(Qt::Key_Space), test, t.RadioButton12},
        {"question 6: the second option", key(Qt::Key_Down), test, t.RadioButton13},
        {"question 6: Tab", key(Qt::Key_Tab), test, t.Button6},
        // The last answer closes the test a second later; the keyboard is
        // back on the button that opened it.
        {"question 6: Готово!", key(Qt::Key_Space), main, f.Form1->TestButton},
        {"Tab to Теория", key(Qt::Key_Tab), main, f.Form1->WorkButton},
        {"Теория", key(Qt::Key_Space), work, f.Work->Button1},
        {"Ввод комбинации", key(Qt::Key_Space), inp, f.Inp->Edit1},
        {"a short combination", type("1101"), inp, f.Inp->Edit1},
        {"Tab to Отмена", key(Qt::Key_Tab), inp, f.Inp->Button2},
        {"Tab to Продолжить", key(Qt::Key_Tab), inp, f.Inp->Button1},
        {"Продолжить, rejected", key(Qt::Key_Space), inp, f.Inp->Button1},
        {"back to the edit", key(Qt::Key_Tab, Qt::ShiftModifier), inp, f.Inp->Button2},
        {"back to the edit, again", key(Qt::Key_Tab, Qt::ShiftModifier), inp, f.Inp->Edit1},
        {"the whole combination",
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w, QStringLiteral("11011000"));
         },
         inp, f.Inp->Edit1},
        {"Tab to Отмена once more", key(Qt::Key_Tab), inp, nullptr},
        {"Tab to Продолжить once more", key(Qt::Key_Tab), inp, f.Inp->Button1},
        {"Продолжить, accepted", key(Qt::Key_Space), work, f.Work->Button1},
        {"Tab to the polarity", key(Qt::Key_Tab), work, f.Work->Button2},
        {"the polarity window", key(Qt::Key_Space), polar, f.Polar->BitBtn2},
        {"Продолжить", key(Qt::Key_Space), work, f.Work->Button2},
        {"Tab to the value", key(Qt::Key_Tab), work, f.Work->Button3},
        // Each "Дальше" leads on to the next stage's, never to "Выход".
        {"the value window", key(Qt::Key_Space), value, v.BitBtn1},
        {"stage 1", key(Qt::Key_Space), value, v.BitBtn2},
        {"stage 2", key(Qt::Key_Space), value, v.BitBtn3},
        {"Tab to >>", key(Qt::Key_Tab), value, v.Button5},
        {"the table", key(Qt::Key_Space), table, f.Table->Button1},
        {"OK", key(Qt::Key_Space), value, v.Button5},
        {"back to Дальше", key(Qt::Key_Tab, Qt::ShiftModifier), value, v.BitBtn3},
        {"stage 3", key(Qt::Key_Space), value, v.BitBtn4},
        // The last stage has no "Дальше": the stage itself has the focus.
        {"stage 4", key(Qt::Key_Space), value, v.Panel6},
        {"a Space on the last stage", key(Qt::Key_Space), value, v.Panel6},
        {"Tab to Выход", key(Qt::Key_Tab), value, v.BitBtn5},
        {"Выход", key(Qt::Key_Space), work, f.Work->Button3},
        {"Tab to the theory's Выход", key(Qt::Key_Tab), work, f.Work->BitBtn1},
        {"the theory's Выход", key(Qt::Key_Space), main, f.Form1->WorkButton},
        {"Tab to the main Выход", key(Qt::Key_Tab), main, f.Form1->ExitButton},
        {"Tab to Схема", key(Qt::Key_Tab), main, f.Form1->PracticButton},
        {"Схема", key(Qt::Key_Space), scheme, shem.Button2},
        {"Tab to Работа схемы", key(Qt::Key_Tab), scheme, shem.Button3},
        {"Работа схемы", key(Qt::Key_Space), scheme, shem.Button1},
        {"the run, press 1", runMotion, scheme, shem.Button1},
        {"the run, press 2", runMotion, scheme, shem.Button1},
        {"the run, press 3", runMotion, scheme, shem.Button1},
        {"the run, press 4", runMotion, scheme, shem.Button1},
        // The fifth press ends the run: back to the button that began it.
        {"the run, press 5", key(Qt::Key_Space), scheme, shem.Button3},
        {"Tab to the scheme's Выход", key(Qt::Key_Tab), scheme, shem.Button4},
        {"the scheme's Выход", key(Qt::Key_Space), main, f.Form1->PracticButton},
        {"Tab to Справка", key(Qt::Key_Tab), main, f.Form1->HelpButton},
        {"Справка", key(Qt::Key_Space), help, nullptr},
        {"Tab to Все ясно", key(Qt::Key_Tab), help, f.Help->BitBtn1},
        {"Все ясно", key(Qt::Key_Space), main, f.Form1->HelpButton},
    };

    f.Form1->showAsMain();
    f.Form1->activateWindow();
    QTRY_VERIFY(f.Form1->isActiveWindow());
    f.Form1->TestButton->setFocus();
    KeyboardUser student(steps);
    student.start();
    QTRY_VERIFY_WITH_TIMEOUT(student.done(), 120000);
    QVERIFY2(student.failure().isEmpty(), qPrintable(student.failure()));
    QCOMPARE(f.state.codeCombination, std::string("11011000"));
    QVERIFY(f.Form1->WorkButton->isEnabled());
}

void TestKeyboard::tabKeepsTheTestPageInView_data() {
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// Every control Tab or Shift+Tab reaches on the test page is scrolled into
// view, also after an answer and from the bottom of the page.
void TestKeyboard::tabKeepsTheTestPageInView() {
    QFETCH(bool, backwards);
    testing::ProgramWindows f;
    TTest &t = *f.Test;
    QStringList outOfView;
    int reached = 0;
    testing::onNextModal([&](QWidget *) {
        // Answer question 2 first: its controls stop taking the focus.
        t.RadioButton3->setFocus();
        QTest::keyClick(t.RadioButton3, Qt::Key_Space);
        t.Button2->setFocus();
        QTest::keyClick(t.Button2, Qt::Key_Space);
        for (int i = 0; i < 40; ++i) {
            QWidget *from = QApplication::focusWidget();
            QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget *now = QApplication::focusWidget();
            ++reached;
            if (!now || !inView(now))
                outOfView << describe(now);
        }
        t.close();
    });
    t.showModal();
    QCOMPARE(reached, 40);
    QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(", ")));
}

// The test window opens again where the student left its page, and the
// focus given back to it is a control in view, also when the page was
// scrolled away from the focused control by the scroll bar.
void TestKeyboard::reopenedTestKeepsItsPage_data() {
    QTest::addColumn<bool>("scrolledAway");
    QTest::newRow("focus in view") << false;
    QTest::newRow("page scrolled away") << true;
}

void TestKeyboard::reopenedTestKeepsItsPage() {
    QFETCH(bool, scrolledAway);
    testing::ProgramWindows f;
    TTest &t = *f.Test;
    f.Form1->showAsMain();
    f.Form1->activateWindow();
    QTRY_VERIFY(f.Form1->isActiveWindow());
    int closedAt = -1;
    testing::onNextModal([&](QWidget *) {
        t.RadioButton12->setFocus();
        if (scrolledAway)
            t.scrollArea()->verticalScrollBar()->setValue(0);
        closedAt = t.scrollArea()->verticalScrollBar()->value();
        t.close();
    });
    t.showModal();
    QCOMPARE(closedAt > 0, !scrolledAway);
    QTRY_VERIFY(f.Form1->isActiveWindow());
    int openedAt = -1;
    QWidget *focused = nullptr;
    testing::onNextModal([&](QWidget *) {
        openedAt = t.scrollArea()->verticalScrollBar()->value();
        focused = QApplication::focusWidget();
        t.close();
    });
    t.showModal();
    QCOMPARE(openedAt, closedAt);
    QVERIFY(focused);
    QVERIFY2(inView(focused), qPrintable(describe(focused)));
    QCOMPARE(focused == t.RadioButton12, !scrolledAway);
}

// "Готово!" clicked with the mouse leaves a mouse user's page where it is,
// the keyboard on the page; pressed by keys in the next showing, the same
// button moves the keyboard on to the next question, as keys always do.
void TestKeyboard::doneByKeysAfterTheMouse() {
    testing::ProgramWindows f;
    TTest &t = *f.Test;
    f.Form1->showAsMain();
    f.Form1->activateWindow();
    QTRY_VERIFY(f.Form1->isActiveWindow());
    QWidget *afterTheMouse = nullptr;
    testing::onNextModal([&](QWidget *) {
        QTest::mouseClick(t.RadioButton2, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, t.RadioButton2->height() / 2));
        QTest::mouseClick(t.Button1, Qt::LeftButton);
        afterTheMouse = QApplication::focusWidget();
        t.close();
    });
    t.showModal();
    QCOMPARE(afterTheMouse, t.client());
    QTRY_VERIFY(f.Form1->isActiveWindow());
    QWidget *afterTheKeys = nullptr;
    testing::onNextModal([&](QWidget *) {
        t.RadioButton1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(t.RadioButton1, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(t.Button1));
        QTest::keyClick(t.Button1, Qt::Key_Space);
        afterTheKeys = QApplication::focusWidget();
        t.close();
    });
    t.showModal();
    QCOMPARE(afterTheKeys, static_cast<QWidget *>(t.RadioButton3));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
