#include "forms/Startup.h"

#include "forms/Controls.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>

namespace forms {

namespace {

// Four workers: one for the long photograph, one for the quantization
// table, which the third window shows, one for the labels and one for the
// icons and the rest. More would only cost memory.
constexpr int kMaxWorkers = 4;

} // namespace

Startup::Startup() {
    const int processors = QThread::idealThreadCount();
    m_pool.setMaxThreadCount(std::clamp(processors, 1, kMaxWorkers));
    // On a single processor the worker takes only the time the GUI thread
    // leaves (SCHED_IDLE on Linux): the windows are made as fast as without
    // it, and what the GUI thread needs before a worker has done it, it does
    // itself.
    if (processors <= 1)
        m_pool.setThreadPriority(QThread::IdlePriority);
    // The workers load fonts through the font database and the platform
    // objects behind it, which are made on first use; have the GUI thread
    // make them first (already done once the application font has been used).
    QFontMetrics(QGuiApplication::font()).height();
}

Startup::~Startup() {
    // Work nobody has asked for by now is not wanted: a cancelled task that
    // has not started ends without running.
    for (QFuture<void> &work : m_work)
        work.cancel();
    m_pool.waitForDone();
}

QFuture<QSize> Startup::measureLabel(const QString &text, const QFont &font) {
    // A font shares its engines with its copies, and the thread that
    // measures with it keeps them: the worker gets a copy of its own, made
    // here, with the same description. A setter parts a copy from the
    // font it was copied from only when it changes something, so one
    // setting is changed and set back.
    QFont own(font);
    own.setKerning(!font.kerning());
    own.setKerning(font.kerning());
    Q_ASSERT(own == font && !own.isCopyOf(font));
    return ahead(
        [text, own]() mutable {
            const QSize size = Label::measure(text, own);
            // The font's engines are this thread's: let them go here.
            own = QFont();
            return size;
        },
        Urgency::BeforeShowing);
}

} // namespace forms
