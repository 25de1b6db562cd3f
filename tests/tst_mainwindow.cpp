// The main window: its controls as laid out, and the admission gate driven
// through real clicks and real modal loops.

#include "app/Unit1.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "model/AppState.h"
#include "pictures/Icons.h"
#include "support/Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// Stand-ins for the windows the main window opens: plain forms that the
// test closes from inside their modal loops.
struct Fixture {
    // Members are destroyed in reverse order, so the main window, declared last, goes before the
    // state it was given and the forms its links point to. Keep it last.
    model::AppState state;
    TForm1::Links links;
    forms::Form test;
    forms::Form work;
    forms::Form shem;
    forms::Form help;
    std::unique_ptr<TForm1> main;

    // The links are filled in before the main window is built, because its constructor takes them.
    // They point at members of this fixture, which stay in place for its whole life.
    Fixture() {
        links.Test = &test;
        links.Work = &work;
        links.Shem = &shem;
        links.Help = &help;
        main = std::make_unique<TForm1>(state, links, pictures::windowIcon(pictures::IconKind::GlobePhone));
        main->showAsMain();
        // Waits until the window is on screen, since the visibility checks and simulated clicks
        // below need it shown. QVERIFY returns only from this constructor: a failure is recorded,
        // and the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    // One test attempt that adds `correct` answers, closed by its close box.
    void attempt(int correct) {
        // Set up before the click, because the click does not return until the modal window has
        // closed. `correct` is the only local the callback needs, and it is held by value.
        testing::onNextModal([this, correct](QWidget *w) {
            QCOMPARE(w, &test);
            // Added while the window is still open, so the main window finds the new total once
            // the modal loop ends. It adds to the total and does not replace it: attempts of 3 and
            // 1 leave 4.
            state.testScore += correct;
            w->close();
        });
        QTest::mouseClick(main->TestButton, Qt::LeftButton);
    }
};

// Looks at enabled, not visible, so it also answers while the buttons are hidden behind an open
// window. False means at least one of the two is disabled, not both.
bool gateOpen(const TForm1 &w) {
    return w.WorkButton->isEnabled() && w.PracticButton->isEnabled();
}
// Needs the main window itself to be shown, since isVisible() is false for a child of a hidden
// window.
bool noticesShown(const TForm1 &w) {
    return w.StaticText1->isVisible() && w.StaticText2->isVisible();
}
// Not the opposite of noticesShown(): with one notice shown and one hidden, both functions return
// false. Callers that want a definite state test the one they mean.
bool noticesHidden(const TForm1 &w) {
    return w.StaticText1->isHidden() && w.StaticText2->isHidden();
}

bool buttonsVisible(const TForm1 &w) {
    for (QWidget *b : {static_cast<QWidget *>(w.HelpButton), static_cast<QWidget *>(w.TestButton),
                       static_cast<QWidget *>(w.WorkButton), static_cast<QWidget *>(w.PracticButton),
                       static_cast<QWidget *>(w.ExitButton)})
        if (!b->isVisible())
            return false;
    return true;
}

// True only when all five are hidden. A mixture fails both this and buttonsVisible(), so a test
// that uses either one catches a button left behind.
bool buttonsHidden(const TForm1 &w) {
    for (QWidget *b : {static_cast<QWidget *>(w.HelpButton), static_cast<QWidget *>(w.TestButton),
                       static_cast<QWidget *>(w.WorkButton), static_cast<QWidget *>(w.PracticButton),
                       static_cast<QWidget *>(w.ExitButton)})
        if (!b->isHidden())
            return false;
    return true;
}

// With no other window open, the theory and scheme buttons are enabled
// exactly when the notices are hidden.
void checkGateInvariant(const TForm1 &w) {
    // Call this only after the opened window has closed, because the test and theory windows hide
    // the buttons while they are open. A failed check returns from this helper, not from the test
    // that called it, but still marks that test as failed.
    QVERIFY(buttonsVisible(w));
    QCOMPARE(w.WorkButton->isEnabled(), w.PracticButton->isEnabled());
    QCOMPARE(gateOpen(w), noticesHidden(w));
    // Both comparisons are needed. With the gate locked and just one notice hidden, the line above
    // passes as false against false, and this one fails as true against false.
    QCOMPARE(!gateOpen(w), noticesShown(w));
}

} // namespace

