// The whole program under a seeded storm of user input: thousands of clicks
// anywhere, key presses, typed texts, close boxes and timer ticks, modal
// chains included. After every step the promises that hold at all times are
// checked: the main window's gate, a valid or empty combination, at most one
// motion of the scheme's run, its stage in range. A failure names the seed
// and the step, so it can be replayed.

#include "admission/Unit3.h"
#include "app/Program.h"
#include "app/Readme.h"
#include "app/Unit1.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "scheme/Shema.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

bool isCombination(const QString &text) {
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (c != u'0' && c != u'1')
            return false;
    return true;
}

// Texts a student might type or paste into the entry dialog.
QStringList sampleTexts() {
    return {QStringLiteral("11011000"),
            QStringLiteral("00001111"),
            QStringLiteral("11111111"),
            QStringLiteral("00000000"),
            QStringLiteral("10100001"),
            QStringLiteral("11000000"),
            QStringLiteral("  01010101\t"),
            QStringLiteral("1101100"),
            QStringLiteral("110110001"),
            QStringLiteral("1101100a"),
            QStringLiteral("1101100\U0001F600"),
            QStringLiteral("абвгдежз"),
            QStringLiteral("\u00a011011000"),
            QString(QChar(0x07)) + QStringLiteral("1101100") + QChar(0x01),
            QString(5000, u'1')};
}

// How the scheme's timer ticks during the storm.
enum class Clock {
    // Only when the storm fires it: the same seed takes the same course.
    Fired,
    // Also on its own, every 100 ms of real time, between and inside the
    // storm's steps; a student watching a motion waits for it.
    Real,
};

class Monkey {
public:
    Monkey(quint32 seed, int steps, Clock clock)
        : m_random(seed), m_seed(seed), m_steps(steps), m_clock(clock), m_texts(sampleTexts()) {}

    // Runs the program with the storm going on inside its event loops,
    // until the storm is over or the student leaves by the exit button or
    // the main window's close box; returns the program's exit code.
    int run(Program &program) {
        m_p = &program;
        ++m_run;
        m_leaving = false;
        program.Shem->Timer1->setEnabled(m_clock == Clock::Real);
        const QMetaObject::Connection counting =
            QObject::connect(program.Shem->Timer1, &forms::Timer::ticked, &m_context, [this] {
                if (!m_firing && inMotion())
                    ++m_realTicksInMotion;
            });
        const QMetaObject::Connection entering = QObject::connect(
            program.Inp->Button1, &QPushButton::clicked, &m_context, [this] { m_entryPressed = true; });
        schedule();
        const int code = program.run();
        QObject::disconnect(counting);
        QObject::disconnect(entering);
        m_p = nullptr;
        return code;
    }

    bool over() const { return !m_failure.isEmpty() || m_done >= m_steps; }

    QString failure() const { return m_failure; }
    int stepsDone() const { return m_done; }
    // Ticks of the scheme's own timer that came while a motion was under
    // way.
    int realTicksInMotion() const { return m_realTicksInMotion; }

private:
    // Each step schedules the next before it acts, so that when the action
    // opens a window modally the storm goes on inside that window's loop.
    // A step left pending when a run ends belongs to that run: it is
    // dropped with the context object, or skipped by a later run.
    void schedule(int delayMs = 0) {
        QTimer::singleShot(delayMs, &m_context, [this, run = m_run] {
            if (run == m_run)
                step();
        });
    }

    bool inMotion() const {
        const SchemeRunState &run = m_p->Shem->runState();
        return run.receiving || run.expanding || run.forming || run.outputting;
    }

    // A student who watches the run's motion on the real clock lets a
    // moment pass before the next step.
    bool watchesTheClock() const { return m_clock == Clock::Real && topForm() == m_p->Shem && inMotion(); }

    void step() {
        if (m_leaving)
            return;
        if (over()) {
            windDown();
            return;
        }
        ++m_done;
        record();
        if (watchesTheClock() && pick(2) == 0) {
            schedule(25);
            return;
        }
        schedule();
        act();
        if (!m_p->Form1->isVisible()) {
            // The student left; the storm goes on in a new run.
            m_leaving = true;
            return;
        }
        check();
    }

    // Closes the windows one by one, top first, then leaves by the main
    // window's own button.
    void windDown() {
        if (m_leaving)
            return;
        QWidget *top = QApplication::activeModalWidget();
        if (!top) {
            m_leaving = true;
            m_p->Form1->ExitButton->click();
            return;
        }
        if (top == m_p->Form1) {
            m_leaving = true;
            top->close();
            return;
        }
        QTimer::singleShot(0, &m_context, [this, run = m_run] {
            if (run == m_run)
                windDown();
        });
        top->close();
    }

