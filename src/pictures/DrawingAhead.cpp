#include "pictures/DrawingAhead.h"

#include "pictures/ChartAxes.h"
#include "pictures/Diagram.h"
#include "pictures/Photo.h"
#include "pictures/QuantizationTable.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace pictures {

namespace {

// The instance the picture functions take from; only the GUI thread reads
// or changes it.
DrawingAhead *current = nullptr;

// Set while this thread draws a picture for an instance: the picture
// functions it calls then draw rather than take, even on the GUI thread.
thread_local bool drawingAhead = false;

bool onGuiThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Two workers: one for the long photograph, one for everything else, which
// together takes about as long. More would only cost memory.
constexpr int kMaxWorkers = 2;

} // namespace

struct DrawingAhead::Drawings {
    struct Item {
        Picture picture;
        IconKind icon;
        int iconSize;
        std::promise<QImage> promise;
        // Read and taken on the GUI thread only.
        std::future<QImage> result;
    };

    qreal ratio = 1.0;
    std::vector<Item> items;
    // The next item nobody has claimed; past the end once all are claimed.
    std::atomic<std::size_t> next{0};

    void add(Picture picture, IconKind icon = IconKind::GlobePhone, int iconSize = 0) {
        Item &item = items.emplace_back(Item{picture, icon, iconSize, {}, {}});
        item.result = item.promise.get_future();
    }

    QImage draw(const Item &item) const {
        switch (item.picture) {
        case Picture::TheoryPhoto:
            return theoryPhoto(ratio);
        case Picture::QuantizationTable:
            return quantizationTable(ratio);
        case Picture::DecoderDiagram:
            return decoderDiagram(ratio);
        case Picture::ChartAxes:
            return chartAxes(ratio);
        case Picture::Icon:
            return iconImage(item.icon, item.iconSize);
        }
        return {};
    }

    // Claims the next picture nobody has started and draws it; false once
    // every picture has been claimed.
    bool drawNext() {
        const std::size_t i = next.fetch_add(1);
        if (i >= items.size())
            return false;
        Item &item = items[i];
        drawingAhead = true;
        try {
            item.promise.set_value(draw(item));
        } catch (...) {
            item.promise.set_exception(std::current_exception());
        }
        drawingAhead = false;
        return true;
    }

    // The picture of item k, for the GUI thread. While the workers are busy
    // with pictures queued before it, the GUI thread draws the next ones
    // itself rather than wait idle; so it never waits for a worker that has
    // not started, and with no workers at all it simply draws in turn.
    QImage takeItem(std::size_t k) {
        Item &item = items[k];
        while (item.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            if (next.load() <= k)
                drawNext();
            else
                item.result.wait();
        }
        return item.result.get();
    }
};

DrawingAhead::DrawingAhead(qreal devicePixelRatio) : m_drawings(std::make_unique<Drawings>()) {
    Drawings &d = *m_drawings;
    d.ratio = devicePixelRatio;
    // In the order the windows are built, except that the photograph, by far
    // the longest to draw, goes first so that it is ready for its window.
    // Window icons are drawn at ratio 1: windowIcon() holds every size.
    const auto addIcon = [&d](IconKind kind) {
        for (const int size : WindowIconSizes)
            d.add(Picture::Icon, kind, size);
    };
    d.add(Picture::TheoryPhoto);
    addIcon(IconKind::GlobePhone);
    addIcon(IconKind::Telephone);
    d.add(Picture::QuantizationTable);
    d.add(Picture::ChartAxes);
    addIcon(IconKind::QuestionMark);
    d.add(Picture::DecoderDiagram);
    addIcon(IconKind::CircuitBoard);

    // The workers load fonts through the font database and the platform
    // objects behind it, which are made on first use; have the GUI thread
    // make them first (already done once the application font has been used).
    QFontMetrics(QGuiApplication::font()).height();

    m_previous = current;
    current = this;

    // On a single processor the GUI thread draws each picture when it needs
    // it, as it would without this.
    const int workers = std::min(kMaxWorkers, QThread::idealThreadCount() - 1);
    m_workers.reserve(static_cast<std::size_t>(std::max(workers, 0)));
    for (int i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([drawings = m_drawings.get()] {
                while (drawings->drawNext()) {
                }
            });
        } catch (const std::system_error &) {
            // No thread to be had: the GUI thread draws what is left.
            break;
        }
    }
}

void DrawingAhead::waitUntilDrawn() {
    if (m_workers.empty()) {
        while (m_drawings->drawNext()) {
        }
        return;
    }
    for (Drawings::Item &item : m_drawings->items)
        if (item.result.valid())
            item.result.wait();
}

DrawingAhead::~DrawingAhead() {
    current = m_previous;
    // Nothing more is started; the workers finish the picture in hand.
    m_drawings->next.store(m_drawings->items.size());
    for (std::thread &worker : m_workers)
        worker.join();
}

QImage DrawingAhead::take(Picture picture, qreal devicePixelRatio, IconKind icon, int iconSize) {
    // A worker tests only its own flag: the instance is the GUI thread's.
    if (drawingAhead || !onGuiThread() || !current)
        return {};
    Drawings &d = *current->m_drawings;
    // Icon images are drawn at ratio 1 only.
    if (devicePixelRatio != (picture == Picture::Icon ? 1.0 : d.ratio))
        return {};
    for (std::size_t k = 0; k < d.items.size(); ++k) {
        const Drawings::Item &item = d.items[k];
        if (item.picture == picture && item.result.valid() &&
            (picture != Picture::Icon || (item.icon == icon && item.iconSize == iconSize)))
            return d.takeItem(k);
    }
    return {};
}

} // namespace pictures
