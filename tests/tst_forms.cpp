/*
 * Exercises the forms library on real widgets: showing and closing windows, error boxes, file
 * reading, the controls, timers, dragging and accessibility. Before the application exists, a
 * static initialiser gives the offscreen platform two screens; initTestCase then initialises the
 * library, and cleanup removes tooltips and override cursors after a test. Since showModal returns
 * only once the form is closed, modal tests queue their steps with testing::onNextModal first, and
 * a Watchdog hides what is left open if those steps fail to close it. Painting is checked by
 * grabbing widgets into images and reading their pixels.
 */
#include "forms/Anchoring.h"
#include "forms/Application.h"
#include "forms/AutoDrag.h"
#include "forms/Controls.h"
#include "forms/ErrorDisplay.h"
#include "forms/FileReading.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Panel.h"
#include "forms/Timer.h"

#include "support/Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QThreadPool>
#include <QToolTip>

#include <functional>
#include <new>
#include <stdexcept>

#include <memory>
#include <sys/stat.h>

// A form whose creation and activation handlers each test sets for itself.
class Form : public forms::Form {
public:
    using forms::Form::Form;
    // Both handlers are empty unless a test sets them. The tests assign lambdas that capture
    // locals by reference, so a handler must not run after those locals have gone out of scope.
    std::function<void()> onCreate;
    std::function<void()> onActivate;

protected:
    // Reached through runCreation. Calling an empty std::function throws, and a throw here would
    // bring up the error box, hence the test before the call.
    void onCreation() override {
        if (onCreate)
            onCreate();
    }
    // Runs once for a modal showing and not whenever the window gets the focus back;
    // nestedModalDoesNotReactivate relies on that difference.
    void onActivation() override {
        if (onActivate)
            onActivate();
    }
};

namespace {

// Calls back each time its object receives an event of one type.
class EventWatch : public QObject {
public:
    EventWatch(QObject *parent, QEvent::Type type, std::function<void()> seen)
        : QObject(parent), m_type(type), m_seen(std::move(seen)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == m_type)
            m_seen();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// Two screens side by side, so that centring on the screen and centring on
// the whole desktop put a window in different places. Only the offscreen
// platform takes such a description, and only before the application exists.
const bool twoScreens = [] {
    // On another platform the variable stays false, and placement() then leaves out its check that
    // screen and desktop differ.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return false;
    // Static, because a QTemporaryFile deletes its file when it is destroyed, and the platform
    // plugin reads the file later, when the application is created.
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/tst_forms-screens-XXXXXX.json"));
    if (!config.open())
        return false;
    // The second screen starts where the first ends, at x = 800, so the desktop spans 1824 x 768
    // while the primary screen is 800 x 600. The different heights make the two centres differ
    // vertically as well.
    config.write(R"({"screens": [
        {"name": "primary", "x": 0, "y": 0, "width": 800, "height": 600,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "second", "x": 800, "y": 0, "width": 1024, "height": 768,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // The write is buffered and the plugin opens the file by its name, so the text must have
    // reached the file before that.
    config.flush();
    // Initialising this namespace-scope constant runs ahead of main(), which is early enough: Qt
    // reads the variable while constructing the application. Set any later, it would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    return true;
}();

// Hides every modal window still open after a while, so that a fault fails
// the test instead of hanging the suite.
class Watchdog {
public:
    // The time starts running on construction, so create the watchdog just before the call that
    // may hang. Its timer needs a running event loop, which the modal loop it guards provides. It
    // must outlive that loop, because the lambda uses this.
    explicit Watchdog(int timeoutMs = 10000) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Set before hiding anything: hiding a form ends its modal loop, and the code behind
            // showModal then asks fired() to learn whether the test closed the form itself.
            m_fired = true;
            // Goes through the top-level widgets instead of one known form, so that an unexpected
            // message box or an inner form of a nested showing is ended as well.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal())
                    w->hide();
        });
        m_timer.start(timeoutMs);
    }
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

// Shows the form modally, runs `inside` within its modal loop and then
// closes the form, unless `inside` did. False if the watchdog had to end it.
bool showModalAnd(Form &form, const std::function<void()> &inside = {}) {
    // Has to be queued before showModal, which does not return until the form is closed. A failed
    // check within `inside` returns from that lambda alone, so the form is still closed below and
    // the test does not hang.
    testing::onNextModal([&form, inside](QWidget *) {
        if (inside)
            inside();
        if (form.isVisible())
            form.close();
    });
    // Lives until after showModal has returned; its answer is the result of the function. Callers
    // wrap the call in QVERIFY so that a forced end counts as a failure.
    const Watchdog dog;
    form.showModal();
    return !dog.fired();
}

// Shows a form without a modal loop and waits until it has the keyboard.
bool showActive(Form &form) {
    // Keys sent to a window reach the focus widget once the window is active, so the tests that
    // type or press Tab start with this. The result must be checked: without activation their
    // focus checks would mean nothing.
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// Renders the widget with its children, whatever lies over it on the screen. The fixed format
// makes two grabs comparable with == and gives pixels an alpha of 255, as rgb() does.
QImage grabImage(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The opaque value of a colour, in the form that pixel() returns for an image from grabImage, so
// that both can be compared as plain numbers.
QRgb rgb(const QColor &color) {
    return color.rgb() | 0xff000000u;
}

// Takes a predicate instead of a colour because the edges of drawn text are blended with the
// background; callers count the pixels near a colour, not just exact ones.
int countPixels(const QImage &image, const std::function<bool(QRgb)> &match) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y)))
                ++n;
    return n;
}

// In the widget's own coordinates, which is what the QTest mouse functions take. A button of 75 x
// 25 gives (37, 12), since the last pixel is at (74, 24).
QPoint centreOf(const QWidget *w) {
    return w->rect().center();
}

// The controls the stacking test creates, by name.
QWidget *makeControl(const QString &kind, QWidget *parent, const QRect &r) {
    // A label normally takes the size of its text. The stacking test needs a given rectangle, so
    // the label is made with sizing switched off and then resized.
    if (kind == QLatin1String("label")) {
        auto *label = new forms::Label(parent, r.x(), r.y(), QStringLiteral("label"), false);
        label->resize(r.size());
        return label;
    }
    if (kind == QLatin1String("button"))
        return new forms::Button(parent, r.x(), r.y(), r.width(), r.height(), QStringLiteral("button"));
    if (kind == QLatin1String("radio"))
        return new forms::RadioButton(parent, r.x(), r.y(), r.width(), r.height(), QStringLiteral("radio"));
    if (kind == QLatin1String("panel"))
        return new forms::Panel(parent, r.x(), r.y(), r.width(), r.height());
    if (kind == QLatin1String("edit"))
        return new forms::Edit(parent, r.x(), r.y(), r.width(), r.height());
    if (kind == QLatin1String("memo"))
        return new forms::Memo(parent, r.x(), r.y(), r.width(), r.height());
    if (kind == QLatin1String("static"))
        return new forms::StaticText(parent, r.x(), r.y(), r.width(), r.height(), QStringLiteral("static"));
    if (kind == QLatin1String("image"))
        return new forms::Image(parent, r.x(), r.y(), r.width(), r.height());
    if (kind == QLatin1String("shape"))
        return new forms::Shape(parent, r.x(), r.y(), r.width(), r.height());
    if (kind == QLatin1String("bevel"))
        return new forms::Bevel(parent, r.x(), r.y(), r.width(), r.height());
    // An unknown name gives null, which stacking() catches with its check of both controls before
    // using them.
    return nullptr;
}

} // namespace

// QTest calls the slots in the order declared here. The forms belong to the single tests, so what
// can leak from one test to the next is state of the application, such as the tooltip and the
// override cursor, and cleanup() takes care of those two.
class TestForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Form
    void outerSize_data();
    void outerSize();
    void placement_data();
    void placement();
    void showModalReturnsWhenClosed_data();
    void showModalReturnsWhenClosed();
    void minimisingKeepsModalShowing();
    void activationPrecedesQueuedInput_data();
    void activationPrecedesQueuedInput();
    void nestedModalDoesNotReactivate();
    void showModalWhileShowingReturnsAtOnce();
    void activationThatClosesEndsShowing();
    void modalFormBlocksOtherWindows();
    void inputAfterClosingWaitsForTheCaller();
    void closing_data();
    void closing();

    // Creation and errors
    void creationRunsOnce();
    void creationErrorShowsErrorDisplay_data();
    void creationErrorShowsErrorDisplay();
    void applicationTitle_data();
    void applicationTitle();
    void errorText_data();
    void errorText();
    void readFile_data();
    void readFile();
    void readFileOfUnknownSize_data();
    void readFileOfUnknownSize();

    // Scrolling and anchoring
    void autoScroll_data();
    void autoScroll();
    void focusScrollsIntoView();
    void anchoredControlFollowsForm_data();
    void anchoredControlFollowsForm();

    // Controls
    void labelSizesToText_data();
    void labelSizesToText();
    void labelFollowsFont_data();
    void labelFollowsFont();
    void sentencePieces_data();
    void sentencePieces();
    void gappedSentence_data();
    void gappedSentence();
    void gappedLabelFollowsItsFiller_data();
    void gappedLabelFollowsItsFiller();
    void labelsSizedAsPolished_data();
    void labelsSizedAsPolished();
    void preparedAhead();
    void labelBackground_data();
    void labelBackground();
    void labelClicked_data();
    void labelClicked();
    void buttonCaptionColour();
    void tooltip_data();
    void tooltip();
    void keyClicksFocusedButton_data();
    void keyClicksFocusedButton();
    void stacking_data();
    void stacking();
    void radioButtonsGroupedByParent();
    void radioButtonUnchecks();
    void disabledPanelBlocksInput();
    void disabledPanelIsNotGreyed();
    void selfDisabledChildIsGreyed_data();
    void selfDisabledChildIsGreyed();
    void panelCaptionIsAccessible();
    void editHasNoLengthLimit();
    void memoAddLine_data();
    void memoAddLine();
    void memoSetLines_data();
    void memoSetLines();
    void memoIsReadOnlyButSelectable();
    void shapePainting_data();
    void shapePainting();
    void shapeDottedOutline();
    void imagePainting_data();
    void imagePainting();

    // Timer, drag, accessibility
    void timerFire();
    void timerTicksWhileHiddenAndDuringModal();
    void autoDrag_data();
    void autoDrag();
    void accessibleLabel();
    void joinedText_data();
    void joinedText();
    void accessibleButton();
};

// Needed before the first form or font is made. It runs after main() has created the application,
// and so after the two screens have been set up.
void TestForms::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
}

// QTest calls this after each test function and row, also after a failed one. Override cursors
// form a stack, so one call of restore may not be enough; a cursor left by a failed drag would
// break the check at the start of the next autoDrag row.
void TestForms::cleanup() {
    QToolTip::hideText();
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// --- Form -------------------------------------------------------------------

void TestForms::outerSize_data() {
    QTest::addColumn<QSize>("outer");
    QTest::newRow("help window") << QSize(546, 385);
    QTest::newRow("value window") << QSize(335, 186);
    // Here the client area is 82 x 33, too little for two scroll bars and something between them;
    // the size must hold all the same.
    QTest::newRow("smaller than the scroll bars") << QSize(90, 60);
}

void TestForms::outerSize() {
    QFETCH(QSize, outer);
    Form form;
    form.setOuterSize(outer.width(), outer.height());
    // The outer size includes the frame: 546 x 385 leaves a client area of 538 x 358, and 335 x
    // 186 leaves 327 x 159.
    const QSize client = outer - QSize(Form::FrameWidth, Form::FrameHeight);
    // States the frame as numbers, since the check of the client size uses the same constants as
    // the library and would pass with wrong ones too.
    QCOMPARE(QSize(Form::FrameWidth, Form::FrameHeight), QSize(8, 27));
    QCOMPARE(form.designClientSize(), client);
    QCOMPARE(form.size(), client);
    QCOMPARE(form.outerSize(), outer);
    // Showing must not let Qt's layout change the size.
    QVERIFY(showModalAnd(form, [&] {
        // A failed comparison in here returns from the lambda, not from the test, but QTest
        // records the failure. The form is then closed as usual.
        QCOMPARE(form.size(), client);
        QCOMPARE(form.outerSize(), outer);
        // The viewport equals the client area only if neither a scroll bar nor a frame of the
        // scroll area takes room from it.
        QCOMPARE(form.scrollArea()->viewport()->size(), client);
    }));
    QCOMPARE(form.outerSize(), outer);
}

void TestForms::placement_data() {
    QTest::addColumn<Form::Placement>("placement");
    // Used by the fixed row alone. The centred rows pass an empty point, and their expected place
    // is worked out from the screen.
    QTest::addColumn<QPoint>("fixedPosition");
    QTest::newRow("fixed") << Form::Placement::Fixed << QPoint(120, 75);
    QTest::newRow("screen centre") << Form::Placement::ScreenCentre << QPoint();
    QTest::newRow("desktop centre") << Form::Placement::DesktopCentre << QPoint();
}

void TestForms::placement() {
    QFETCH(Form::Placement, placement);
    QFETCH(QPoint, fixedPosition);
    const QSize outer(335, 186);
    Form form;
    form.setOuterSize(outer.width(), outer.height());
    if (placement == Form::Placement::Fixed)
        form.setFixedPosition(fixedPosition.x(), fixedPosition.y());
    else
        form.setCentred(placement);
    QCOMPARE(form.placement(), placement);

    const QScreen *screen = QGuiApplication::primaryScreen();
    // With a single screen the screen and the desktop are the same rectangle, and the two centred
    // rows could not tell one placement from the other.
    if (twoScreens)
        QVERIFY(screen->geometry() != screen->virtualGeometry());
    const QRect area =
        placement == Form::Placement::DesktopCentre ? screen->virtualGeometry() : screen->geometry();
    // Centring uses the outer size. On the two-screen desktop, a window of 335 x 186 goes to (232,
    // 207) on the primary screen and to (744, 291) on the whole desktop; odd remainders are
    // rounded down.
    const QPoint expected = placement == Form::Placement::Fixed
                                ? fixedPosition
                                : area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                          (area.height() - outer.height()) / 2);

    // The first showing places the form; the user then moves it.
    const QPoint moved(30, 40);
    QVERIFY(showModalAnd(form, [&] {
        QCOMPARE(form.pos(), expected);
        form.move(moved);
        // The window system may report a move later, so the test waits for it. Closing at once
        // could store the old place and make the second showing fail without cause.
        QTRY_COMPARE(form.pos(), moved);
    }));
    // Later showings keep the place the form had when it was hidden.
    QVERIFY(showModalAnd(form, [&] { QCOMPARE(form.pos(), moved); }));
    QCOMPARE(form.pos(), moved);
}