// Qt Test runs the slots in the order declared, and each _data slot supplies the rows of the test
// it is named after. Each test, and each row, builds its own Fixture, so no score or unlocked gate
// carries over to the next.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void layout_data();
    void layout();
    void windowAndFonts();
    void creditsFit();
    void tabOrder();
    void startState();
    void hintShownOnDisabledButton();
    void testClosedAtOnce();
    void scoresAddUpAcrossAttempts_data();
    void scoresAddUpAcrossAttempts();
    void creditsClickUnlocksUntilTheNextTest();
    void theoryKeepsTheGate();
    void schemeAndHelpChangeNothing_data();
    void schemeAndHelpChangeNothing();
    void exitEndsTheProgram_data();
    void exitEndsTheProgram();
};

void TestMainWindow::initTestCase() {
    // Runs once before the first test, so the forms library is set up before any Fixture creates a
    // form. The cast holds because QTEST_MAIN creates a QApplication in a program that uses
    // widgets.
    forms::initialise(*qobject_cast<QApplication *>(qApp));
}

// The two leading spaces in the notices are part of the expected text, which layout() compares
// exactly. A new row also needs an entry in the map there.
void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Label1") << "Label1" << QRect(280, 144, 228, 0) << "ИКМ-30"
                            << "";
    QTest::newRow("Label3") << "Label3" << QRect(304, 80, 203, 0) << "Декодер"
                            << "";
    QTest::newRow("StaticText1") << "StaticText1" << QRect(192, 256, 409, 25)
                                 << "  Для допуска к лабораторной работе нужно ответить"
                                 << "";
    QTest::newRow("StaticText2") << "StaticText2" << QRect(360, 288, 249, 25)
                                 << "  не меньше чем на 4 вопроса из 6"
                                 << "";
    QTest::newRow("HelpButton") << "HelpButton" << QRect(56, 80, 105, 25) << "Справка"
                                << "Как пользоваться программой";
    QTest::newRow("TestButton") << "TestButton" << QRect(56, 128, 105, 25) << "Тестирование"
                                << "Пройдите тестирование";
    QTest::newRow("WorkButton") << "WorkButton" << QRect(56, 176, 105, 25) << "Теория"
                                << "Теоретические основы декодирования";
    QTest::newRow("PracticButton") << "PracticButton" << QRect(56, 224, 105, 25) << "Схема"
                                   << "Схема декодера";
    QTest::newRow("ExitButton") << "ExitButton" << QRect(56, 312, 105, 25) << "Выход"
                                << "Выход из программы";
}

// Positions as designed; the auto-sized labels within 1 % of their
// design width (height 0 above: it follows the face).
void TestMainWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    Fixture f;
    const std::map<QString, QWidget *> controls{
        {"Label1", f.main->Label1},           {"Label3", f.main->Label3},
        {"StaticText1", f.main->StaticText1}, {"StaticText2", f.main->StaticText2},
        {"HelpButton", f.main->HelpButton},   {"TestButton", f.main->TestButton},
        {"WorkButton", f.main->WorkButton},   {"PracticButton", f.main->PracticButton},
        {"ExitButton", f.main->ExitButton}};
    // at() throws for a name missing from the map, so a mistyped row cannot pass unnoticed.
    QWidget *w = controls.at(name);
    QCOMPARE(w->pos(), geometry.topLeft());
    // The tolerance is a whole number of pixels by integer division: 228 / 100 gives 2, so Label1
    // may be 226 to 230 wide.
    if (geometry.height() > 0)
        QCOMPARE(w->size(), geometry.size());
    else
        QVERIFY2(std::abs(w->width() - geometry.width()) <= geometry.width() / 100,
                 qPrintable(QString::number(w->width())));
    // Whatever is not a QLabel is taken to be a push button, so a row for another kind of control
    // needs a branch of its own.
    if (auto *label = qobject_cast<QLabel *>(w))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton *>(w)->text(), text);
    QCOMPARE(w->toolTip(), hint);
    // simplified() drops the leading spaces and joins runs of spaces, so a screen reader is given
    // the notice's words without the padding used on screen.
    QCOMPARE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), text.simplified());
}