    forms::Form *topForm() const {
        if (auto *modal = qobject_cast<forms::Form *>(QApplication::activeModalWidget()))
            return modal;
        return m_p->Form1;
    }

    int pick(int bound) { return static_cast<int>(m_random.bounded(static_cast<quint32>(bound))); }

    template <class T> T pickFrom(const std::vector<T> &list) {
        return list[static_cast<std::size_t>(pick(static_cast<int>(list.size())))];
    }

    void act() {
        forms::Form *top = topForm();
        // Half of the time the student does what the window asks for
        // next, and three times in four at the scheme, whose run takes
        // five presses and many ticks: that is what takes the storm through
        // every window and stage within its budget. The rest of the time,
        // anything.
        const bool followsTheLesson = top == m_p->Shem ? pick(4) != 0 : pick(2) == 0;
        if (followsTheLesson && followTheLesson(top))
            return;
        // In the entry dialog a student mostly types: that is what lets the
        // storm past it into the polarity, value and table windows.
        if (top == m_p->Inp && pick(2) == 0) {
            m_p->Inp->Edit1->selectAll();
            typeText(top);
            return;
        }
        // In the test a student mostly answers a question: an option, then
        // its "Готово!".
        if (top == m_p->Test && pick(2) == 0) {
            answerAQuestion();
            return;
        }
        const int roll = pick(100);
        if (roll < 40)
            pressAButton(top);
        else if (roll < 55)
            clickSomewhere(top);
        else if (roll < 58)
            clickSomewhere(otherWindow());
        else if (roll < 72)
            pressKey(top);
        else if (roll < 77)
            typeText(top);
        else if (roll < 81)
            top->close();
        else if (roll < 95)
            tickScheme(1 + pick(roll < 90 ? 3 : 120));
        else
            tickTest();
    }