void TestForms::showModalReturnsWhenClosed_data() {
    QTest::addColumn<bool>("byCloseBox");
    // close() goes through a close event and hide() does not. Both have to end the modal loop, as
    // other code may use either.
    QTest::newRow("close box") << true;
    QTest::newRow("hide") << false;
}

void TestForms::showModalReturnsWhenClosed() {
    QFETCH(bool, byCloseBox);
    Form form;
    form.setOuterSize(300, 200);
    int activations = 0;
    bool visibleOnActivation = false;
    bool modalOnActivation = false;
    form.onActivate = [&] {
        // The handler records what it sees instead of checking it, so that the checks stand after
        // showModal, where a failure ends the test itself.
        ++activations;
        visibleOnActivation = form.isVisible();
        modalOnActivation = QApplication::activeModalWidget() == &form;
    };
    // Two showings of one form: the counters must equal the number of the showing, so that each
    // showing activates once and no more, and the second works like the first.
    for (int showing = 1; showing <= 2; ++showing) {
        bool returned = false;
        // The variable returned is set only after showModal has come back. Finding it false after
        // 20 ms of running events shows that the caller is still held there.
        testing::onNextModal([&](QWidget *modal) {
            QCOMPARE(modal, &form);
            QVERIFY(form.isShowingModally());
            // Let the loop run a while: nothing but closing ends it.
            QTest::qWait(20);
            QVERIFY(!returned);
            QVERIFY(form.isVisible());
            if (byCloseBox)
                form.close();
            else
                form.hide();
        });
        const Watchdog dog;
        form.showModal();
        returned = true;
        QVERIFY(!dog.fired());
        QVERIFY(!form.isVisible());
        // The state must be clear after both ways of closing; otherwise the next round's showModal
        // would take the form for one that is still showing and return at once.
        QVERIFY(!form.isShowingModally());
        QCOMPARE(activations, showing);
        QCOMPARE(form.activationCount(), showing);
        QVERIFY(visibleOnActivation);
        QVERIFY(modalOnActivation);
    }
}

// Minimising hides the window spontaneously; its modal loop goes on, so the
// code that showed it is still waiting when the window comes back.
void TestForms::minimisingKeepsModalShowing() {
    Form form;
    form.setOuterSize(300, 200);
    bool stillShowing = false;
    bool returnedEarly = false;
    testing::onNextModal([&](QWidget *) {
        // Done from within the modal loop, so that the hiding reaches a form that is being shown
        // modally.
        form.setWindowState(Qt::WindowMinimized);
        // Checked from the form's own loop, once it has handled the hide.
        QTimer::singleShot(20, &form, [&] {
            stillShowing = form.isShowingModally();
            // Brought back to normal before closing, so that the loop is ended by the close and
            // not by anything the minimising did.
            form.setWindowState(Qt::WindowNoState);
            form.close();
        });
    });
    const Watchdog dog;
    form.showModal();
    // If minimising had ended the loop, showModal would have returned before the timer closed the
    // form, with the form still visible. After a proper close it is hidden.
    returnedEarly = form.isVisible();
    QVERIFY(!dog.fired());
    QVERIFY(stillShowing);
    QVERIFY(!returnedEarly);
    // Coming back from the minimised state is part of the same showing and must not run the
    // activation handler again.
    QCOMPARE(form.activationCount(), 1);
}

void TestForms::activationPrecedesQueuedInput_data() {
    QTest::addColumn<bool>("mouse");
    QTest::newRow("click") << true;
    QTest::newRow("key") << false;
}

void TestForms::activationPrecedesQueuedInput() {
    QFETCH(bool, mouse);
    Form form;
    form.setOuterSize(300, 200);
    auto *button = new forms::Button(form.client(), 10, 10, 75, 25, QStringLiteral("OK"));
    auto *edit = new forms::Edit(form.client(), 10, 50, 100, 21);
    QSignalSpy clicks(button, &QPushButton::clicked);

    // Input already queued when the showing starts.
    if (mouse) {
        // One position serves both events, in the button's coordinates and mapped to the screen.
        // The button is a child of a form that is not yet shown.
        const QPointF at = centreOf(button);
        // Posted and not sent: the events wait in the queue until an event loop runs, which
        // happens inside showModal. The queue takes over the event objects. A click needs press
        // and release, and their order is kept.
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonPress, at, button->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at, button->mapToGlobal(at),
                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    } else {
        QCoreApplication::postEvent(
            edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    }

    // Starts at -1, so that a handler which did not run cannot be mistaken for one that ran and
    // saw no input, which gives 0.
    int inputSeenByActivation = -1;
    form.onActivate = [&] {
        inputSeenByActivation = mouse ? int(clicks.count()) : int(edit->text().size());
    };
    // The input must be delayed, not lost: within the modal loop the click or the letter has to
    // arrive after all. The control is named by the row, so only one of the two is awaited.
    QVERIFY(showModalAnd(form, [&] {
        if (mouse)
            QTRY_COMPARE(clicks.count(), 1);
        else
            QTRY_COMPARE(edit->text(), QStringLiteral("a"));
    }));
    QCOMPARE(inputSeenByActivation, 0);
}

void TestForms::nestedModalDoesNotReactivate() {
    Form outer;
    Form inner;
    outer.setOuterSize(300, 200);
    inner.setOuterSize(200, 100);
    inner.setFixedPosition(50, 50);
    int outerActivations = 0;
    int innerActivations = 0;
    // The inner form is shown from the outer form's activation handler, so the outer form is still
    // in the middle of its own activation while the inner one opens and closes.
    inner.onActivate = [&] {
        ++innerActivations;
    };
    outer.onActivate = [&] {
        ++outerActivations;
        // Closing the inner form gives the outer one the focus again; let
        // its loop run a few rounds before closing it.
        testing::closeNextModal();
        // Blocks until the inner form is closed, which closeNextModal has queued. Focus then
        // returns to the outer form, the moment at which a second activation could wrongly happen.
        inner.showModal();
        // The first timer fires once the loop runs again, the second 30 ms after that, which gives
        // late focus events time to arrive. Both hang on outer as their context and are dropped if
        // it is destroyed.
        QTimer::singleShot(0, &outer, [&] { QTimer::singleShot(30, &outer, [&] { outer.close(); }); });
    };
    const Watchdog dog;
    outer.showModal();
    QVERIFY(!dog.fired());
    QCOMPARE(outerActivations, 1);
    QCOMPARE(outer.activationCount(), 1);
    QCOMPARE(innerActivations, 1);
    QVERIFY(!inner.isVisible());
}

void TestForms::showModalWhileShowingReturnsAtOnce() {
    Form form;
    form.setOuterSize(300, 200);
    bool secondCallReturned = false;
    QVERIFY(showModalAnd(form, [&] {
        // Called from within the form's own modal loop. If this started a second loop, the line
        // after it would not be reached until the form was closed.
        form.showModal();
        secondCallReturned = true;
        QVERIFY(form.isVisible());
        QVERIFY(form.isShowingModally());
    }));
    QVERIFY(secondCallReturned);
    // The refused call is not a showing, so it adds no activation.
    QCOMPARE(form.activationCount(), 1);
}

void TestForms::activationThatClosesEndsShowing() {
    Form form;
    form.setOuterSize(300, 200);
    // Closes the form while showModal is still starting up. The loop must notice that the form is
    // already closed instead of waiting for a close that has passed.
    form.onActivate = [&] {
        form.close();
    };
    // The fault looked for here is a hang, so the watchdog waits 3 seconds instead of the usual
    // 10.
    const Watchdog dog(3000);
    form.showModal();
    QVERIFY(!dog.fired());
    QVERIFY(!form.isVisible());
    QVERIFY(!form.isShowingModally());
    // The form can be shown again afterwards.
    form.onActivate = {};
    // The handler had to be cleared first, or it would close this showing as well. The count of 2
    // covers both showings, including the one without a handler.
    QVERIFY(showModalAnd(form));
    QCOMPARE(form.activationCount(), 2);
}

void TestForms::modalFormBlocksOtherWindows() {
    // The two windows stand apart, this one at x = 400 and the modal one 200 pixels wide at 0, so
    // a click that fails is held back by modality and not by a window lying on top.
    Form other;
    other.setOuterSize(300, 200);
    other.setFixedPosition(400, 0);
    auto *button = new forms::Button(other.client(), 10, 10, 75, 25, QStringLiteral("Other"));
    QSignalSpy clicks(button, &QPushButton::clicked);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    Form modal;
    modal.setOuterSize(200, 100);
    modal.setFixedPosition(0, 0);
    QVERIFY(showModalAnd(modal, [&] {
        QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
        // Sent to the window and not to the button, so that it takes the way of a real key press
        // and meets the modal block there.
        QTest::keyClick(other.windowHandle(), Qt::Key_Space);
        // Handles what the click and the key may have queued while the modal form is still open.
        // Otherwise late input could slip past the count of 0.
        QCoreApplication::processEvents();
    }));
    QCOMPARE(clicks.count(), 0);
    // Once the modal form has closed, the same click gets through.
    QTest::mouseClick(button, Qt::LeftButton, {}, centreOf(button));
    // The counterpart to the count of 0: the same click on the same button works, so it was the
    // modal form that held it back.
    QCOMPARE(clicks.count(), 1);
}

// Input already queued when a modal form closes must not reach the caller's
// window before the code that showed the form has carried on.
void TestForms::inputAfterClosingWaitsForTheCaller() {
    Form caller;
    caller.setOuterSize(300, 200);
    caller.setFixedPosition(400, 0);
    auto *open = new forms::Button(caller.client(), 10, 10, 75, 25, QStringLiteral("Open"));
    auto *other = new forms::Button(caller.client(), 10, 50, 75, 25, QStringLiteral("Other"));
    QVERIFY(showActive(caller));
    Form modal;
    modal.setOuterSize(200, 100);
    modal.setFixedPosition(0, 0);
    bool resumed = false;
    QStringList seen;
    // Records at which moment a click arrived: "before" while the handler of the open button still
    // waits in showModal, "after" once it has carried on.
    connect(other, &QPushButton::clicked, [&] { seen << (resumed ? "after" : "before"); });
    // Stands for the program's own code that opens a dialog and goes on with its result. The flag
    // is set right after showModal, so it marks the first moment at which that code has control
    // again.
    connect(open, &QPushButton::clicked, [&] {
        resumed = false;
        modal.showModal();
        resumed = true;
    });
    testing::onNextModal([&](QWidget *) {
        // Closing does not return to the caller at once: this callback still runs inside the modal
        // loop, and the click and the key below arrive before showModal can return.
        modal.close();
        // Queued behind the close, in the same pass of the event loop.
        QTest::mouseClick(other, Qt::LeftButton, {}, centreOf(other));
        QTest::keyClick(other, Qt::Key_Space);
    });
    QTest::mouseClick(open, Qt::LeftButton, {}, centreOf(open));
    QVERIFY(resumed);
    // The input made while the form was closing is dropped, not delivered late: after one fresh
    // click the list holds that click and nothing else.
    QCOMPARE(seen, QStringList());
    QTest::mouseClick(other, Qt::LeftButton, {}, centreOf(other));
    QCOMPARE(seen, QStringList{QStringLiteral("after")});
}

void TestForms::closing_data() {
    QTest::addColumn<bool>("mainForm");
    QTest::newRow("main form") << true;
    QTest::newRow("other form") << false;
}

void TestForms::closing() {
    QFETCH(bool, mainForm);
    // A QPointer turns null when its object is destroyed, so the checks after close() show that
    // closing hides the form without deleting it.
    QPointer<Form> form = new Form;
    form->setOuterSize(300, 200);
    form->setMainForm(mainForm);
    QCOMPARE(form->isMainForm(), mainForm);
    auto *edit = new forms::Edit(form->client(), 10, 10, 100, 21);
    auto *radio = new forms::RadioButton(form->client(), 10, 40, 100, 17, QStringLiteral("Radio"));
    QSignalSpy closed(form.data(), &Form::mainFormClosed);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Clicks near the left edge, where the round mark is, at half the control's height. The centre
    // of the control might lie beyond the end of a short caption.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, radio->height() / 2));
    edit->setText(QStringLiteral("kept"));
    form->close();
    QVERIFY(form);
    QVERIFY(!form->isVisible());
    // Closing the main form is announced once, so that the program can end. For another form the
    // signal must not come, or closing a dialog would end the program.
    QCOMPARE(closed.count(), mainForm ? 1 : 0);

    // Just the other form is shown again; the announcement of a closed main form is checked above
    // and needs no second showing.
    if (!mainForm) {
        // Closing only hides: the next showing finds the controls as they were.
        QVERIFY(showModalAnd(*form, [&] {
            QCOMPARE(edit->text(), QStringLiteral("kept"));
            QVERIFY(radio->isChecked());
        }));
        QVERIFY(form);
        QCOMPARE(closed.count(), 0);
    }
    // The form has no parent and close() keeps it, so the test has to delete it, and its controls
    // go with it.
    delete form;
}

// --- Creation and errors -----------------------------------------------------

void TestForms::creationRunsOnce() {
    Form form;
    form.setOuterSize(400, 300);
    // A value of -1 means that the creation handler has not run yet. Real serials are 0 or more,
    // as creationErrorShowsErrorDisplay checks.
    QCOMPARE(form.creationHandlerSerial(), -1);
    int runs = 0;
    form.onCreate = [&] {
        ++runs;
    };
    // The second call must do nothing, so callers need not keep track of whether the creation has
    // already happened.
    form.runCreation();
    form.runCreation();
    QCOMPARE(runs, 1);
    // Forms and handlers draw their numbers from one rising sequence: first the form, then its
    // handler, then a form made later. Comparing two serials thus tells which came first.
    QVERIFY(form.creationHandlerSerial() > form.creationSerial());
    // A form made later comes later in the sequence.
    const Form later;
    QVERIFY(later.creationSerial() > form.creationHandlerSerial());
}

void TestForms::creationErrorShowsErrorDisplay_data() {
    // Selects the throw in the switch of the test. The expected texts end in a full stop that the
    // thrown messages lack, because the error display adds it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("the program's own error") << 0 << QStringLiteral("Cannot open file data001.txt.");
    QTest::newRow("out of memory") << 1 << QStringLiteral("Out of memory.");
    QTest::newRow("another exception") << 2 << QStringLiteral("vector::_M_range_check.");
    QTest::newRow("not an exception") << 3 << QStringLiteral("Unknown error.");
}

// Whatever the creation handler raises, one error box reports it and the
// program goes on.
void TestForms::creationErrorShowsErrorDisplay() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    Form form;
    form.setOuterSize(400, 300);
    bool afterThrow = false;
    form.onCreate = [&] {
        // One case for each kind the display must tell apart: the library's own error, lack of
        // memory, another standard exception, and a value that is no exception at all, for which
        // there is no message to show.
        switch (kind) {
        case 0:
            throw forms::Error(QStringLiteral("Cannot open file data001.txt"));
        case 1:
            throw std::bad_alloc();
        case 2:
            throw std::out_of_range("vector::_M_range_check");
        default:
            throw 42;
        }
        afterThrow = true;
    };
    int boxes = 0;
    // Runs inside the message box's modal loop. The box is opened by runCreation, which returns
    // once it is closed, so the callback must be queued first.
    testing::onNextModal([&](QWidget *modal) {
        ++boxes;
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        // Closes the box when the lambda is left, also when a comparison fails and returns early.
        // Without it, such a failure would hold the test until the watchdog fired.
        const auto close = qScopeGuard([modal] { modal->close(); });
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().constFirst()), QMessageBox::Ok);
        QCOMPARE(box->windowTitle(), forms::applicationTitle());
        QCOMPARE(box->text(), text);
        QTest::mouseClick(box->buttons().constFirst(), Qt::LeftButton);
    });
    const Watchdog dog;
    form.runCreation();
    // After OK the program goes on.
    QVERIFY(!dog.fired());
    QCOMPARE(boxes, 1);
    QVERIFY(!afterThrow);
    // A handler that threw still counts as run: it has its serial, so the form will not try to
    // create itself a second time.
    QVERIFY(form.creationHandlerSerial() >= 0);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(forms::applicationTitle(), QStringLiteral("tst_forms"));
}