void TestMainWindow::windowAndFonts() {
    Fixture f;
    TForm1 &w = *f.main;
    QCOMPARE(w.windowTitle(), QStringLiteral("Декодер"));
    QCOMPARE(w.outerSize(), QSize(640, 453));
    QCOMPARE(w.pos(), QPoint(-1, -1));
    QCOMPARE(w.color(), forms::colors::Silver);
    QVERIFY(!w.windowIcon().isNull());

    // QFontInfo reports the face actually in use; font().family() would only repeat the name asked
    // for, even where the font is missing.
    QCOMPARE(QFontInfo(w.Label1->font()).family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(w.Label1->font().pixelSize(), 64);
    QVERIFY(w.Label1->font().bold());
    QCOMPARE(w.Label1->palette().color(QPalette::WindowText), forms::colors::Gray);
    QCOMPARE(w.Label3->font().pixelSize(), 48);
    QCOMPARE(w.StaticText1->font().pixelSize(), 13);
    QCOMPARE(w.StaticText2->font().pixelSize(), 12);
    QCOMPARE(w.StaticText1->palette().color(QPalette::WindowText), forms::colors::Red);
    for (QPushButton *b : {w.HelpButton, w.TestButton, w.WorkButton, w.PracticButton, w.ExitButton}) {
        QCOMPARE(b->palette().color(QPalette::ButtonText), forms::colors::Navy);
        QCOMPARE(b->font().pixelSize(), 11);
    }
    // The labels and the bevel lie beneath the buttons and static texts.
    const QObjectList order = w.client()->children();
    QVERIFY(order.indexOf(w.Label2) < order.indexOf(w.TestButton));
    QVERIFY(order.indexOf(w.Bevel1) < order.indexOf(w.HelpButton));
}

// The credits line names a team, a department and the year, and fits
// between its left edge and the client area's right edge.
void TestMainWindow::creditsFit() {
    Fixture f;
    const forms::Label *credits = f.main->Label2;
    QCOMPARE(credits->pos(), QPoint(384, 352));
    // With the left edge at 384, a width of 248 ends at 632. The next check holds the same edge
    // against the form's design width, so it still counts if that changes.
    QVERIFY2(credits->width() <= 248, qPrintable(QString::number(credits->width())));
    QVERIFY(credits->x() + credits->width() <= f.main->designClientSize().width());
    // Only the stem is looked for, so the word may stand in any grammatical case.
    QVERIFY(credits->text().contains(QStringLiteral("кафедр")));
    // The year is a literal here, so a change of year in the credits line has to be made in this
    // test too.
    QVERIFY(credits->text().contains(QString::number(2026)));
    QVERIFY(credits->toolTip().isEmpty());
}

void TestMainWindow::tabOrder() {
    Fixture f;
    TForm1 &w = *f.main;
    w.Label2Click(); // all five buttons enabled, so each takes the focus
    w.TestButton->setFocus();
    QList<QWidget *> seen{w.TestButton};
    // Four presses from the first button reach the other four. Each key goes to whatever has the
    // focus by then, so one wrong stop shifts the rest of the list.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget();
    }
    // The tab order is not the order on screen: ExitButton, the lowest at y 312, comes before
    // PracticButton at 224.
    const QList<QWidget *> expected{w.TestButton, w.WorkButton, w.ExitButton, w.PracticButton, w.HelpButton};
    QCOMPARE(seen, expected);
}