    // A click in the middle of the button, where a reader would press it;
    // false where it cannot be pressed (hidden, disabled or scrolled out).
    bool press(QAbstractButton *button) {
        if (!button->isVisible() || !button->isEnabled() || button->visibleRegion().isEmpty())
            return false;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          button->visibleRegion().boundingRect().center());
        return true;
    }

    // The next step of the lesson in the window on top, as a student who
    // follows it takes it; false where the window offers none.
    bool followTheLesson(forms::Form *top) {
        const Program &p = *m_p;
        if (top == p.Form1) {
            TForm1 &main = *m_p->Form1;
            if (!main.WorkButton->isEnabled()) {
                if (pick(4) == 0 && main.Label2->isVisible()) {
                    QTest::mouseClick(main.Label2, Qt::LeftButton);
                    return true;
                }
                return press(main.TestButton);
            }
            const int roll = pick(20);
            return press(roll < 9    ? main.WorkButton
                         : roll < 16 ? main.PracticButton
                         : roll < 18 ? main.HelpButton
                                     : main.TestButton);
        }
        if (top == p.Test) {
            if (p.Test->Timer->isEnabled())
                tickTest();
            else
                answerAQuestion();
            return true;
        }
        if (top == p.Work) {
            TWork &work = *m_p->Work;
            if (!work.Button2->isEnabled())
                return press(work.Button1);
            const int roll = pick(20);
            return press(roll < 10   ? work.Button3
                         : roll < 15 ? work.Button2
                         : roll < 18 ? work.Button1
                                     : work.BitBtn1);
        }
        if (top == p.Inp) {
            // Mostly one of the accepted texts (the first seven of the
            // samples), now and then a mistaken one, then OK.
            m_p->Inp->Edit1->selectAll();
            typeText(top, pick(3) == 0 ? pick(static_cast<int>(m_texts.size())) : pick(7));
            return press(m_p->Inp->Button1);
        }
        if (top == p.Polar)
            return press(m_p->Polar->BitBtn2);
        if (top == p.Value2) {
            TValue2 &value = *m_p->Value2;
            if (value.Panel4->isVisible() && pick(3) == 0)
                return press(value.Button5);
            for (forms::Button *next : {value.BitBtn1, value.BitBtn2, value.BitBtn3, value.BitBtn4})
                if (press(next))
                    return true;
            return press(value.BitBtn5);
        }
        if (top == p.Table)
            return press(m_p->Table->Button1);
        if (top == p.Help)
            return press(m_p->Help->BitBtn1);
        if (top == p.Shem) {
            TShem &scheme = *m_p->Shem;
            if (scheme.Panel3->isVisible())
                return press(pick(4) == 0 ? scheme.Button2 : scheme.Button3);
            const SchemeRunState &run = scheme.runState();
            if (run.receiving || run.expanding || run.forming || run.outputting) {
                tickScheme(1 + pick(200));
                return true;
            }
            const int roll = pick(20);
            if (roll == 0)
                return press(scheme.Positive->isChecked() ? scheme.Negative : scheme.Positive);
            if (roll == 1 || run.nextStage == 5)
                return press(scheme.Button4);
            return press(scheme.Button1);
        }
        return false;
    }

    // Any window that is on screen, the blocked ones included: a click on
    // them must change nothing while another window is modal.
    QWidget *otherWindow() {
        std::vector<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<forms::Form *>(w))
                shown.push_back(w);
        return shown.empty() ? topForm() : pickFrom(shown);
    }

    void answerAQuestion() {
        TTest &test = *m_p->Test;
        std::vector<forms::Panel *> open;
        for (forms::Panel *panel :
             {test.Panel1, test.Panel3, test.Panel5, test.Panel7, test.Panel9, test.Panel11})
            if (panel->isEnabled())
                open.push_back(panel);
        if (open.empty())
            return;
        forms::Panel *question = pickFrom(open);
        // Scrolled to, as the student does before answering it.
        test.scrollArea()->ensureWidgetVisible(question, 0, 0);
        const QList<forms::RadioButton *> options = question->findChildren<forms::RadioButton *>();
        forms::RadioButton *option = options[pick(static_cast<int>(options.size()))];
        if (!option->visibleRegion().isEmpty())
            QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(7, option->height() / 2));
        for (forms::Button *done : question->findChildren<forms::Button *>())
            if (!done->visibleRegion().isEmpty())
                QTest::mouseClick(done, Qt::LeftButton);
    }

    // A click in the middle of a button or option of the window, as a
    // student who reads the window would press: this is what takes the
    // storm into the windows behind the first ones and through the stages.
    void pressAButton(QWidget *window) {
        std::vector<QAbstractButton *> buttons;
        // Leaving the program ends the run and all it reached, so the
        // student takes the exit button only now and then.
        const bool mayLeave = pick(10) == 0;
        for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled() && !b->visibleRegion().isEmpty() &&
                (mayLeave || b != m_p->Form1->ExitButton))
                buttons.push_back(b);
        if (buttons.empty())
            return;
        QAbstractButton *button = pickFrom(buttons);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                          button->visibleRegion().boundingRect().center());
    }

    // A click on a random point of a random control, where the control
    // shows on screen (not on a part scrolled out of view).
    void clickSomewhere(QWidget *window) {
        std::vector<QWidget *> targets{window};
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisible() && !w->visibleRegion().isEmpty())
                targets.push_back(w);
        QWidget *target = pickFrom(targets);
        const QRect shown = target->visibleRegion().boundingRect();
        if (shown.isEmpty())
            return;
        const QPoint at(shown.left() + pick(shown.width()), shown.top() + pick(shown.height()));
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    }

    void pressKey(QWidget *window) {
        static const std::vector<int> keys{Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Space, Qt::Key_Return,
                                           Qt::Key_Enter,     Qt::Key_Escape,  Qt::Key_Up,    Qt::Key_Down,
                                           Qt::Key_Left,      Qt::Key_Right,   Qt::Key_0,     Qt::Key_1,
                                           Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_F4};
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus && focus->window() == window ? focus : window;
        const auto key = static_cast<Qt::Key>(pickFrom(keys));
        const Qt::KeyboardModifiers mods = key == Qt::Key_F4 ? Qt::AltModifier : Qt::NoModifier;
        QTest::keyClick(target, key, mods);
    }

    // Types one of the sample texts (a random one unless `which` says)
    // into the focused edit box, or the entry dialog's.
    void typeText(QWidget *window, int which = -1) {
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!edit || edit->window() != window) {
            if (window != m_p->Inp)
                return;
            edit = m_p->Inp->Edit1;
        }
        const QString text = m_texts[which >= 0 ? which : pick(static_cast<int>(m_texts.size()))];
        if (which < 0 && pick(2) == 0)
            edit->selectAll();
        // Long texts, and letters QtTest cannot type, come pasted.
        bool typeable = text.size() <= 64;
        for (QChar c : text)
            typeable = typeable && c.unicode() >= 0x20 && c.unicode() < 0x7f;
        if (typeable)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    // The scheme's timer ticks from start-up to exit, shown or not.
    void tickScheme(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            m_firing = true;
            m_p->Shem->Timer1->fire();
            m_firing = false;
            // A motion reaches its end, where the run button's next stage
            // comes up, after a bounded number of ticks; it then stays set
            // until the button is pressed.
            const SchemeRunState &run = m_p->Shem->runState();
            const bool underWay =
                (run.receiving && run.nextStage == 1) || (run.expanding && run.nextStage == 2) ||
                (run.forming && run.nextStage == 3) || (run.outputting && run.nextStage == 4);
            // A window reopened resets the run, and the run button may start
            // it again before the next tick: the symbols then start over
            // from the first.
            const bool startedOver = run.bitIndex < m_lastBitIndex;
            m_lastBitIndex = run.bitIndex;
            m_ticksInMotion = underWay && !startedOver ? m_ticksInMotion + 1 : 0;
        }
    }

    // The test's close timer only ticks while it runs.
    void tickTest() {
        if (m_p->Test->Timer->isEnabled())
            m_p->Test->Timer->fire();
    }