// The rules behind the rows: the folder and the last extension go, the first letter stays as it
// is, and the rest becomes lower case. So b.C.exe loses .exe and turns into b.c, and a dot in a
// folder name does not count as an extension.
void TestForms::applicationTitle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/ikm30-decoder"
                           << "ikm30-decoder";
    QTest::newRow("upper case") << "/opt/PROJECT1.exe"
                                << "Project1";
    QTest::newRow("first letter kept") << "/opt/project1.exe"
                                       << "project1";
    QTest::newRow("several dots") << "/a/b.C.exe"
                                  << "b.c";
    QTest::newRow("dotted folder") << "/opt/Some.Dir/DECODER"
                                   << "Decoder";
    QTest::newRow("cyrillic") << "/home/student/ДЕКОДЕР.exe"
                              << "Декодер";
    QTest::newRow("bare name") << "IKM30"
                               << "Ikm30";
}

// The path is handed in here, so the rules can be tested for any program name. The creation test
// asks without a path and gets the title of the running test program.
void TestForms::applicationTitle() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(forms::applicationTitle(path), title);
}

// A full stop is added unless the message already ends in one. The dot inside data001.txt is not
// at the end, so that message gets its own stop, and an empty message stays empty instead of
// becoming a lone dot.
void TestForms::errorText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("no stop") << "Cannot open file x"
                             << "Cannot open file x.";
    QTest::newRow("has stop") << "Cannot open file x."
                              << "Cannot open file x.";
    QTest::newRow("ends with a name") << "Cannot open file data001.txt"
                                      << "Cannot open file data001.txt.";
    QTest::newRow("cyrillic") << QStringLiteral("Нет файла") << QStringLiteral("Нет файла.");
    QTest::newRow("empty") << QString() << QString();
}

void TestForms::errorText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(forms::errorText(message), text);
}

void TestForms::readFile_data() {
    // Names an entry in the temporary folder that the test fills. All entries are made for each
    // row, and the row picks the one to be read.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected"); // empty: refused
    QTest::addColumn<QString>("error");
    const QByteArray text("line 1\r\nline 2\r\n");
    // The %1 stays open in the table, since the temporary folder has no name until the test runs;
    // the test fills in the full path.
    const QString cannotOpen = QStringLiteral("Cannot open file %1");
    const QString tooLarge = QStringLiteral("File %1 is too large (over 1 KiB)");
    QTest::newRow("file") << "data.txt" << text << QString();
    // Refused rows have no expected bytes either. What tells them from a file that is read and
    // found empty is the error column, which is empty here.
    QTest::newRow("empty file") << "empty.txt" << QByteArray() << QString();
    QTest::newRow("through a link") << "link.txt" << text << QString();
    QTest::newRow("missing") << "missing.txt" << QByteArray() << cannotOpen;
    QTest::newRow("directory") << "folder" << QByteArray() << cannotOpen;
    QTest::newRow("fifo, no writer") << "fifo" << QByteArray() << cannotOpen;
    QTest::newRow("device") << "zero" << QByteArray() << cannotOpen;
    QTest::newRow("link loop") << "loop" << QByteArray() << cannotOpen;
    // The limit itself is allowed: 1024 bytes are read in full, and 1025 in the next row are
    // refused.
    QTest::newRow("at the limit") << "full.txt" << QByteArray(1024, 'x') << QString();
    QTest::newRow("one byte too many") << "long.txt" << QByteArray() << tooLarge;
    QTest::newRow("sparse, 2 GB") << "sparse" << QByteArray() << tooLarge;
}

// Only a regular file is read, never waiting for a writer, and never more
// than the limit; whatever else is named gets the error display's message.
void TestForms::readFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Makes one file in the folder. The QFile is closed as the lambda ends, so the data is on disk
    // before the file is read back.
    const auto write = [&dir](const QString &file, const QByteArray &data) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(QStringLiteral("data.txt"), "line 1\r\nline 2\r\n");
    write(QStringLiteral("empty.txt"), {});
    write(QStringLiteral("full.txt"), QByteArray(1024, 'x'));
    write(QStringLiteral("long.txt"), QByteArray(1025, 'x'));
    {
        // Gives the file a size of 2147483648 bytes without writing any, so it costs hardly any
        // space. The cast is needed because 2 << 30 does not fit an int. The refusal must come
        // from the size, not from reading the content.
        QFile sparse(dir.filePath(QStringLiteral("sparse")));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(qint64(2) << 30));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // QFile::link takes the target first and the name of the link second. This one leads to a
    // regular file and must be followed.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("data.txt")), dir.filePath(QStringLiteral("link.txt"))));
    // Reading this device has no end, so a reader that followed the link without checking the kind
    // of file would be stopped by the limit at best, with the wrong message.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero"))));
    // A link that points at itself: the system gives up following it, and opening or inspecting it
    // fails.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("loop")), dir.filePath(QStringLiteral("loop"))));
    // Opening a fifo for reading normally waits until someone opens it for writing. Nobody does so
    // here, and a reader that waited would hang the test, which has no watchdog.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);

    const QString path = dir.filePath(name);
    try {
        // One call covers both kinds of row: if it returns, the row must expect no error, and if
        // it throws, the row must name one. The limit is the 1 KiB that the message speaks of.
        const QByteArray data = forms::readFile(path, 1024);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("read %1 bytes").arg(data.size())));
        QCOMPARE(data, expected);
    } catch (const forms::Error &e) {
        QVERIFY2(!error.isEmpty(), qPrintable(e.message()));
        // The message names the full path it was given, also for links, where it must not be
        // replaced by the path of the target.
        QCOMPARE(e.message(), error.arg(path));
    }
}

void TestForms::readFileOfUnknownSize_data() {
    // Added to the file's real length to get the limit: with 0 the limit is exactly the length,
    // with -1 it is one byte short and the file must be refused.
    QTest::addColumn<qint64>("spare"); // the limit less what the file holds
    QTest::newRow("at the limit") << qint64(0);
    QTest::newRow("one byte too many") << qint64(-1);
}

// A regular file whose size the system does not know until it is read (the
// kernel's files under /proc report 0, as a file that grows after the check
// would) is held to the limit as it is read.
void TestForms::readFileOfUnknownSize() {
    QFETCH(qint64, spare);
    // The command line of this very process: it is not empty and stays the same between the two
    // reads, so the second can be compared with the first.
    const QString path = QStringLiteral("/proc/self/cmdline");
    struct stat info {};
    // Goes on only if the file is there, is a regular one and reports a size of 0. Elsewhere a
    // check of the reported size would already do, and the row would not test the reading.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size != 0)
        QSKIP("no /proc file of unknown size here");
    QFile whole(path);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray expected = whole.readAll();
    // With more than one byte, the limit stays above zero even when the row takes one away.
    QVERIFY(expected.size() > 1);
    try {
        const QByteArray data = forms::readFile(path, expected.size() + spare);
        QVERIFY2(spare >= 0, qPrintable(QStringLiteral("read %1 bytes").arg(data.size())));
        QCOMPARE(data, expected);
    } catch (const forms::Error &e) {
        QVERIFY2(spare < 0, qPrintable(e.message()));
        // Only the beginning is compared, because the rest of the message depends on the limit,
        // which follows from the length of the command line.
        QVERIFY2(e.message().startsWith(QStringLiteral("File %1 is too large").arg(path)),
                 qPrintable(e.message()));
    }
}

// --- Scrolling and anchoring ----------------------------------------------------

void TestForms::autoScroll_data() {
    QTest::addColumn<QRect>("control");
    QTest::addColumn<bool>("placeAfterShowing");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");
    // The client area is 292 x 173.
    QTest::newRow("fits") << QRect(10, 10, 75, 25) << false << false << false << false;
    // 217 + 75 is 292 and 148 + 25 is 173, so the control ends on the last pixel of the client
    // area both ways and needs no scroll bar.
    QTest::newRow("fits exactly") << QRect(217, 148, 75, 25) << false << false << false << false;
    QTest::newRow("below") << QRect(10, 250, 75, 25) << false << false << true << false;
    // 149 + 25 is 174, one more than the height of 173, and that one pixel has to bring up the
    // vertical bar. The horizontal one stays away.
    QTest::newRow("one pixel below") << QRect(10, 149, 75, 25) << false << false << true << false;
    QTest::newRow("right") << QRect(400, 10, 75, 25) << false << false << false << true;
    // The form must notice a control that moves after the showing, not just measure its contents
    // once when it opens.
    QTest::newRow("moved below while shown") << QRect(10, 250, 75, 25) << true << false << true << false;
    // A hidden control takes no part in the content's size, though it lies at the same place as in
    // the row that scrolls.
    QTest::newRow("hidden below") << QRect(10, 250, 75, 25) << false << true << false << false;
}

void TestForms::autoScroll() {
    QFETCH(QRect, control);
    QFETCH(bool, placeAfterShowing);
    QFETCH(bool, hidden);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);
    Form form;
    form.setOuterSize(300, 200);
    new forms::Label(form.client(), 5, 5, QStringLiteral("Label"));
    // Made inside the visible area in all rows and moved afterwards, either before the form is
    // shown or after it, as the row says.
    auto *button = new forms::Button(form.client(), 10, 10, control.width(), control.height(), "Far");
    if (!placeAfterShowing)
        button->move(control.topLeft());
    if (hidden)
        button->hide();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (placeAfterShowing)
        button->move(control.topLeft());

    QScrollArea *scroll = form.scrollArea();
    // A scroll bar may appear or vanish only after the layout events have been handled, hence the
    // waiting form of the comparison.
    QTRY_COMPARE(scroll->verticalScrollBar()->isVisible(), vertical);
    QTRY_COMPARE(scroll->horizontalScrollBar()->isVisible(), horizontal);
    const QSize viewport = scroll->viewport()->size();
    // The content reaches exactly to the far control's edge.
    QCOMPARE(form.client()->height(), vertical ? control.bottom() + 1 : viewport.height());
    // QRect::right() is the last column inside the rectangle, so the content is one wider: a
    // control at x = 400 with width 75 ends at 474, and the content is 475 wide. Without scrolling
    // the client fills the viewport.
    QCOMPARE(form.client()->width(), horizontal ? control.right() + 1 : viewport.width());
    if (vertical) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        // Scrolled to the end, the lower edge of the control meets the lower edge of the viewport.
        // A larger content would leave empty room under it, a smaller one would cut it off.
        QCOMPARE(button->mapTo(scroll->viewport(), QPoint(0, button->height())).y(), viewport.height());
    }
}