void TestMainWindow::startState() {
    Fixture f;
    checkGateInvariant(*f.main);
    QVERIFY(f.main->HelpButton->isEnabled());
    QVERIFY(f.main->TestButton->isEnabled());
    QVERIFY(f.main->ExitButton->isEnabled());
    QVERIFY(!gateOpen(*f.main));
    QVERIFY(noticesShown(*f.main));
    // The disabled state must also reach assistive tools, not just the button's look.
    const auto state = QAccessible::queryAccessibleInterface(f.main->WorkButton)->state();
    QVERIFY(state.disabled);
}

void TestMainWindow::hintShownOnDisabledButton() {
    Fixture f;
    QWidget *b = f.main->WorkButton;
    QVERIFY(!b->isEnabled());
    const QPoint local(10, 10);
    // The event is sent straight to the button, so the test does not depend on a real pointer or
    // the hover delay. It carries the same point twice, in the button's and in screen coordinates.
    QHelpEvent event(QEvent::ToolTip, local, b->mapToGlobal(local));
    QApplication::sendEvent(b, &event);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Теоретические основы декодирования"));
    // The tooltip is shared by the whole program, so it is taken down before the next test.
    QToolTip::hideText();
}

// While the test is open the five buttons and the notices are hidden and
// the gate locked; closing it at once with no score is the start state.
void TestMainWindow::testClosedAtOnce() {
    Fixture f;
    // Set as the callback's last step before closing. A check that fails in there returns only
    // from the callback, and one that never runs reports nothing, so the test confirms the flag
    // afterwards.
    bool checkedInside = false;
    testing::onNextModal([&](QWidget *w) {
        QVERIFY(buttonsHidden(*f.main));
        QVERIFY(noticesHidden(*f.main));
        QVERIFY(!gateOpen(*f.main));
        checkedInside = true;
        w->close();
    });
    QTest::mouseClick(f.main->TestButton, Qt::LeftButton);
    QVERIFY(checkedInside);
    // Closing hides the form and does not destroy it; the fixture owns it, and attempt() can open
    // it again.
    QVERIFY(f.test.isHidden());
    checkGateInvariant(*f.main);
    QVERIFY(!gateOpen(*f.main));
    QCOMPARE(f.state.testScore, 0);
    QVERIFY(!f.state.admitted);
}

void TestMainWindow::scoresAddUpAcrossAttempts_data() {
    // openAfter[i] is the gate expected after attempt i, so both lists in a row need the same
    // length. The gate opens at a total of 4: 3 then 1 gives locked at 3, open at 4, while 1, 1, 1
    // stops at 3. In 6 then 0 the total stays 6, so an empty attempt does not lock it again.
    QTest::addColumn<QList<int>>("attempts");
    QTest::addColumn<QList<bool>>("openAfter");
    QTest::newRow("3 then 1") << QList<int>{3, 1} << QList<bool>{false, true};
    QTest::newRow("2 then 2") << QList<int>{2, 2} << QList<bool>{false, true};
    QTest::newRow("6 then 0") << QList<int>{6, 0} << QList<bool>{true, true};
    QTest::newRow("1, 1, 1") << QList<int>{1, 1, 1} << QList<bool>{false, false, false};
}

void TestMainWindow::scoresAddUpAcrossAttempts() {
    QFETCH(QList<int>, attempts);
    QFETCH(QList<bool>, openAfter);
    Fixture f;
    for (qsizetype i = 0; i < attempts.size(); ++i) {
        f.attempt(attempts[i]);
        checkGateInvariant(*f.main);
        QCOMPARE(gateOpen(*f.main), openAfter[i]);
        // Without a click on the credits line, admission and the open gate go together; the next
        // test shows them apart.
        QCOMPARE(f.state.admitted, openAfter[i]);
    }
}