public:
    // Every place the storm must reach: each window on top, each page of
    // the value window, each stage of the guided run and a motion under
    // way.
    static QStringList everyPlace() {
        QStringList places{QStringLiteral("TForm1"), QStringLiteral("TTest"),
                           QStringLiteral("TWork"),  QStringLiteral("TInp"),
                           QStringLiteral("TPolar"), QStringLiteral("TValue2"),
                           QStringLiteral("TTable"), QStringLiteral("TShem"),
                           QStringLiteral("THelp"),  QStringLiteral("scheme moving")};
        for (int page = 0; page < 5; ++page)
            places << QStringLiteral("value page %1").arg(page);
        for (int stage = 1; stage <= 5; ++stage)
            places << QStringLiteral("scheme stage %1").arg(stage);
        return places;
    }

private:
    // Where the storm is as a step begins: the window on top, the value
    // window's page and the stage the scheme's run button stands at.
    void record() {
        forms::Form *top = topForm();
        ++m_reached[QLatin1String(top->metaObject()->className())];
        if (top == m_p->Value2) {
            const std::array<QWidget *, 5> pages{m_p->Value2->Panel1, m_p->Value2->Panel3,
                                                 m_p->Value2->Panel4, m_p->Value2->Panel5,
                                                 m_p->Value2->Panel6};
            for (std::size_t i = 0; i < pages.size(); ++i)
                if (pages[i]->isVisible())
                    ++m_reached[QStringLiteral("value page %1").arg(i)];
        }
        if (top == m_p->Shem && m_p->Shem->Panel2->isVisible()) {
            const SchemeRunState &run = m_p->Shem->runState();
            ++m_reached[QStringLiteral("scheme stage %1").arg(run.nextStage)];
            if (run.receiving || run.expanding || run.forming || run.outputting)
                ++m_reached[QStringLiteral("scheme moving")];
        }
    }

    void check() {
        if (!m_failure.isEmpty())
            return;
        const TForm1 &main = *m_p->Form1;
        // The gate holds whenever the main window is on top with all its
        // handlers done: no window is still inside its modal showing (one
        // just closed may not have returned to its caller yet).
        bool anyModal = false;
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (const auto *form = qobject_cast<const forms::Form *>(w))
                anyModal = anyModal || form->isShowingModally();
        if (!anyModal && main.isVisible()) {
            const bool noticesHidden = main.StaticText1->isHidden() && main.StaticText2->isHidden();
            if (main.WorkButton->isEnabled() != noticesHidden ||
                main.PracticButton->isEnabled() != noticesHidden)
                fail(QStringLiteral(
                         "the theory and scheme buttons (%1, %2) do not follow the notices (%3, %4); "
                         "score %5, admitted %6")
                         .arg(main.WorkButton->isEnabled())
                         .arg(main.PracticButton->isEnabled())
                         .arg(main.StaticText1->isVisible())
                         .arg(main.StaticText2->isVisible())
                         .arg(m_p->state.testScore)
                         .arg(m_p->state.admitted));
        }
        const model::AppState &state = m_p->state;
        const QString combination = QString::fromStdString(state.codeCombination);
        if (!combination.isEmpty() && !isCombination(combination))
            fail(QStringLiteral("combination \"%1\"").arg(combination.left(20)));
        const SchemeRunState &run = m_p->Shem->runState();
        if (int(run.receiving) + int(run.expanding) + int(run.forming) + int(run.outputting) > 1)
            fail(QStringLiteral("more than one motion at once"));
        if (run.nextStage < 1 || run.nextStage > 5)
            fail(QStringLiteral("stage %1").arg(run.nextStage));
        if (state.answeredCount < 0 || state.answeredCount > 6 || state.testScore < 0)
            fail(QStringLiteral("test counts %1/%2").arg(state.answeredCount).arg(state.testScore));
        // The entry dialog's verdict stands for an accepted combination,
        // and a text it rejects (the dialog stays open) is not accepted.
        if (state.codeValid && !isCombination(combination))
            fail(QStringLiteral("accepted without a combination: \"%1\"").arg(combination.left(20)));
        const TInp &entry = *m_p->Inp;
        if (m_entryPressed && state.codeValid && entry.isVisible())
            fail(QStringLiteral("accepted while rejecting \"%1\": %2")
                     .arg(entry.Edit1->text().left(20), entry.Label1->text()));
        m_entryPressed = false;
        // The longest motion, the receive, takes about 500 ticks.
        if (m_ticksInMotion > 800)
            fail(QStringLiteral("a motion still going after %1 ticks, stage %2")
                     .arg(m_ticksInMotion)
                     .arg(run.nextStage));
    }