void TestForms::focusScrollsIntoView() {
    Form form;
    form.setOuterSize(300, 200);
    auto *top = new forms::Button(form.client(), 10, 10, 75, 25, QStringLiteral("Top"));
    // At y = 500 it lies far below the client area, which is 173 pixels high.
    auto *bottom = new forms::Button(form.client(), 10, 500, 75, 25, QStringLiteral("Bottom"));
    QVERIFY(showActive(form));
    top->setFocus();
    QScrollBar *bar = form.scrollArea()->verticalScrollBar();
    QCOMPARE(bar->value(), 0);

    // Asks for the whole control, not a part of it: its rectangle, moved into the viewport's
    // coordinates, must lie entirely inside.
    const auto inView = [&](QWidget *w) {
        const QRect r(w->mapTo(form.scrollArea()->viewport(), QPoint()), w->size());
        return form.scrollArea()->viewport()->rect().contains(r);
    };
    QVERIFY(!inView(bottom));
    // Sent to the window, so that the focus moves the way it does for a user and the scrolling
    // belonging to it takes place.
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), bottom);
    QVERIFY(bar->value() > 0);
    QVERIFY(inView(bottom));
    // With two controls in the form, Tab goes round to the first, and the view has to scroll back
    // up.
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), top);
    QVERIFY(inView(top));
    QVERIFY(!inView(bottom));

    // The arrow keys move among the options of a group without Qt's Tab
    // handling, which is what scrolls a scroll area by itself: the option
    // they reach comes into view all the same.
    auto *first = new forms::RadioButton(form.client(), 100, 10, 90, 17, QStringLiteral("First"));
    auto *last = new forms::RadioButton(form.client(), 100, 400, 90, 17, QStringLiteral("Last"));
    // Controls added to a form that is already visible stay hidden until they are shown, and
    // hidden ones can take no focus.
    first->show();
    last->show();
    first->setFocus();
    // The first option lies next to the top button, which the last Tab brought into view. Only the
    // second option, at y = 400, requires scrolling.
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QVERIFY(inView(first));
    QVERIFY(!inView(last));
    // Moves the focus to the next option of the same parent, since radio buttons there form one
    // group.
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    QTRY_COMPARE(QApplication::focusWidget(), last);
    QVERIFY(inView(last));
}

void TestForms::anchoredControlFollowsForm_data() {
    QTest::addColumn<QSize>("newSize");
    QTest::newRow("larger") << QSize(500, 400);
    QTest::newRow("smaller") << QSize(150, 60);
    QTest::newRow("smaller than the margins") << QSize(15, 15);
}

void TestForms::anchoredControlFollowsForm() {
    QFETCH(QSize, newSize);
    Form form;
    form.setOuterSize(300, 200); // client 292 x 173
    // In the client area of 292 x 173 this leaves margins of 10 on the left, 12 on top and 20 on
    // the right and at the bottom. Those four are what must stay the same.
    auto *image = new forms::Image(form.client(), 10, 12, 262, 141);
    forms::anchorToAllSides(image);
    new forms::Button(form.client(), 5, 5, 20, 20, QStringLiteral("B"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(image->geometry(), QRect(10, 12, 262, 141));

    form.resize(newSize);
    // Width less 10 and 20, height less 12 and 20, and never below zero: at 500 x 400 the image is
    // 470 x 368, while 15 x 15 would give -15 x -17 and is held at 0 x 0.
    const int width = qMax(0, newSize.width() - 30);
    const int height = qMax(0, newSize.height() - 32);
    QTRY_COMPARE(image->size(), QSize(width, height));
    QCOMPARE(image->pos(), QPoint(10, 12));
    // No bars may appear even at 15 x 15, although the button reaches to 25: the anchored image
    // follows the form down instead of the form scrolling.
    QVERIFY(!form.scrollArea()->verticalScrollBar()->isVisible());
    QVERIFY(!form.scrollArea()->horizontalScrollBar()->isVisible());

    // Back at the design size the image has its old place again. Margins taken from the squeezed
    // size, where the width was held at 0, would not lead back there.
    form.resize(form.designClientSize());
    QTRY_COMPARE(image->geometry(), QRect(10, 12, 262, 141));
}

// --- Controls -------------------------------------------------------------------

void TestForms::labelSizesToText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("word") << "Label1";
    QTest::newRow("leading spaces") << "   x";
    QTest::newRow("trailing spaces") << "x   ";
    QTest::newRow("doubled spaces") << "a  b   c";
    QTest::newRow("only spaces") << "    ";
    // An empty label is measured as a single space, so it keeps the height of a line and a width
    // above zero.
    QTest::newRow("empty") << "";
    // The & is an ordinary character here, not the mark of a shortcut key: it has to be kept in
    // the text and to count in the width.
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("cyrillic") << QStringLiteral("Импульс  АИМ-2");
}

void TestForms::labelSizesToText() {
    QFETCH(QString, text);
    Form form;
    form.setOuterSize(400, 200);
    // A white form behind the black text gives the search for ink below a clear limit between dark
    // and light.
    form.setColor(forms::colors::White);
    const QFont font = forms::classicFont(QStringLiteral("MS Sans Serif"), 13);
    const QFontMetrics fm(font);
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    // As wide as the text, as high as a line of the classic face at that
    // size, which is higher than the stand-in's own line.
    const QSize expected(fm.horizontalAdvance(measured), 16);

    // Two ways to the same label: one is made with the text and gets its font later, the other
    // starts with a longer text and is changed. The second must shrink, not just grow.
    auto *made = new forms::Label(form.client(), 10, 10, text);
    made->setFont(font);
    auto *changed = new forms::Label(form.client(), 10, 50, QStringLiteral("A much longer text than that"));
    changed->setFont(font);
    changed->setCaption(text);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (forms::Label *label : {made, changed}) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->size(), expected);
    }

    // Leading spaces are drawn as spaces: the first ink lies after them.
    const QImage image = grabImage(made);
    int firstInk = -1;
    // Searches column by column from the left, so the first dark pixel found gives the leftmost
    // ink. The break leaves the inner loop, and the condition on firstInk then ends the outer one.
    for (int x = 0; x < image.width() && firstInk < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    if (text.trimmed().isEmpty()) {
        QCOMPARE(firstInk, -1);
    } else {
        // The index of the first character that is not a space, which is also the number of
        // leading ones. For "   x" it is 3, and no ink may appear before the width of three
        // spaces.
        const qsizetype leading = text.indexOf(QRegularExpression(QStringLiteral("\\S")));
        QVERIFY(firstInk >= fm.horizontalAdvance(text.left(leading)));
    }
}

void TestForms::sentencePieces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<unsigned>("style");
    const QString gaps =
        QStringLiteral("Это  означает, что величина сигнала находится между                и     "
                       "           , т.е.               ");
    const QString button = QStringLiteral("узнать из таблицы, нажав кнопку :                 .  Для Вашей "
                                          "комбинации ЭТАЛОННЫЕ ");
    const QString mixed = QStringLiteral("  1024 + 512 = 1536;  (от 0 до 7) -  ОСНОВНОЙ:   x");
    // Each text is laid out in five fonts. The names of the rows join text and font, so a failure
    // shows which of the two matters.
    for (const auto &[name, text] :
         {std::pair{"gaps", gaps}, std::pair{"button", button}, std::pair{"mixed", mixed}}) {
        // The window font, the sizes with a letter spacing of their own (13
        // and 19), a bold face of its own, and bold italic.
        QTest::addRow("%s, 11", name) << text << 11 << unsigned(forms::Regular);
        QTest::addRow("%s, 13", name) << text << 13 << unsigned(forms::Regular);
        QTest::addRow("%s, 19", name) << text << 19 << unsigned(forms::Regular);
        QTest::addRow("%s, 13 bold", name) << text << 13 << unsigned(forms::Bold);
        QTest::addRow("%s, 16 bold italic", name) << text << 16 << unsigned(forms::Bold | forms::Italic);
    }
}

// With nothing in its gaps, a sentence's words and runs of spaces stand
// where the text alone puts them, and the label ends where the text does.
void TestForms::sentencePieces() {
    QFETCH(QString, text);
    QFETCH(int, pixelHeight);
    QFETCH(unsigned, style);
    Form form;
    form.setOuterSize(900, 300);
    const QFont font = forms::classicFont(QStringLiteral("MS Sans Serif"), pixelHeight, style);
    auto *label = new forms::Label(form.client(), 10, 10, text, font, Qt::black);
    // A neighbour without a caption: the sentence is told of a control to keep clear of, yet there
    // is no ink in the gap to make way for.
    auto *empty = new forms::Label(form.client(), 200, 10);
    label->keepClearOf(empty);
    const QFontMetrics fm(font);
    qsizetype start = 0;
    const QList<forms::Label::Piece> pieces = label->layOut();
    // Goes through the pieces and keeps in start how much of the text they have covered. Joined
    // together they must give the text exactly, with no character lost or taken twice.
    for (const forms::Label::Piece &piece : pieces) {
        QCOMPARE(text.mid(start, piece.text.size()), piece.text);
        // Measured from the start of the text up to the piece, not as a sum of the widths of
        // earlier pieces: small differences at the joints would add up along a long sentence.
        QCOMPARE(piece.x, fm.horizontalAdvance(text.left(start)));
        start += piece.text.size();
    }
    // All of the text is used up; without this check, pieces missing at the end would go
    // unnoticed.
    QCOMPARE(start, text.size());
    QCOMPARE(label->width(), pieces.last().x + fm.horizontalAdvance(pieces.last().text));
}

void TestForms::gappedSentence_data() {
    // How far the control reaches into the room the words before and after
    // it keep clear of it (a label reaches as far as its digit's ink does).
    QTest::addColumn<int>("before");
    // With this and the column before it at 0, the control leaves exactly ClearPixels empty
    // columns on that side. Each pixel more takes one of them or, beyond them, runs into the word.
    QTest::addColumn<int>("after");
    // A control, a label (whose ink counts, not its leading spaces), one
    // that is hidden, and one that lies in another parent.
    QTest::addColumn<QString>("filler");
    QTest::addColumn<QList<int>>("closed"); // by each run of spaces before the gap, in order
    // The runs before the gap: the indent, one space, two, one.
    QTest::newRow("clear on both sides") << 0 << 0 << "control" << QList<int>{0, 0, 0, 0};
    // One pixel is missing, and the last run of spaces before the gap gives it.
    QTest::newRow("a pixel before") << 1 << 0 << "control" << QList<int>{0, 0, 0, 1};
    QTest::newRow("a pixel after") << 0 << 1 << "control" << QList<int>{0, 0, 0, 0};
    QTest::newRow("three pixels before, into the word after")
        << 3 << 5 << "control" << QList<int>{0, 0, 2, 1};
    // Six pixels are wanted, but the spaces give 1 + 2 + 1 = 4 at most, a pixel for each space.
    // The indent gives nothing, so the words end up closer than they should be rather than moving
    // out to the left.
    QTest::newRow("more than the spaces give") << 6 << 5 << "control" << QList<int>{0, 1, 2, 1};
    QTest::newRow("a label's ink") << 1 << 0 << "label" << QList<int>{0, 0, 0, 1};
    QTest::newRow("hidden") << 3 << 5 << "hidden" << QList<int>{0, 0, 0, 0};
    QTest::newRow("in another parent") << 3 << 5 << "elsewhere" << QList<int>{0, 0, 0, 0};
}

// A control in a sentence's gap that reaches into the room the words beside
// it keep clear: the words before it close up their spaces, a pixel a space
// at most, the last ones first, and the indent stays; the words after it
// move along, and on to start ClearPixels after it. A hidden control, or
// one that is not the sentence's neighbour, moves nothing.
void TestForms::gappedSentence() {
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, filler);
    QFETCH(QList<int>, closed);
    Form form;
    form.setOuterSize(500, 100);
    const QFont font = forms::classicFont(QStringLiteral("MS Sans Serif"), 13);
    const QFontMetrics fm(font);
    const QString text = QStringLiteral(" ab cd  ef gh          ij kl");
    auto *label = new forms::Label(form.client(), 10, 10, text, font, Qt::black);
    // Where the text alone puts each piece.
    QList<forms::Label::Piece> natural;
    // Cuts the text where it changes between spaces and words, as the label is expected to do: j
    // runs on while its character is of the same kind as the first of the piece.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype j = i;
        while (j < text.size() && (text[j] == QLatin1Char(' ')) == (text[i] == QLatin1Char(' ')))
            ++j;
        natural << forms::Label::Piece{text.mid(i, j - i), fm.horizontalAdvance(text.left(i))};
        i = j;
    }
    // The pieces are counted from 0: the indent, then ab, cd, ef and gh with the runs between
    // them, which makes the gap number 8. The word before it is 7, the word after it 9. The next
    // line makes sure of that.
    const qsizetype gap = 8;
    QCOMPARE(natural[gap].text, QStringLiteral("          "));
    // Where the drawn pixels begin, which can differ from the pen position x. The distances in
    // this test are those between visible pixels, so both ends are taken from the tight rectangle.
    const auto inkLeft = [&fm](const forms::Label::Piece &p) {
        return p.x + fm.tightBoundingRect(p.text).left();
    };
    const auto inkRight = [&fm](const forms::Label::Piece &p) {
        return p.x + fm.tightBoundingRect(p.text).right();
    };
    const int clear = forms::Label::ClearPixels;
    // The first column of the filler. If the ink of the word before ends at column 50, the
    // ClearPixels columns from 51 on stay empty and the filler starts after them; before moves it
    // back to the left.
    const int left = inkRight(natural[gap - 1]) + clear + 1 - before;
    // The last column of the filler, worked out the same way from the word after the gap; after
    // moves it to the right, towards and into that word.
    int right = inkLeft(natural[gap + 1]) - clear - 1 + after;
    if (filler == QLatin1String("label")) {
        // Two leading spaces that belong to the label's area but draw nothing. They lie over the
        // words before the gap, and the sentence must take no notice of them.
        const QString number = QStringLiteral("  1");
        const QFont numberFont = forms::classicFont(QStringLiteral("MS Sans Serif"), 16, forms::Bold);
        const QFontMetrics numberMetrics(numberFont);
        const QRect ink = numberMetrics.tightBoundingRect(number.trimmed());
        QVERIFY(ink.left() > 0); // the digit's ink starts after its pen position
        auto *control = new forms::Label(form.client(), 0, 10, number, numberFont, Qt::black);
        // Places the label so that the digit's first visible column falls on left: the width of
        // the two spaces and the digit's own offset are taken off the position.
        control->move(label->x() + left - numberMetrics.horizontalAdvance(number.left(2)) - ink.left(), 10);
        // Here the end follows from the digit's ink, so the value of after in the row does not
        // count. The rectangle includes its last column, hence the 1 taken off.
        right = left + ink.width() - 1;
        label->keepClearOf(control);
    } else {
        // Another parent at the same place: only the sentence's neighbours count.
        QWidget *parent = form.client();
        if (filler == QLatin1String("elsewhere")) {
            parent = new QWidget(form.client());
            // Covers the client area from (0, 0), so the filler has the same coordinates on the
            // screen as in the other rows and differs in its parent alone.
            parent->setGeometry(form.client()->rect());
        }
        auto *control = new QWidget(parent);
        control->setGeometry(label->x() + left, 10, right - left + 1, 16);
        // The form is not shown in this test, so no control is visible yet. What sets this row
        // apart is the explicit hiding, and the sentence must go by that and not by visibility on
        // the screen.
        control->setHidden(filler == QLatin1String("hidden"));
        label->keepClearOf(control);
    }
    const bool movesWords = filler == QLatin1String("control") || filler == QLatin1String("label");

    const QList<forms::Label::Piece> pieces = label->layOut();
    QCOMPARE(pieces.size(), natural.size());
    // How far piece k has moved to the left from its natural place; a move to the right would give
    // a negative number.
    const auto shift = [&](qsizetype k) {
        return natural[k].x - pieces[k].x;
    };
    // A run of spaces has closed up by the difference between the shift of the word after it and
    // its own. In the row with three pixels before the gap, the runs give 0, 0, 2 and 1, and the
    // gap itself has moved by their sum, 3.
    QList<int> closedBy;
    for (qsizetype k = 0; k < gap; ++k)
        if (natural[k].text.startsWith(QLatin1Char(' ')))
            closedBy << shift(k + 1) - shift(k);
    QCOMPARE(closedBy, closed);
    const int closedUp = shift(gap);
    // The next word comes along by as much as the words before it closed up, unless that would
    // bring it too near the filler: then it starts with ClearPixels empty columns after the
    // filler's last one. The larger of the two positions holds.
    QCOMPARE(inkLeft(pieces[gap + 1]), movesWords
                                           ? std::max(inkLeft(natural[gap + 1]) - closedUp, right + clear + 1)
                                           : inkLeft(natural[gap + 1]));
    // The last word keeps its distance from the first word after the gap, so the words there move
    // as a block and their spaces do not change.
    QCOMPARE(pieces.last().x - pieces[gap + 1].x, natural.last().x - natural[gap + 1].x);
}

