#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

#include <memory>
#include <utility>

class QWidget;

namespace forms {

// The making of a program's windows at start-up, which the program owns
// while it runs and hands to every window it makes: the order the windows
// and their creation handlers come in, the work done for them ahead, on
// worker threads, while the GUI thread makes them (the images of their
// icons) or once the main window is up (their pictures), and what is left
// until a window is needed (its labels' sizes, its first paint).
//
// Work done ahead is a QFuture: asked for its result on the GUI thread
// before a worker has started it, Qt runs it there and then (QFuture's
// wait takes it out of the pool's queue), so nothing waits for a worker
// that has not begun, and what is never asked for never holds anyone up.
//
// Each worker is a pool of one thread of its own, made as the start-up is
// made; where no thread can be made, the GUI thread does the work, each
// piece when it is asked for. The pools are not Qt's global one: Qt splits a
// large fill over the global pool, unless the painting thread is one of
// its threads, and the split decides how a gradient is stepped. Drawn on a
// thread of another pool, every picture is exactly what the GUI thread
// would draw.
//
// GUI thread only. It must go before the application object; the
// destructor drops the work nobody has started and waits for the work in
// hand.
class Startup {
public:
    Startup();
    ~Startup();
    Startup(const Startup &) = delete;
    Startup &operator=(const Startup &) = delete;

    // Work that the windows need as they are made starts at once; work that
    // only a window opened later needs waits until the main window has been
    // painted (mainWindowPainted()), so that it neither holds up nor adds to
    // the start-up.
    enum class Wanted { AsTheWindowsAreMade, OnceTheMainWindowIsUp };

    // Runs `work` on a worker, each kind in the order asked.
    template <class Work> auto ahead(Work work, Wanted wanted = Wanted::OnceTheMainWindowIsUp) {
        auto future = QtConcurrent::task(std::move(work)).onThreadPool(poolFor(wanted)).spawn();
        m_handedOut.append(QFuture<void>(future));
        return future;
    }

    // The auto-sized labels of windows made from now on, until
    // windowsMade(), leave their sizes until their window is needed
    // (Form::takeLabelSizes()): before it first shows, or as it is prepared
    // ahead once the main window is up. Measuring a text loads its font and
    // hints its glyphs on the GUI thread, the thread that paints them, and
    // the start-up measures only the labels of the window it shows. Before
    // this, and after windowsMade(), labels measure themselves at once.
    void deferLabelSizes() { m_deferringLabelSizes = true; }
    bool defersLabelSizes() const { return m_deferringLabelSizes; }
    // The windows are made: what they needed as they were made is done, and
    // the worker that did it ends.
    void windowsMade();

    // Starts the work that waits for the main window, once `window` has
    // painted its first frame and the events queued by then are handled.
    void startOnceShown(QWidget *window);
    // Starts it now.
    void mainWindowPainted();

    // The next place in the start-up sequence: a window as it is made and
    // its creation handler as it runs each take one, 0 the first.
    int nextInSequence() { return m_sequence++; }
    // Windows to prepare ahead, in this order: once the main window is up,
    // each one not shown by then, one at a time while the program is idle
    // and no other window is open, takes its labels' sizes and is painted
    // once off the screen, its hidden parts too, so that its first opening
    // finds its labels measured and the glyphs of its fonts ready, as the
    // main window's were when it first showed; its native window and the
    // interfaces assistive technology reads it through are made then too.
    void prepareAheadOnceUp(const QList<QWidget *> &windows);

private:
    class Worker;
    QThreadPool &poolFor(Wanted wanted);

    // One worker while the windows are made, for their icons. One once the
    // main window is up, for the pictures, held until then: while its
    // thread waits for the main window, its pool queues what it is given.
    std::unique_ptr<Worker> m_whileMaking;
    std::unique_ptr<Worker> m_onceUp;
    QSemaphore m_mainWindowUp;
    bool m_released = false;
    bool m_whileMakingWanted = true;
    void prepareOneAhead();
    static void prepareAhead(QWidget *window);
    QList<QPointer<QWidget>> m_toPrepare;
    // What the preparing ahead has asked to be called back, which goes with
    // the start-up.
    QObject m_preparing;
    // Everything handed out, so that what is left at the end can be dropped.
    QList<QFuture<void>> m_handedOut;
    bool m_deferringLabelSizes = false;
    int m_sequence = 0;
};

} // namespace forms