public:
    // How many steps began in each place.
    const QMap<QString, int> &reached() const { return m_reached; }

private:
    // The first broken promise is the one to report.
    void fail(const QString &what) {
        if (!m_failure.isEmpty())
            return;
        m_failure = QStringLiteral("seed %1, step %2: %3").arg(m_seed).arg(m_done).arg(what);
    }

    Program *m_p = nullptr;
    QObject m_context;
    int m_run = 0;
    QRandomGenerator m_random;
    quint32 m_seed;
    int m_steps;
    Clock m_clock;
    bool m_firing = false;
    // The entry dialog's OK was pressed in the step being checked.
    bool m_entryPressed = false;
    int m_realTicksInMotion = 0;
    QStringList m_texts;
    int m_done = 0;
    bool m_leaving = false;
    QString m_failure;
    int m_ticksInMotion = 0;
    int m_lastBitIndex = 0;
    QMap<QString, int> m_reached;
};

} // namespace

Q_DECLARE_METATYPE(Clock)

class TestMonkey : public QObject {
    Q_OBJECT

    QString m_previousDir;

private slots:
    void initTestCase();
    void cleanupTestCase();

    void storm_data();
    void storm();
};

void TestMonkey::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
    // The program reads its help text from the folder it starts in.
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(IKM30_SOURCE_DIR "/assets")));
}

void TestMonkey::cleanupTestCase() {
    QDir::setCurrent(m_previousDir);
}

void TestMonkey::storm_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::addColumn<Clock>("clock");
    for (quint32 seed : {1u, 2u, 3u, 20261218u})
        QTest::addRow("seed %u", seed) << seed << 2500 << Clock::Fired;
    // A few seconds of real time: the course then depends on when the
    // ticks come, so only the promises and the clock's part are checked.
    QTest::addRow("seed 7, real timer") << 7u << 800 << Clock::Real;
}

void TestMonkey::storm() {
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    QFETCH(Clock, clock);
    Monkey monkey(seed, steps, clock);
    while (!monkey.over()) {
        Program program;
        QCOMPARE(monkey.run(program), 0);
    }
    QVERIFY2(monkey.failure().isEmpty(), qPrintable(monkey.failure()));
    QCOMPARE(monkey.stepsDone(), steps);
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || !qobject_cast<forms::Form *>(w), qPrintable(w->objectName()));
    QStringList where;
    for (auto it = monkey.reached().cbegin(); it != monkey.reached().cend(); ++it)
        where << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    qInfo("%s", qPrintable(where.join(QStringLiteral(", "))));
    if (clock == Clock::Real) {
        qInfo("%d ticks of the scheme's own timer during a motion", monkey.realTicksInMotion());
        QVERIFY(monkey.realTicksInMotion() > 0);
        return;
    }
    QStringList never;
    for (const QString &place : Monkey::everyPlace())
        if (!monkey.reached().contains(place))
            never << place;
    QVERIFY2(never.isEmpty(),
             qPrintable(QStringLiteral("never reached: ") + never.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