// A sentence whose gap holds a control ends where its last word does, as
// that control moves, grows, shrinks, hides or shows: the words after the
// gap move along with it, and a label that kept its width would clip its
// last word.
void TestForms::gappedLabelFollowsItsFiller_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("moved into the words") << QStringLiteral("moved");
    QTest::newRow("grown into the words") << QStringLiteral("grown");
    QTest::newRow("grown, then shrunk") << QStringLiteral("shrunk");
    QTest::newRow("hidden") << QStringLiteral("hidden");
    QTest::newRow("hidden, then shown") << QStringLiteral("shown");
}

void TestForms::gappedLabelFollowsItsFiller() {
    QFETCH(QString, change);
    Form form;
    form.setOuterSize(500, 100);
    const QFont font = forms::classicFont(QStringLiteral("MS Sans Serif"), 13);
    const QFontMetrics fm(font);
    auto *label =
        new forms::Label(form.client(), 10, 10, QStringLiteral("ab cd          ef gh"), font, Qt::black);
    const int gapStart = label->x() + fm.horizontalAdvance(QStringLiteral("ab cd "));
    auto *filler = new QWidget(form.client());
    // Starts 4 pixels into the wide part of the gap and is 20 wide. Moving or growing it by 20
    // brings it up to the words after the gap.
    filler->setGeometry(gapStart + 4, 10, 20, 16);
    label->keepClearOf(filler);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The width with the filler in its first place, for comparison with the width after the
    // change.
    const int before = label->width();

    // Shrinking and showing are undone changes: the filler is first grown or hidden and then put
    // back, so these rows pass through two changes.
    if (change == QLatin1String("moved"))
        filler->move(filler->x() + 20, filler->y());
    else if (change == QLatin1String("grown") || change == QLatin1String("shrunk"))
        filler->resize(filler->width() + 20, filler->height());
    if (change == QLatin1String("shrunk"))
        filler->resize(filler->width() - 20, filler->height());
    if (change == QLatin1String("hidden") || change == QLatin1String("shown"))
        filler->hide();
    if (change == QLatin1String("shown"))
        filler->show();

    // No events are processed between the change and this point, so the label must have followed
    // its filler at once.
    const QList<forms::Label::Piece> pieces = label->layOut();
    const forms::Label::Piece &last = pieces.last();
    const int end = last.x + fm.horizontalAdvance(last.text);
    QCOMPARE(label->width(), end);
    // The last visible column of the last word lies inside the label. The width alone could be
    // equal to the advance and still cut off a letter that leans over its end.
    QVERIFY(last.x + fm.tightBoundingRect(last.text).right() < label->width());
    if (change == QLatin1String("moved") || change == QLatin1String("grown"))
        QVERIFY2(label->width() > before,
                 qPrintable(QStringLiteral("%1, then %2").arg(before).arg(label->width())));
    // After the way back the width is the first one again; a label that only grew, or that counted
    // from its last layout, would end up wider.
    if (change == QLatin1String("shrunk") || change == QLatin1String("shown"))
        QCOMPARE(label->width(), before);
    // With the filler hidden nothing is in the way, and the label is as wide as its text alone.
    if (change == QLatin1String("hidden"))
        QCOMPARE(label->width(), fm.horizontalAdvance(label->text()));
}

// An auto-sized label takes the size of its text and font as Qt polishes it,
// which Qt does before the label is first shown or painted: the labels of a
// hidden window are measured as the window shows, is rendered or is
// prepared, and from then on as their text or font changes. One told not to
// size itself keeps the size it was given; a label whose sentence leaves a
// gap for another control measures itself at once.
void TestForms::labelsSizedAsPolished_data() {
    QTest::addColumn<int>("need");
    QTest::newRow("shown") << 0;
    QTest::newRow("rendered") << 1;
    QTest::newRow("prepared") << 2;
}

void TestForms::labelsSizedAsPolished() {
    QFETCH(int, need);
    Form form;
    form.setOuterSize(600, 300);
    QWidget *c = form.client();
    const QFont bold = forms::classicFont(QStringLiteral("MS Sans Serif"), 13, forms::Bold);
    const QFont large = forms::classicFont(QStringLiteral("Courier New"), 35, forms::Bold);
    // Computed apart from the label, from the text's width and the line height of the classic
    // face, so it can be held against the label in each way of being shown.
    const auto expected = [](const QString &text, const QFont &font) {
        const QFontMetrics fm(font);
        return QSize(fm.horizontalAdvance(text), forms::classicLineHeight(font));
    };
    auto *plain = new forms::Label(c, 10, 10, QStringLiteral("Сегмент 5"));
    auto *ownFont = new forms::Label(c, 10, 30, QStringLiteral("Основной:"), bold, Qt::red);
    auto *recaptioned = new forms::Label(c, 10, 50, QStringLiteral("раз"));
    // The text changes before the label has been measured. The size must be that of the second
    // text, with nothing left of the first.
    recaptioned->setCaption(QStringLiteral("два, и длиннее"));
    auto *refonted = new forms::Label(c, 10, 70, QStringLiteral("ТЕСТ"));
    refonted->setFont(large);
    auto *empty = new forms::Label(c, 10, 120, {}, bold, Qt::black);
    auto *fixed = new forms::Label(c, 10, 150, QStringLiteral("x"), large, Qt::black);
    // Sizing is switched off before the resize, so the label must keep 6 x 29 although its large
    // letter needs other dimensions.
    fixed->setAutoSize(false);
    fixed->resize(6, 29);
    // Deleted before anything has asked for its size. Showing, grabbing or preparing the window
    // afterwards must not come back to it.
    delete new forms::Label(c, 10, 180, QStringLiteral("gone before it is measured"));
    // A part the window shows later.
    auto *stage = new forms::Panel(c, 0, 200, 300, 60);
    auto *onStage = new forms::Label(stage, 10, 10, QStringLiteral("Сегмент 8"));
    // Hidden by itself, so it stays hidden when the form is shown or grabbed, and its label is not
    // polished with the rest.
    stage->hide();
    // Nothing measured before it is needed.
    QVERIFY(plain->size() != expected(QStringLiteral("Сегмент 5"), plain->font()));
    // The font was changed after construction, and even that must not have measured the label.
    // Measuring every label at once would be wasted work for windows not yet needed.
    QVERIFY(refonted->size() != expected(QStringLiteral("ТЕСТ"), large));

    // Three ways to bring about the polishing: showing the window, rendering it into a pixmap
    // while it is hidden, and preparing it. After each, the sizes below must be the same.
    if (need == 0)
        form.show();
    else if (need == 1)
        (void)form.grab();
    else
        form.prepare();
    QCOMPARE(plain->size(), expected(QStringLiteral("Сегмент 5"), plain->font()));
    QCOMPARE(ownFont->size(), expected(QStringLiteral("Основной:"), bold));
    QCOMPARE(recaptioned->size(), expected(QStringLiteral("два, и длиннее"), recaptioned->font()));
    QCOMPARE(refonted->size(), expected(QStringLiteral("ТЕСТ"), large));
    QCOMPARE(empty->size(), expected(QStringLiteral(" "), bold));
    QCOMPARE(fixed->size(), QSize(6, 29));
    // A hidden part's labels are measured as it shows, or with the window
    // prepared.
    if (need != 2) {
        // After showing or rendering, the label on the hidden panel is still unmeasured, and
        // showing the panel measures it. After prepare() it already has its size, though the panel
        // is hidden.
        QVERIFY(onStage->size() != expected(QStringLiteral("Сегмент 8"), onStage->font()));
        stage->show();
    }
    QCOMPARE(onStage->size(), expected(QStringLiteral("Сегмент 8"), onStage->font()));
    // The size taken must agree with what the label itself reports for its text. The fixed label
    // is left out, as it does not follow its text.
    for (forms::Label *label : {plain, ownFont, recaptioned, refonted, empty, onStage})
        QCOMPARE(label->size(), label->textSize());
    // Measured by itself from then on, a label made later too.
    plain->setCaption(QStringLiteral("Сегмент 7, длиннее"));
    // No events are handled in between, so a label that has been polished once takes its new size
    // within setCaption.
    QCOMPARE(plain->size(), expected(QStringLiteral("Сегмент 7, длиннее"), plain->font()));
    auto *later = new forms::Label(c, 10, 230, QStringLiteral("Сегмент 6"));
    // Added to a window that may already have been polished; it is measured on its own showing.
    // This holds for the hidden window too, where it is just marked as to be shown.
    later->show();
    QCOMPARE(later->size(), expected(QStringLiteral("Сегмент 6"), later->font()));
}

// Preparing a window does ahead what its first showing would do: it is
// polished and its pictures drawn, once; it stays hidden, and its native
// window is left to its first showing.
void TestForms::preparedAhead() {
    Form form;
    form.setOuterSize(300, 200);
    int draws = 0;
    QImage bitmap(20, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    auto *image = new forms::Image(form.client(), 10, 10, 20, 10);
    // A picture given as a function and not as an image. The counter inside shows when and how
    // often it is really drawn.
    image->setPicture(forms::Picture(std::function<QImage()>([&draws, bitmap] {
        ++draws;
        return bitmap;
    })));
    form.prepare();
    // Prepared means drawn: the first showing then has no pictures left to work on.
    QCOMPARE(draws, 1);
    QVERIFY(form.testAttribute(Qt::WA_WState_Polished));
    // Qt sets this attribute when a widget gets its native window. It must still be unset, so the
    // preparing has not reached the window system.
    QVERIFY(!form.testAttribute(Qt::WA_WState_Created));
    QVERIFY(form.isHidden());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(image->picture(), bitmap);
    // Showing the form and asking for the picture have used the stored image and not drawn it a
    // second time.
    QCOMPARE(draws, 1);
}

void TestForms::labelFollowsFont_data() {
    QTest::addColumn<bool>("throughParent");
    QTest::newRow("own font") << false;
    QTest::newRow("parent's font") << true;
}

void TestForms::labelFollowsFont() {
    QFETCH(bool, throughParent);
    Form form;
    form.setOuterSize(400, 300);
    auto *panel = new forms::Panel(form.client(), 0, 0, 300, 100);
    auto *label = new forms::Label(panel, 10, 10, QStringLiteral("Сегмент 5"));
    form.show();
    QCOMPARE(label->size(), label->textSize());
    const QFont larger = forms::classicFont(QStringLiteral("Arial"), 16, forms::Bold | forms::Italic);
    // A label without a font of its own takes over the font of its parent, so setting the panel's
    // font has to resize the label just as setting its own does.
    if (throughParent)
        panel->setFont(larger);
    else
        label->setFont(larger);
    const QFontMetrics fm(larger);
    QCOMPARE(label->size(),
             QSize(fm.horizontalAdvance(QStringLiteral("Сегмент 5")), forms::classicLineHeight(larger)));

    // A label of fixed size keeps it.
    auto *fixed = new forms::Label(panel, 10, 40, QStringLiteral("x"), false);
    // From here on neither the new font nor the longer caption may change the size, because the
    // label was made with sizing switched off.
    fixed->resize(50, 30);
    fixed->setFont(forms::classicFont(QStringLiteral("Arial"), 19));
    fixed->setCaption(QStringLiteral("a longer text"));
    QCOMPARE(fixed->size(), QSize(50, 30));
}

void TestForms::labelBackground_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("ownColour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("opaque") << false << QColor() << QColor(forms::colors::Yellow);
    QTest::newRow("own colour") << false << QColor(forms::colors::Lime) << QColor(forms::colors::Lime);
    // A transparent label shows the red shape under it and not the yellow of its panel. An opaque
    // one paints over the shape in its panel's colour or in its own.
    QTest::newRow("transparent") << true << QColor() << QColor(forms::colors::Red);
}

void TestForms::labelBackground() {
    QFETCH(bool, transparent);
    QFETCH(QColor, ownColour);
    QFETCH(QColor, expected);
    Form form;
    form.setOuterSize(400, 300);
    auto *panel = new forms::Panel(form.client(), 10, 10, 200, 100);
    // Without a bevel the panel is one even colour, so the grabbed pixels belong to the controls
    // placed on it or to the plain background.
    panel->setBevel(forms::Panel::BevelStyle::None);
    panel->setColor(forms::colors::Yellow);
    auto *beneath = new forms::Shape(panel, 20, 20, 100, 40);
    // Fill and outline are the same red, so it makes no difference which part of the shape lies
    // under the label.
    beneath->setFill(forms::colors::Red);
    beneath->setOutline(forms::colors::Red);
    // Spaces only, so that every pixel of the label is background.
    auto *label = new forms::Label(panel, 30, 25, QStringLiteral("        "));
    // An invalid colour stands for a label that has not been given one; the call is left out so
    // that the label takes the panel's.
    if (ownColour.isValid())
        label->setColor(ownColour);
    label->setTransparent(transparent);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QImage image = grabImage(panel);
    const QRect area = label->geometry();
    // Spaces have a width, but a label that had shrunk to almost nothing would let the loop below
    // pass without testing much.
    QVERIFY(area.width() > 10);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            QCOMPARE(image.pixel(x, y), rgb(expected));
    // The pixel just left of the label is red, which proves that the shape really lies around and
    // under it. Otherwise the opaque rows would pass on the bare panel.
    QCOMPARE(image.pixel(area.left() - 1, area.top()), rgb(forms::colors::Red));
}

void TestForms::labelClicked_data() {
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("clicks");
    QTest::newRow("click") << "click" << 1;
    // Releasing the button outside takes the click back, as with an ordinary button.
    QTest::newRow("press and drag off") << "drag off" << 0;
    QTest::newRow("right click") << "right" << 0;
}

void TestForms::labelClicked() {
    QFETCH(QString, gesture);
    QFETCH(int, clicks);
    Form form;
    form.setOuterSize(400, 300);
    auto *label = new forms::Label(form.client(), 20, 20, QStringLiteral("Нажмите здесь"));
    QSignalSpy spy(label, &forms::Label::clicked);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint inside = centreOf(label);
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(label, Qt::LeftButton, {}, inside);
    } else if (gesture == QLatin1String("right")) {
        QTest::mouseClick(label, Qt::RightButton, {}, inside);
    } else {
        // Beyond the lower right corner, but still in the label's coordinates: after the press the
        // label holds the mouse and gets the moves and the release out there too.
        const QPoint outside(label->width() + 30, label->height() + 30);
        QTest::mousePress(label, Qt::LeftButton, {}, inside);
        QTest::mouseMove(label, outside);
        QTest::mouseRelease(label, Qt::LeftButton, {}, outside);
    }
    QCOMPARE(spy.count(), clicks);
}