// The teacher's way past the gate: a click on the credits line. It does
// not admit, so a test that stays below four locks the gate again.
void TestMainWindow::creditsClickUnlocksUntilTheNextTest() {
    Fixture f;
    QTest::mouseClick(f.main->Label2, Qt::LeftButton);
    checkGateInvariant(*f.main);
    QVERIFY(gateOpen(*f.main));
    QVERIFY(!f.state.admitted);
    QTest::mouseClick(f.main->Label2, Qt::LeftButton); // already open: nothing changes
    checkGateInvariant(*f.main);
    QVERIFY(gateOpen(*f.main));
    // The total is 3, below four, and the student was not admitted, so closing the test locks the
    // gate that the click had opened.
    f.attempt(3);
    checkGateInvariant(*f.main);
    QVERIFY(!gateOpen(*f.main));
}

// The theory window hides the buttons and notices while it is open and
// never changes whether the gate is open.
void TestMainWindow::theoryKeepsTheGate() {
    Fixture f;
    // The theory button starts disabled and would ignore a click, so the gate is opened first.
    QTest::mouseClick(f.main->Label2, Qt::LeftButton);
    bool checkedInside = false;
    testing::onNextModal([&](QWidget *w) {
        QCOMPARE(w, &f.work);
        QVERIFY(buttonsHidden(*f.main));
        QVERIFY(noticesHidden(*f.main));
        // The buttons are hidden here but must stay enabled, which is why this does not contradict
        // the check above.
        QVERIFY(gateOpen(*f.main));
        checkedInside = true;
        w->close();
    });
    QTest::mouseClick(f.main->WorkButton, Qt::LeftButton);
    QVERIFY(checkedInside);
    checkGateInvariant(*f.main);
    QVERIFY(gateOpen(*f.main));
}

void TestMainWindow::schemeAndHelpChangeNothing_data() {
    QTest::addColumn<bool>("scheme");
    QTest::newRow("help") << false;
    QTest::newRow("scheme") << true;
}

void TestMainWindow::schemeAndHelpChangeNothing() {
    QFETCH(bool, scheme);
    Fixture f;
    // Needed for the scheme row, whose button starts disabled. The help button works from the
    // start, but both rows then begin from the same open gate.
    QTest::mouseClick(f.main->Label2, Qt::LeftButton);
    forms::Form *expected = scheme ? &f.shem : &f.help;
    bool checkedInside = false;
    testing::onNextModal([&](QWidget *w) {
        QCOMPARE(w, expected);
        QVERIFY(buttonsVisible(*f.main));
        QVERIFY(gateOpen(*f.main));
        // The main window takes no input meanwhile.
        QTest::mouseClick(f.main->TestButton, Qt::LeftButton);
        // Had the click got through, the test form would now be the active modal window. Its
        // activation count, checked after the loop, confirms that it never opened.
        QVERIFY(QApplication::activeModalWidget() == w);
        checkedInside = true;
        w->close();
    });
    QTest::mouseClick(scheme ? f.main->PracticButton : f.main->HelpButton, Qt::LeftButton);
    QVERIFY(checkedInside);
    QCOMPARE(f.test.activationCount(), 0);
    checkGateInvariant(*f.main);
    QVERIFY(gateOpen(*f.main));
}

void TestMainWindow::exitEndsTheProgram_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Выход") << false;
    QTest::newRow("close box") << true;
}

void TestMainWindow::exitEndsTheProgram() {
    QFETCH(bool, closeBox);
    Fixture f;
    // The spy is connected before the window closes, since it records only signals sent after it
    // exists.
    QSignalSpy closed(f.main.get(), &forms::Form::mainFormClosed);
    if (closeBox)
        f.main->close();
    else
        QTest::mouseClick(f.main->ExitButton, Qt::LeftButton);
    // Exactly one signal on either path: the exit button must not announce the close a second
    // time.
    QCOMPARE(closed.count(), 1);
    QVERIFY(f.main->isHidden());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
