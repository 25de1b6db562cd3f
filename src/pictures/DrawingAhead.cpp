#include "pictures/DrawingAhead.h"

#include "pictures/ChartAxes.h"
#include "pictures/Diagram.h"
#include "pictures/Photo.h"
#include "pictures/QuantizationTable.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <future>
#include <system_error>

namespace pictures {

namespace {

// Three workers: one for the long photograph, one for the quantization
// table, which the third window shows, and one for the icons and the rest.
// With two, the table and the icons came one after the other and the
// windows waited for them; more would only cost memory.
constexpr int kMaxWorkers = 3;

} // namespace

struct DrawingAhead::Drawings {
    // A picture, or the images of a window icon.
    struct Drawn {
        QImage picture;
        WindowIconImages icon;
    };

    struct Item {
        Item(Picture what, IconKind kind) : picture(what), icon(kind), result(promise.get_future()) {}

        const Picture picture;
        const IconKind icon;
        // Set by whoever starts drawing the item, a worker or the caller.
        std::atomic<bool> claimed{false};
        std::promise<Drawn> promise;
        // Read and taken on the GUI thread only.
        std::future<Drawn> result;
        Drawn taken;
    };

    qreal ratio = 1.0;
    // A deque: an item, holding an atomic, never moves once added.
    std::deque<Item> items;
    // Set by the destructor: the workers start nothing more.
    std::atomic<bool> stopping{false};

    void add(Picture picture, IconKind icon = IconKind::GlobePhone) { items.emplace_back(picture, icon); }

    Drawn draw(const Item &item) const {
        switch (item.picture) {
        case Picture::TheoryPhoto:
            return {pictures::theoryPhoto(ratio), {}};
        case Picture::QuantizationTable:
            return {pictures::quantizationTable(ratio), {}};
        case Picture::DecoderDiagram:
            return {pictures::decoderDiagram(ratio), {}};
        case Picture::ChartAxes:
            return {pictures::chartAxes(ratio), {}};
        case Picture::Icon:
            return {{}, windowIconImages(item.icon)};
        }
        return {};
    }

    // Draws the item unless somebody else has started it; false if so.
    bool claimAndDraw(Item &item) const {
        if (item.claimed.exchange(true))
            return false;
        try {
            item.promise.set_value(draw(item));
        } catch (...) {
            item.promise.set_exception(std::current_exception());
        }
        return true;
    }

    // A worker's round: every item nobody has started, in order.
    void work() {
        for (Item &item : items) {
            if (stopping.load())
                return;
            claimAndDraw(item);
        }
    }

    // The picture of an item, for the GUI thread: drawn here if no worker
    // has started it, else waited for. Kept, so a second call gets it too.
    const Drawn &take(Item &item) {
        if (item.result.valid()) {
            claimAndDraw(item);
            item.taken = item.result.get();
        }
        return item.taken;
    }
};

DrawingAhead::DrawingAhead(qreal devicePixelRatio) : m_drawings(std::make_unique<Drawings>()) {
    Drawings &d = *m_drawings;
    d.ratio = devicePixelRatio;
    // In the order the windows are built, except that the photograph, by far
    // the longest to draw, goes first so that it is ready for its window,
    // and the quantization table next: the third window shows it. The first
    // window's icon is wanted at once, by the GUI thread, which draws it
    // itself unless the third worker has started it.
    d.add(Picture::TheoryPhoto);
    d.add(Picture::QuantizationTable);
    d.add(Picture::Icon, IconKind::GlobePhone);
    d.add(Picture::Icon, IconKind::Telephone);
    d.add(Picture::ChartAxes);
    d.add(Picture::Icon, IconKind::QuestionMark);
    d.add(Picture::DecoderDiagram);
    d.add(Picture::Icon, IconKind::CircuitBoard);

    // The workers load fonts through the font database and the platform
    // objects behind it, which are made on first use; have the GUI thread
    // make them first (already done once the application font has been used).
    QFontMetrics(QGuiApplication::font()).height();

    // On a single processor the GUI thread draws each picture when it asks
    // for it, as it would without this.
    const int workers = std::min(kMaxWorkers, QThread::idealThreadCount() - 1);
    m_workers.reserve(static_cast<std::size_t>(std::max(workers, 0)));
    for (int i = 0; i < workers; ++i) {
        try {
            m_workers.emplace_back([drawings = m_drawings.get()] { drawings->work(); });
        } catch (const std::system_error &) {
            // No thread to be had: the GUI thread draws what is left.
            break;
        }
    }
}

DrawingAhead::~DrawingAhead() {
    // Nothing more is started; the workers finish the picture in hand.
    m_drawings->stopping.store(true);
    for (std::thread &worker : m_workers)
        worker.join();
}

void DrawingAhead::waitUntilDrawn() {
    for (Drawings::Item &item : m_drawings->items)
        if (!m_drawings->claimAndDraw(item) && item.result.valid())
            item.result.wait();
}

QImage DrawingAhead::take(Picture picture) {
    for (Drawings::Item &item : m_drawings->items)
        if (item.picture == picture)
            return m_drawings->take(item).picture;
    return {};
}

QImage DrawingAhead::theoryPhoto() {
    return take(Picture::TheoryPhoto);
}

QImage DrawingAhead::quantizationTable() {
    return take(Picture::QuantizationTable);
}

QImage DrawingAhead::decoderDiagram() {
    return take(Picture::DecoderDiagram);
}

QImage DrawingAhead::chartAxes() {
    return take(Picture::ChartAxes);
}

QIcon DrawingAhead::windowIcon(IconKind kind) {
    QIcon &icon = m_icons.at(static_cast<std::size_t>(kind));
    if (icon.isNull()) {
        for (Drawings::Item &item : m_drawings->items) {
            if (item.picture != Picture::Icon || item.icon != kind)
                continue;
            // 64 doubles as the 32-pixel icon on a screen of ratio 2.
            for (const QImage &image : m_drawings->take(item).icon)
                icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

} // namespace pictures