void TestForms::buttonCaptionColour() {
    Form form;
    form.setOuterSize(400, 300);
    auto *plain = new forms::Button(form.client(), 10, 10, 100, 30, QStringLiteral("ЖЖЖЖЖ"));
    // The same caption, size and font as the plain button, so that the colour is the only
    // difference between the two pictures.
    auto *coloured = new forms::Button(form.client(), 10, 50, 100, 30, QStringLiteral("ЖЖЖЖЖ"));
    forms::setTextColor(coloured, forms::colors::Red);
    coloured->setFont(forms::classicFont(QStringLiteral("MS Sans Serif"), 13, forms::Bold));
    plain->setFont(coloured->font());
    // The colour is set for all three groups, so the caption stays red when the window loses the
    // focus. How a disabled button is drawn is the matter of selfDisabledChildIsGreyed.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(coloured->palette().color(group, QPalette::ButtonText), forms::colors::Red);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Accepts pixels near pure red, because the edges of the letters are blended with the button's
    // face. The plain button must have none of them, so the limits do not catch other parts of a
    // button.
    const auto reddish = [](QRgb p) {
        return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
    };
    QVERIFY(countPixels(grabImage(coloured), reddish) > 20);
    QCOMPARE(countPixels(grabImage(plain), reddish), 0);
}

void TestForms::tooltip_data() {
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<bool>("panelEnabled");
    QTest::newRow("enabled") << true << true;
    QTest::newRow("disabled") << false << true;
    QTest::newRow("on a disabled panel") << true << false;
}

void TestForms::tooltip() {
    QFETCH(bool, buttonEnabled);
    QFETCH(bool, panelEnabled);
    Form form;
    form.setOuterSize(400, 300);
    auto *panel = new forms::Panel(form.client(), 10, 10, 200, 100);
    auto *button = new forms::Button(panel, 10, 10, 100, 30, QStringLiteral("Далее"));
    // The name of the row is part of the tip, so a tip still showing from an earlier row cannot
    // pass for this one.
    const QString tip = QStringLiteral("Подсказка: ") + QString::fromLatin1(QTest::currentDataTag());
    button->setToolTip(tip);
    button->setEnabled(buttonEnabled);
    // The last row disables the panel and not the button: the button is then disabled through its
    // parent, and its tip must appear all the same.
    panel->setEnabled(panelEnabled);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QPoint at = centreOf(button);
    // The event that Qt sends after the mouse has rested on a widget, made by hand so that the
    // test does not have to wait for it.
    QHelpEvent event(QEvent::ToolTip, at, button->mapToGlobal(at));
    QApplication::sendEvent(button, &event);
    QTRY_COMPARE(QToolTip::text(), tip);
}

void TestForms::keyClicksFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
    // The Enter key of the number pad is a key of its own in Qt and carries the keypad modifier;
    // it has to work like Return.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
    QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << 0;
}

void TestForms::keyClicksFocusedButton() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, clicks);
    Form form;
    form.setOuterSize(400, 300);
    auto *first = new forms::Button(form.client(), 10, 10, 75, 25, QStringLiteral("Первая"));
    auto *second = new forms::Button(form.client(), 10, 40, 75, 25, QStringLiteral("Вторая"));
    QSignalSpy firstClicks(first, &QPushButton::clicked);
    QSignalSpy secondClicks(second, &QPushButton::clicked);
    QVERIFY(showActive(form));
    // The second button gets the focus, so that a click which went to the first button regardless
    // of focus would show.
    second->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), second);
    // Goes to the window, which passes it to the focus widget, as a real key press does.
    QTest::keyClick(form.windowHandle(), Qt::Key(key), modifiers);
    QCOMPARE(secondClicks.count(), clicks);
    // No button is a default button that takes Enter from elsewhere.
    QCOMPARE(firstClicks.count(), 0);
}

// Controls lie in two layers: labels, images, shapes and bevels below, and buttons, edits, memos,
// panels, radio buttons and static texts above. Within a layer the later control is on top; across
// layers the layer decides, so a label made after a button still goes under it. The last rows
// check the same for controls added once the form is visible.
void TestForms::stacking_data() {
    QTest::addColumn<QString>("earlier");
    QTest::addColumn<QString>("later");
    QTest::addColumn<bool>("laterOnTop");
    QTest::addColumn<bool>("afterShowing");
    QTest::newRow("label, label") << "label"
                                  << "label" << true << false;
    QTest::newRow("button, label") << "button"
                                   << "label" << false << false;
    QTest::newRow("label, button") << "label"
                                   << "button" << true << false;
    QTest::newRow("button, button") << "button"
                                    << "button" << true << false;
    QTest::newRow("panel, image") << "panel"
                                  << "image" << false << false;
    QTest::newRow("edit, shape") << "edit"
                                 << "shape" << false << false;
    QTest::newRow("memo, bevel") << "memo"
                                 << "bevel" << false << false;
    QTest::newRow("radio, label") << "radio"
                                  << "label" << false << false;
    QTest::newRow("label, static text") << "label"
                                        << "static" << true << false;
    QTest::newRow("static text, label") << "static"
                                        << "label" << false << false;
    QTest::newRow("image, shape") << "image"
                                  << "shape" << true << false;
    QTest::newRow("button, label, shown") << "button"
                                          << "label" << false << true;
    QTest::newRow("label, label, shown") << "label"
                                         << "label" << true << true;
    QTest::newRow("label, button, shown") << "label"
                                          << "button" << true << true;
}

void TestForms::stacking() {
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    QFETCH(bool, laterOnTop);
    QFETCH(bool, afterShowing);
    Form form;
    form.setOuterSize(400, 300);
    QWidget *parent = form.client();
    // Something of each layer already there, as in a real window.
    new forms::Label(parent, 200, 200, QStringLiteral("before"));
    new forms::Button(parent, 200, 230, 50, 20, QStringLiteral("before"));
    // The first control covers x 10 to 89 and y 10 to 49, the second x 50 to 129 and y 30 to 69,
    // so they overlap around (60, 40), the point used below.
    QWidget *first = makeControl(earlier, parent, QRect(10, 10, 80, 40));
    if (afterShowing) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QWidget *second = makeControl(later, parent, QRect(50, 30, 80, 40));
    QVERIFY(first && second);
    // Needed for the rows in which the form is already visible, since a child added then starts
    // out hidden. In the other rows it changes nothing of note.
    second->show();
    QWidget *top = laterOnTop ? second : first;
    QWidget *bottom = laterOnTop ? first : second;
    // Qt paints the children of a widget in the order of this list, so the later one in the list
    // is the one on top.
    const QObjectList &order = parent->children();
    QVERIFY(order.indexOf(top) > order.indexOf(bottom));

    // Where both take the mouse, a press at the overlap goes to the top one.
    if (!first->testAttribute(Qt::WA_TransparentForMouseEvents) &&
        !second->testAttribute(Qt::WA_TransparentForMouseEvents)) {
        // Returns the deepest visible child at the point, which may be a part of the control, such
        // as the text area inside a memo. Belonging to the top control is therefore enough.
        QWidget *hit = parent->childAt(60, 40);
        QVERIFY(hit == top || top->isAncestorOf(hit));
    }
}

