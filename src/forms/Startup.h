#pragma once

#include <QFont>
#include <QFuture>
#include <QList>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

#include <type_traits>
#include <utility>

namespace forms {

// The making of a program's windows at start-up, which the program owns
// while it runs and hands to every window it makes: the order the windows
// and their creation handlers come in, and the work done for them ahead, on
// worker threads, while the GUI thread makes them (their pictures drawn,
// the text of their labels measured).
//
// Work done ahead is a QFuture: asked for its result on the GUI thread
// before a worker has started it, Qt runs it there and then (QFuture's
// wait takes it out of the pool's queue), so nothing waits for a worker
// that has not begun, and what is never asked for never holds anyone up.
//
// The workers are a pool of their own, not Qt's global one: Qt splits a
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

    // What is wanted before the main window shows goes before what can wait.
    enum class Urgency { CanWait, BeforeShowing };

    // Runs `work` on a worker, in the order asked, the urgent first.
    template <class Work> auto ahead(Work work, Urgency urgency = Urgency::CanWait) {
        using Result = std::invoke_result_t<Work>;
        QFuture<Result> future = QtConcurrent::task(std::move(work))
                                     .onThreadPool(m_pool)
                                     .withPriority(urgency == Urgency::BeforeShowing ? 1 : 0)
                                     .spawn();
        m_work.append(QFuture<void>(future));
        return future;
    }

    // The size of a label showing `text` in `font`, measured ahead. Until
    // measureLabelsAhead() is called, and after labelsMeasured(), windows
    // measure their labels themselves.
    QFuture<QSize> measureLabel(const QString &text, const QFont &font);
    // The labels of windows made from now on are measured ahead, until
    // labelsMeasured().
    void measureLabelsAhead() { m_measuringLabels = true; }
    void labelsMeasured() { m_measuringLabels = false; }
    bool measuresLabels() const { return m_measuringLabels; }

    // The next place in the start-up sequence: a window as it is made and
    // its creation handler as it runs each take one, 0 the first.
    int nextInSequence() { return m_sequence++; }

private:
    QThreadPool m_pool;
    // Everything handed to the pool, so that what is left can be dropped.
    QList<QFuture<void>> m_work;
    bool m_measuringLabels = false;
    int m_sequence = 0;
};

} // namespace forms
