#include "forms/MeasuringAhead.h"

#include "forms/Controls.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace forms {

namespace {

MeasuringAhead *currentOne = nullptr;

} // namespace

struct MeasuringAhead::Queue {
    struct Job {
        std::size_t index;
        QString text;
        QFont font;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    std::vector<QSize> sizes;
    std::size_t measured = 0;
    bool closing = false;
    // Told when the last job is measured once closing is set.
    std::condition_variable drained;

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return closing || !jobs.empty(); });
            if (jobs.empty())
                return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            const QSize size = Label::measure(job.text, job.font);
            const std::size_t index = job.index;
            // The font's engines are this thread's: let it go here.
            job = {};
            lock.lock();
            sizes[index] = size;
            if (++measured == sizes.size() && closing)
                drained.notify_one();
        }
    }
};

MeasuringAhead::MeasuringAhead() : m_queue(std::make_unique<Queue>()) {
    Q_ASSERT(currentOne == nullptr);
    currentOne = this;
    m_worker = std::thread([queue = m_queue.get()] { queue->work(); });
}

MeasuringAhead::~MeasuringAhead() {
    finish();
    if (m_worker.joinable())
        m_worker.join();
}

MeasuringAhead *MeasuringAhead::current() {
    return currentOne;
}

quint64 MeasuringAhead::measure(Label *label) {
    const QString text = label->text();
    const QFont font = label->font();
    // A font shares its engines with its copies, and the thread that
    // measures with it keeps them: the worker gets a copy of its own, made
    // here, with the same description. A setter parts a copy from the
    // font it was copied from only when it changes something, so one
    // setting is changed and set back.
    QFont own(font);
    own.setKerning(!font.kerning());
    own.setKerning(font.kerning());
    Q_ASSERT(own == font && !own.isCopyOf(font));
    const std::size_t index = m_requests.size();
    m_requests.push_back({label, text, font});
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->sizes.emplace_back();
        m_queue->jobs.push_back({index, text, own});
    }
    m_queue->changed.notify_one();
    return index + 1;
}

void MeasuringAhead::finish() {
    if (currentOne != this)
        return;
    currentOne = nullptr;
    // Waits for the last measurement only, not for the worker to end: its
    // font engines and caches go as it ends, at the same time as the
    // windows are shown, and the destructor joins it then.
    std::vector<QSize> sizes;
    {
        std::unique_lock lock(m_queue->mutex);
        m_queue->closing = true;
        m_queue->changed.notify_one();
        m_queue->drained.wait(lock, [this] { return m_queue->measured == m_queue->sizes.size(); });
        sizes = std::move(m_queue->sizes);
    }
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        const Request &r = m_requests[i];
        if (r.label)
            r.label->takeMeasured(i + 1, r.text, r.font, sizes[i]);
    }
    m_requests.clear();
}

} // namespace forms