// Qt groups radio buttons by their parent, so the two panels hold two independent choices.
// Choosing on one panel must leave the other as it was.
void TestForms::radioButtonsGroupedByParent() {
    Form form;
    form.setOuterSize(400, 300);
    auto *left = new forms::Panel(form.client(), 0, 0, 140, 100);
    auto *right = new forms::Panel(form.client(), 150, 0, 140, 100);
    auto *a1 = new forms::RadioButton(left, 10, 10, 100, 17, QStringLiteral("A1"));
    auto *a2 = new forms::RadioButton(left, 10, 40, 100, 17, QStringLiteral("A2"));
    auto *b1 = new forms::RadioButton(right, 10, 10, 100, 17, QStringLiteral("B1"));
    auto *b2 = new forms::RadioButton(right, 10, 40, 100, 17, QStringLiteral("B2"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(a1, Qt::LeftButton, {}, QPoint(5, 8));
    QTest::mouseClick(b2, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(a1->isChecked() && b2->isChecked());
    QTest::mouseClick(a2, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(!a1->isChecked() && a2->isChecked());
    QVERIFY(b2->isChecked() && !b1->isChecked());
    // A choice made by the program clears the other button of the group just as a click does.
    b1->setChecked(true);
    QVERIFY(!b2->isChecked() && a2->isChecked());
}

void TestForms::radioButtonUnchecks() {
    Form form;
    form.setOuterSize(400, 300);
    auto *a = new forms::RadioButton(form.client(), 10, 10, 100, 17, QStringLiteral("A"));
    auto *b = new forms::RadioButton(form.client(), 10, 40, 100, 17, QStringLiteral("B"));
    a->setChecked(true);
    // Qt keeps one button of an exclusive group chosen and refuses to clear it, so the library has
    // uncheck() to reach the state in which none is chosen.
    a->uncheck();
    QVERIFY(!a->isChecked() && !b->isChecked());
    // Still exclusive afterwards.
    QVERIFY(a->autoExclusive());
    // With the group still exclusive, choosing b after a must clear a. If uncheck() had left the
    // exclusiveness off, both would now be chosen.
    a->setChecked(true);
    b->setChecked(true);
    QVERIFY(!a->isChecked() && b->isChecked());
    // The second call finds the button already cleared and must change nothing.
    b->uncheck();
    b->uncheck();
    QVERIFY(!a->isChecked() && !b->isChecked());
    // Qt's own setChecked(false) is left as Qt has it, whichever way it is
    // called: a chosen exclusive button stays chosen.
    b->setChecked(true);
    // Called through the base class, where setChecked is not virtual. A version of the method in
    // RadioButton would not be reached this way, so the behaviour must not depend on the pointer's
    // type.
    static_cast<QAbstractButton *>(b)->setChecked(false);
    QVERIFY(b->isChecked());
}

void TestForms::disabledPanelBlocksInput() {
    Form form;
    form.setOuterSize(400, 300);
    auto *before = new forms::Button(form.client(), 10, 10, 75, 25, QStringLiteral("До"));
    auto *panel = new forms::Panel(form.client(), 10, 40, 200, 80);
    auto *inside = new forms::Button(panel, 10, 10, 75, 25, QStringLiteral("Внутри"));
    auto *radio = new forms::RadioButton(panel, 10, 45, 100, 17, QStringLiteral("Вариант"));
    auto *after = new forms::Button(form.client(), 10, 130, 75, 25, QStringLiteral("После"));
    QSignalSpy clicks(inside, &QPushButton::clicked);
    QVERIFY(showActive(form));

    // Starts from the first button and lists where three Tab presses lead. Three are enough to go
    // through the panel when it is enabled and to come round again when it is not.
    const auto tabSequence = [&] {
        before->setFocus();
        QList<QWidget *> seen;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        return seen;
    };

    panel->setEnabled(false);
    QTest::mouseClick(inside, Qt::LeftButton, {}, centreOf(inside));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!radio->isChecked());
    // The panel's two controls are left out, so the focus goes to and fro between the two buttons
    // on the form.
    QCOMPARE(tabSequence(), (QList<QWidget *>{after, before, after}));

    panel->setEnabled(true);
    QTest::mouseClick(inside, Qt::LeftButton, {}, centreOf(inside));
    QCOMPARE(clicks.count(), 1);
    // Enabled again, the panel's controls take their old places in the order, between the buttons
    // before and after it.
    QCOMPARE(tabSequence(), (QList<QWidget *>{inside, radio, after}));
}

void TestForms::disabledPanelIsNotGreyed() {
    Form form;
    form.setOuterSize(400, 300);
    form.setColor(forms::colors::Silver);
    // The panel holds controls of several kinds with colours of their own, so that one comparison
    // of pictures covers how each is drawn while the panel is disabled.
    auto *panel = new forms::Panel(form.client(), 10, 10, 260, 150);
    panel->setColor(forms::colors::Teal);
    panel->setCaption(QStringLiteral("Панель"));
    auto *label = new forms::Label(panel, 10, 10, QStringLiteral("Метка"));
    forms::setFontAndColor(label, forms::classicFont(QStringLiteral("MS Sans Serif"), 13),
                           forms::colors::Yellow);
    auto *button = new forms::Button(panel, 10, 35, 90, 25, QStringLiteral("Кнопка"));
    forms::setTextColor(button, forms::colors::Navy);
    auto *radio = new forms::RadioButton(panel, 10, 70, 100, 17, QStringLiteral("Вариант"));
    // A chosen mark is compared too, since its drawing could turn grey separately from the
    // caption.
    radio->setChecked(true);
    auto *edit = new forms::Edit(panel, 120, 10, 120, 21);
    edit->setText(QStringLiteral("1011"));
    auto *memo = new forms::Memo(panel, 120, 40, 120, 60);
    memo->addLine(QStringLiteral("строка"));
    auto *shape = new forms::Shape(panel, 10, 100, 60, 30);
    shape->setFill(forms::colors::Maroon);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QImage enabled = grabImage(panel);
    panel->setEnabled(false);
    const QImage disabled = grabImage(panel);
    // The pictures must agree to the last pixel: disabling the panel blocks input but must not be
    // seen.
    QCOMPARE(disabled, enabled);
    panel->setEnabled(true);
    QCOMPARE(grabImage(panel), enabled);
}

void TestForms::selfDisabledChildIsGreyed_data() {
    // The state of the panel when its children are disabled. The second column says whether it was
    // disabled at some time before, so that the last row tests a panel that has gone to and fro.
    QTest::addColumn<bool>("panelDisabled");
    QTest::addColumn<bool>("panelWasDisabled");
    QTest::newRow("panel enabled") << false << false;
    QTest::newRow("panel disabled") << true << true;
    QTest::newRow("panel enabled again") << false << true;
}

void TestForms::selfDisabledChildIsGreyed() {
    QFETCH(bool, panelDisabled);
    QFETCH(bool, panelWasDisabled);
    Form form;
    form.setOuterSize(400, 300);
    auto *panel = new forms::Panel(form.client(), 10, 10, 200, 100);
    // Coloured captions, as the main window's buttons have: disabled, they
    // are grey all the same.
    const QFont font = forms::classicFont(QStringLiteral("MS Sans Serif"), 13, forms::Bold);
    auto *button = new forms::Button(panel, 10, 10, 90, 25, QStringLiteral("Теория"));
    forms::setFontAndColor(button, font, forms::colors::Red);
    auto *label = new forms::Label(panel, 10, 50, QStringLiteral("Метка"));
    forms::setFontAndColor(label, font, forms::colors::Red);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage buttonEnabled = grabImage(button);
    const QImage labelEnabled = grabImage(label);
    // The limits are wide enough for the blended edges of the letters. The counts before and after
    // use the same ones, so a count of 0 means that the red is gone.
    const auto red = [](QRgb p) {
        return qRed(p) > 160 && qGreen(p) < 100 && qBlue(p) < 100;
    };
    // Makes sure that there is red to lose; without it, the counts of 0 further down would hold
    // even if nothing had been drawn.
    QVERIFY(countPixels(buttonEnabled, red) > 10);
    QVERIFY(countPixels(labelEnabled, red) > 10);

    if (panelWasDisabled)
        panel->setEnabled(false);
    // The panel reaches its final state before the two children are disabled. On a disabled panel,
    // a child disabled by itself must be told from one that is disabled through the panel: the
    // first is grey, the second is not.
    panel->setEnabled(!panelDisabled);
    button->setEnabled(false);
    label->setEnabled(false);
    const QImage buttonDisabled = grabImage(button);
    const QImage labelDisabled = grabImage(label);
    QVERIFY(buttonDisabled != buttonEnabled);
    QCOMPARE(countPixels(buttonDisabled, red), 0);
    QCOMPARE(countPixels(labelDisabled, red), 0);
    // Text is still there, only grey.
    QVERIFY(labelDisabled != labelEnabled);
}

// A panel paints its caption itself, and a screen reader can learn it only through the accessible
// name. The name must be the current caption.
void TestForms::panelCaptionIsAccessible() {
    Form form;
    form.setOuterSize(400, 300);
    auto *panel = new forms::Panel(form.client(), 10, 10, 200, 100);
    panel->setCaption(QStringLiteral("Кодовая комбинация"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(panel);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Кодовая комбинация"));
    panel->setCaption(QStringLiteral("Ответ"));
    QCOMPARE(panel->caption(), QStringLiteral("Ответ"));
    // Asked through the same interface as before: it must read the caption when asked and not keep
    // the one it was made with.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Ответ"));
}

void TestForms::editHasNoLengthLimit() {
    Form form;
    form.setOuterSize(400, 300);
    auto *edit = new forms::Edit(form.client(), 10, 10, 200, 21);
    // Qt's own line edit stops at 32767 characters unless told otherwise, so 40000 shows that this
    // limit has been lifted.
    const QString text(40000, QLatin1Char('1'));
    edit->setText(text);
    QCOMPARE(edit->text(), text);
    QVERIFY(showActive(form));
    edit->setFocus();
    // Moves the cursor to the end without selecting anything, so that the typed characters are
    // added and do not replace the text.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral("01"));
    QCOMPARE(edit->text().size(), 40002);
    // The last 1 of the long text followed by the typed 0 and 1: the input went to the end.
    QVERIFY(edit->text().endsWith(QLatin1String("101")));
}

void TestForms::memoAddLine_data() {
    QTest::addColumn<QStringList>("lines");
    // An empty line at the start is easily lost, because an empty document already consists of one
    // empty paragraph. The memo has to know a line that was added from the one that is just there.
    QTest::newRow("empty first line") << QStringList{"", "x"};
    QTest::newRow("two empty first lines") << QStringList{"", "", "x"};
    QTest::newRow("only empty lines") << QStringList{"", ""};
    QTest::newRow("empty line between") << QStringList{"a", "", "b"};
    QTest::newRow("empty last line") << QStringList{"a", ""};
    QTest::newRow("one line") << QStringList{"Memo1"};
    QTest::newRow("spaces kept") << QStringList{"  a  b  ", " "};
}

void TestForms::memoAddLine() {
    QFETCH(QStringList, lines);
    Form form;
    form.setOuterSize(400, 300);
    auto *memo = new forms::Memo(form.client(), 10, 10, 193, 225);
    // Fills the memo and clears it first, so that the lines are added to a used and emptied memo
    // and nothing of the old text may return.
    memo->addLine(QStringLiteral("old"));
    memo->clearLines();
    // No lines at all, although Qt's document keeps one empty paragraph even now.
    QCOMPARE(memo->lineCount(), 0);
    QCOMPARE(memo->lines(), QStringList());
    for (const QString &line : lines)
        memo->addLine(line);
    QCOMPARE(memo->lines(), lines);
    QCOMPARE(memo->lineCount(), lines.size());
    // Each line is one paragraph of the document; all rows add at least one line, so the paragraph
    // of an empty memo does not disturb the count.
    QCOMPARE(memo->document()->blockCount(), lines.size());
}

void TestForms::memoSetLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QStringList abc{"a", "", "b c"};
    QTest::newRow("LF") << "a\n\nb c" << abc;
    QTest::newRow("CR LF") << "a\r\n\r\nb c" << abc;
    QTest::newRow("CR") << "a\r\rb c" << abc;
    // CR LF is one line end and the CR after it is another, which leaves an empty line between a
    // and b c.
    QTest::newRow("mixed") << "a\r\n\rb c" << abc;
    // A line end closes its line and does not open a new one, so the text has three lines with or
    // without it.
    QTest::newRow("final LF") << "a\n\nb c\n" << abc;
    QTest::newRow("final CR LF") << "a\r\n\r\nb c\r\n" << abc;
    QTest::newRow("final CR") << "a\r\rb c\r" << abc;
    // The first line end closes a, the second closes an empty line. That line counts, unlike the
    // nothing after the last line end.
    QTest::newRow("final empty line") << "a\r\n\r\n" << QStringList{"a", ""};
    QTest::newRow("only a line end") << "\r\n" << QStringList{""};
    // An empty text has no lines, while a line end alone, in the row before, makes one empty line.
    QTest::newRow("empty") << "" << QStringList();
    // Qt's text document draws these as line breaks: they end lines too.
    QTest::newRow("line separator") << QStringLiteral(u"a\u2028\u2028b c\u2028") << abc;
    QTest::newRow("paragraph separator") << QStringLiteral(u"a\u2029\u2029b c\u2029") << abc;
    QTest::newRow("frame marks") << QStringLiteral(u"a\uFDD0\uFDD1b c\uFDD1") << abc;
    QTest::newRow("only a paragraph separator") << QStringLiteral(u"\u2029") << QStringList{""};
    // And nothing else does: these stay in their line.
    QTest::newRow("other characters")
        << QStringLiteral(u"\0\v\f\u0085\u00A0\uFFFC\uFDD2\r\n\0")
        << QStringList{QStringLiteral(u"\0\v\f\u0085\u00A0\uFFFC\uFDD2"), QStringLiteral(u"\0")};
}

void TestForms::memoSetLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Form form;
    form.setOuterSize(400, 300);
    auto *memo = new forms::Memo(form.client(), 10, 10, 193, 225);
    // A line that setLines must replace and not extend.
    memo->addLine(QStringLiteral("Memo1"));
    memo->setLines(text);
    QCOMPARE(memo->lines(), lines);
    QCOMPARE(memo->lineCount(), lines.size());
    // Lines added afterwards follow the loaded ones.
    memo->addLine(QStringLiteral("z"));
    QCOMPARE(memo->lines(), lines + QStringList{"z"});
}

void TestForms::memoIsReadOnlyButSelectable() {
    Form form;
    form.setOuterSize(400, 300);
    auto *memo = new forms::Memo(form.client(), 10, 10, 193, 100);
    memo->setLines(QStringLiteral("первая строка\nвторая"));
    const QString text = memo->toPlainText();
    QVERIFY(showActive(form));
    memo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), memo);
    // Typing, both deleting keys and Return: each would change the text in its own way if the memo
    // could be edited.
    QTest::keyClicks(memo, QStringLiteral("xyz"));
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), text);

    // Selecting by keyboard and by mouse.
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(memo->textCursor().selectedText(), QStringLiteral("первая строка"));
    // Puts the cursor back to the start, which also drops the selection made by keyboard. The
    // selection found after the mouse drag is then the mouse's own.
    memo->moveCursor(QTextCursor::Start);
    QWidget *viewport = memo->viewport();
    // The height of the first line's middle, taken from the cursor at the start of the text, so
    // the drag stays within that line.
    const int y = memo->cursorRect().center().y();
    // The text area scrolls inside the memo and is a widget of its own; mouse events for the text
    // go there.
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(2, y));
    QTest::mouseMove(viewport, QPoint(60, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(60, y));
    QVERIFY(memo->textCursor().hasSelection());
    QCOMPARE(memo->toPlainText(), text);
}

void TestForms::shapePainting_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("range of a segment") << QSize(41, 71);
    QTest::newRow("bar") << QSize(13, 70);
    // A shape of one row is all outline: its top edge is also its bottom edge, and no room is left
    // for the fill. The single column is the same on its side, and at two by two each pixel is an
    // edge.
    QTest::newRow("one row") << QSize(20, 1);
    QTest::newRow("one column") << QSize(1, 20);
    QTest::newRow("two by two") << QSize(2, 2);
    // With no height the rectangle contains no point, so the form's colour must show everywhere.
    QTest::newRow("height 0") << QSize(20, 0);
}

void TestForms::shapePainting() {
    QFETCH(QSize, size);
    Form form;
    form.setOuterSize(400, 300);
    form.setColor(forms::colors::Yellow);
    const QPoint at(30, 20);
    auto *shape = new forms::Shape(form.client(), at.x(), at.y(), size.width(), size.height());
    shape->setFill(forms::colors::Teal);
    shape->setOutline(forms::colors::Navy);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QImage image = grabImage(form.client());
    const QRect bounds(at, size);
    // Starts two pixels before the shape and ends two after it, so that an outline drawn outside
    // the control's bounds is noticed as well.
    for (int y = at.y() - 2; y < at.y() + size.height() + 3; ++y) {
        for (int x = at.x() - 2; x < at.x() + size.width() + 3; ++x) {
            const QPoint p(x, y);
            QColor expected = forms::colors::Yellow;
            if (bounds.contains(p)) {
                // The outline is one pixel wide and lies inside the bounds: for the size 41 x 71
                // it takes the columns 0 and 40 and the rows 0 and 70.
                const bool edge =
                    x == bounds.left() || x == bounds.right() || y == bounds.top() || y == bounds.bottom();
                expected = edge ? forms::colors::Navy : forms::colors::Teal;
            }
            // Ends at the first wrong pixel and reports it relative to the shape, with both
            // colours, which says more than a mere comparison of values.
            if (image.pixel(p) != rgb(expected))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of the shape is %3, not %4")
                                     .arg(x - at.x())
                                     .arg(y - at.y())
                                     .arg(image.pixelColor(p).name(), expected.name())));
        }
    }
}

void TestForms::shapeDottedOutline() {
    Form form;
    form.setOuterSize(400, 300);
    form.setColor(forms::colors::Yellow);
    auto *shape = new forms::Shape(form.client(), 88, 40, 41, 71);
    shape->setFill(forms::colors::Teal);
    shape->setOutline(forms::colors::Navy, Qt::DotLine);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = grabImage(shape);

    // Along each edge the outline colour alternates with the fill in short
    // runs; nothing else shows there.
    const auto checkEdge = [&](QPoint from, QPoint step, int length) {
        // Walks along an edge and counts the pixels in the outline's colour and the longest run of
        // one colour.
        int outline = 0;
        int run = 0;
        int longestRun = 0;
        QRgb previous = 0;
        for (int i = 0; i < length; ++i) {
            const QRgb p = image.pixel(from + step * i);
            // Another colour would mean blended dots or a gap through which the form behind is
            // seen.
            if (p != rgb(forms::colors::Navy) && p != rgb(forms::colors::Teal))
                return false;
            outline += p == rgb(forms::colors::Navy);
            // The initial value of previous is 0, fully transparent, which no opaque pixel equals,
            // so the first pixel starts a run of 1.
            run = p == previous ? run + 1 : 1;
            longestRun = qMax(longestRun, run);
            previous = p;
        }
        // Does not fix the exact pattern of the dots. On an edge of 41 pixels, 8 to 32 must be
        // outline, on one of 71 between 14 and 56, and three of one colour in a row are the most
        // allowed, which rules out a solid line and long dashes.
        return outline >= length / 5 && outline <= length * 4 / 5 && longestRun <= 3;
    };
    // The top edge, then the bottom at row 70, the left and the right at column 40. A corner
    // belongs to two edges and is looked at twice.
    QVERIFY(checkEdge(QPoint(0, 0), QPoint(1, 0), 41));
    QVERIFY(checkEdge(QPoint(0, 70), QPoint(1, 0), 41));
    QVERIFY(checkEdge(QPoint(0, 0), QPoint(0, 1), 71));
    QVERIFY(checkEdge(QPoint(40, 0), QPoint(0, 1), 71));
    QCOMPARE(image.pixel(20, 35), rgb(forms::colors::Teal));
}

void TestForms::imagePainting_data() {
    QTest::addColumn<QSize>("control");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<bool>("toCome");
    for (const bool toCome : {false, true}) {
        const char *handed = toCome ? "to come" : "in hand";
        QTest::addRow("top-left, smaller, %s", handed)
            << QSize(60, 40) << QSize(25, 15) << false << QPoint(0, 0) << toCome;
        QTest::addRow("top-left, larger, %s", handed)
            << QSize(30, 20) << QSize(50, 45) << false << QPoint(0, 0) << toCome;
        // The origin is half the difference: (60 - 25) / 2 is 17 and (40 - 15) / 2 is 12, both
        // rounded towards zero.
        QTest::addRow("centred, smaller, %s", handed)
            << QSize(60, 40) << QSize(25, 15) << true << QPoint(17, 12) << toCome;
        // For a picture larger than its control the origin is negative: (30 - 41) / 2 gives -5 and
        // (20 - 45) / 2 gives -12. Rounding is towards zero here as well, not down to -6 and -13.
        QTest::addRow("centred, larger, %s", handed)
            << QSize(30, 20) << QSize(41, 45) << true << QPoint(-5, -12) << toCome;
    }
}

void TestForms::imagePainting() {
    QFETCH(QSize, control);
    QFETCH(QSize, picture);
    QFETCH(bool, centred);
    QFETCH(QPoint, origin);
    QFETCH(bool, toCome);
    QImage bitmap(picture, QImage::Format_RGB32);
    // The colour depends on both coordinates, so each pixel is unique and a picture shifted by one
    // is found. The largest picture reaches 49 * 5 = 245, still within a byte.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            bitmap.setPixel(x, y, qRgb(x * 5, y * 5, 200));

    Form form;
    form.setOuterSize(400, 300);
    form.setColor(forms::colors::Yellow);
    const QPoint at(20, 30);
    auto *image = new forms::Image(form.client(), at.x(), at.y(), control.width(), control.height());
    // A picture to come is drawn once, when it is first needed (placed or
    // painted), for the control and every copy of it.
    int fetches = 0;
    const auto fetch = [&fetches, bitmap] {
        ++fetches;
        return bitmap;
    };
    // The same picture given in two ways, as a finished image or as the function that makes it.
    // Everything after this must come out alike for both.
    const forms::Picture handed =
        toCome ? forms::Picture(std::function<QImage()>(fetch)) : forms::Picture(bitmap);
    image->setPicture(handed);
    image->setCentred(centred);
    // Setting the picture and centring it must not draw it yet, although the centred place depends
    // on its size.
    QCOMPARE(fetches, 0);
    QCOMPARE(image->pictureOrigin(), origin);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(image->picture(), bitmap);
    // This copy stayed with the test while the control got its own. Both return the same image,
    // and the count below shows that they share one drawing.
    QCOMPARE(handed.image(), bitmap);
    QCOMPARE(fetches, toCome ? 1 : 0);

    const QImage shown = grabImage(form.client());
    const QRect bounds(at, control);
    for (int y = at.y() - 3; y < at.y() + control.height() + 3; ++y) {
        for (int x = at.x() - 3; x < at.x() + control.width() + 3; ++x) {
            // Turns a place on the form into one in the picture. With an origin of (-5, -12), the
            // control's first pixel shows the picture's pixel (5, 12).
            const QPoint inPicture = QPoint(x, y) - at - origin;
            // The picture shows where control and picture overlap. Outside the control it is cut
            // off, and where the picture does not reach, the form's colour shows through the
            // control.
            const bool covered = bounds.contains(x, y) && bitmap.rect().contains(inPicture);
            const QRgb expected = covered ? bitmap.pixel(inPicture) : rgb(forms::colors::Yellow);
            if (shown.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of the control is wrong")
                                     .arg(x - at.x())
                                     .arg(y - at.y())));
        }
    }
}

// --- Timer, drag, accessibility ---------------------------------------------------

void TestForms::timerFire() {
    Form form;
    form.setOuterSize(400, 300);
    // The last argument leaves the timer stopped, so the ticks counted below can come from fire()
    // alone.
    forms::Timer timer(&form, 1000, false);
    QCOMPARE(timer.timerType(), Qt::PreciseTimer);
    QVERIFY(!timer.isEnabled());
    int ticks = 0;
    QObject::connect(&timer, &forms::Timer::ticked, [&] { ++ticks; });
    QSignalSpy ticked(&timer, &forms::Timer::ticked);
    // Ticks at once, without an event loop and without the timer being enabled, which lets a test
    // step through timed actions.
    timer.fire();
    timer.fire();
    // Counted in two ways: the lambda has already run when fire() returns, and the signal was
    // emitted once for each call.
    QCOMPARE(ticks, 2);
    QCOMPARE(ticked.count(), 2);

    timer.setInterval(250);
    QCOMPARE(timer.interval(), 250);
    timer.setEnabled(true);
    QVERIFY(timer.isEnabled());
    timer.setEnabled(false);
    QVERIFY(!timer.isEnabled());
    // Starting and stopping gives no tick by itself. No event loop has run since, so the interval
    // could not have passed unnoticed either.
    QCOMPARE(ticks, 2);
}

void TestForms::timerTicksWhileHiddenAndDuringModal() {
    Form owner;
    // Belongs to a form that is never shown and starts enabled when nothing else is said.
    forms::Timer timer(&owner, 20);
    QVERIFY(timer.isEnabled());
    int ticks = 0;
    QObject::connect(&timer, &forms::Timer::ticked, [&] { ++ticks; });

    // Its own form never shown.
    QTRY_VERIFY(ticks >= 3);

    Form modal;
    modal.setOuterSize(200, 100);
    int atStart = 0;
    // Notes the count when the modal form starts, so that the ticks before it do not count. The
    // form closes itself after 150 ms.
    modal.onActivate = [&] {
        atStart = ticks;
        QTimer::singleShot(150, &modal, [&] { modal.close(); });
    };
    const Watchdog dog;
    modal.showModal();
    QVERIFY(!dog.fired());
    // In 150 ms an interval of 20 ms has room for seven ticks. Three are asked for, which leaves a
    // slow machine some time and still proves that the timer goes on during the modal loop.
    QVERIFY2(ticks - atStart >= 3, qPrintable(QString::number(ticks - atStart)));
}

void TestForms::autoDrag_data() {
    // A press on an enabled control belongs to that control and starts no drag, also for a picture
    // or a label, which do nothing with it. On a disabled panel its controls take no input, so the
    // press counts as one on the panel and drags it.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("panelEnabled");
    QTest::addColumn<bool>("drags");
    QTest::addColumn<int>("clicks");
    QTest::newRow("panel's background") << "panel" << true << true << 0;
    QTest::newRow("button on the panel") << "button" << true << false << 1;
    QTest::newRow("picture on the panel") << "picture" << true << false << 0;
    QTest::newRow("disabled panel's button") << "button" << false << true << 0;
    QTest::newRow("disabled panel's picture") << "picture" << false << true << 0;
    QTest::newRow("form's background") << "form" << true << true << 0;
    QTest::newRow("label on the form") << "label" << true << false << 0;
}

void TestForms::autoDrag() {
    QFETCH(QString, target);
    QFETCH(bool, panelEnabled);
    QFETCH(bool, drags);
    QFETCH(int, clicks);
    Form form;
    form.setOuterSize(400, 300);
    auto *label = new forms::Label(form.client(), 250, 20, QStringLiteral("Схема"));
    auto *panel = new forms::Panel(form.client(), 20, 20, 200, 200);
    auto *picture = new forms::Image(panel, 0, 100, 200, 100);
    picture->setPicture(QImage(200, 100, QImage::Format_RGB32));
    auto *button = new forms::Button(panel, 10, 10, 75, 25, QStringLiteral("Сброс"));
    // Form and panel can both be dragged, so a press that passed wrongly through a control would
    // show as a drag of one or the other.
    forms::setAutoDrag(&form);
    forms::setAutoDrag(panel);
    panel->setEnabled(panelEnabled);
    QSignalSpy clicked(button, &QPushButton::clicked);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QWidget *widget = nullptr;
    QPoint at;
    if (target == QLatin1String("panel")) {
        widget = panel;
        // A free place on the panel: the button ends at x = 84 and y = 34, and the picture starts
        // at y = 100.
        at = QPoint(150, 50);
    } else if (target == QLatin1String("button")) {
        widget = button;
        at = centreOf(button);
    } else if (target == QLatin1String("picture")) {
        widget = picture;
        at = centreOf(picture);
    } else if (target == QLatin1String("label")) {
        widget = label;
        at = centreOf(label);
    } else {
        widget = form.client();
        // Outside the panel, which ends at 219 both ways, and well below the label.
        at = QPoint(300, 250);
    }
    // A cursor left from before would make the checks after the press worthless.
    QVERIFY(!QApplication::overrideCursor());
    // The drag starts with the press and needs no movement. It shows in the override cursor for
    // the whole application, which is the forbidden sign.
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    if (drags) {
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    } else {
        QVERIFY(!QApplication::overrideCursor());
    }
    QTest::mouseMove(widget, at + QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    // Releasing the button ends the drag and takes the cursor away again; in the rows without a
    // drag there is still none.
    QVERIFY(!QApplication::overrideCursor());
    // The click gets through for the enabled button alone. A press that starts a drag must not
    // also count as a click on the disabled one.
    QCOMPARE(clicked.count(), clicks);
}

void TestForms::accessibleLabel() {
    Form form;
    form.setOuterSize(400, 300);
    auto *label = new forms::Label(form.client(), 10, 10, QStringLiteral("  Отсчёт  АИМ "));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface);
    // The spaces only place the words: a reader hears the words.
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Отсчёт АИМ"));
    // The interface was fetched before this change and has to give the new text.
    label->setCaption(QStringLiteral("1984"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("1984"));
}

void TestForms::joinedText_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines") << QStringList{"Сейчас происходит", "прием"} << "Сейчас происходит прием";
    // A hyphen directly after a letter, with a small letter to follow, is a word broken at the end
    // of a line: the hyphen goes and the halves are joined without a space.
    QTest::newRow("a word broken by a hyphen")
        << QStringList{"прием кодовой ком-", "бинации."} << "прием кодовой комбинации.";
    // A space before the stroke makes it a dash, which stays, and the next piece follows after a
    // space.
    QTest::newRow("a dash between words")
        << QStringList{"имеет 2 входа -", "инвертирующий"} << "имеет 2 входа - инвертирующий";
    // The next piece starts with a capital, so this is not the second half of a broken word: the
    // hyphen stays.
    QTest::newRow("a hyphen before a capital") << QStringList{"ФЭС-", "Два"} << "ФЭС- Два";
    QTest::newRow("spaces that place words")
        << QStringList{"   Кодовая  комбинация ", "", "  не введена."} << "Кодовая комбинация не введена.";
    // Capitals set apart by single spaces are one word, with the exclamation mark as its end. A
    // reader would otherwise spell it out letter by letter.
    QTest::newRow("a word spread out")
        << QStringList{"В Н И М А Н И Е!", "На выходе"} << "ВНИМАНИЕ! На выходе";
    // Small letters standing alone are words of their own in Russian, so they keep their spaces.
    QTest::newRow("single letters that are words") << QStringList{"а в с", "и я"} << "а в с и я";
    // Three letters are the fewest spread out; two capitals are two words.
    QTest::newRow("three letters spread out") << QStringList{"Н Е Т"} << "НЕТ";
    QTest::newRow("two capitals") << QStringList{"входы А Б"} << "входы А Б";
    QTest::newRow("nothing") << QStringList{} << "";
}

void TestForms::joinedText() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, text);
    QCOMPARE(forms::joinedText(pieces), text);
}

void TestForms::accessibleButton() {
    Form form;
    form.setOuterSize(400, 300);
    auto *panel = new forms::Panel(form.client(), 0, 0, 200, 100);
    auto *button = new forms::Button(panel, 10, 10, 75, 25, QStringLiteral("Готово!"));
    // The state and the name are read through this one interface throughout, so each change to the
    // button has to be seen by it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::PushButton);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Готово!"));
    QVERIFY(!iface->state().disabled);
    button->setText(QStringLiteral("Далее"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Далее"));
    button->setEnabled(false);
    QVERIFY(iface->state().disabled);
    // Enabled again before the panel is disabled, so that the state reported at the end comes from
    // the panel and not from the button.
    button->setEnabled(true);
    // A button on a disabled panel takes no input, and says so.
    panel->setEnabled(false);
    QVERIFY(iface->state().disabled);
}

// The main() made here creates the application after the namespace-scope constants are
// initialised, which the setting of the two screens depends on.
QTEST_MAIN(TestForms)
#include "tst_forms.moc"
