#include "pictures/DrawingAhead.h"

#include "pictures/ChartAxes.h"
#include "pictures/Diagram.h"
#include "pictures/Photo.h"
#include "pictures/QuantizationTable.h"

#include <QFontMetrics>
#include <QGuiApplication>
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
        Item(Drawing what, IconKind kind) : drawing(what), icon(kind), result(promise.get_future().share()) {}

        const Drawing drawing;
        const IconKind icon;
        // Set by whoever starts drawing the item, a worker or the GUI thread.
        std::atomic<bool> claimed{false};
        std::promise<Drawn> promise;
        // Read on the GUI thread only, as is whether the item was handed out.
        std::shared_future<Drawn> result;
        bool handedOut = false;
    };

    qreal ratio = 1.0;
    // A deque: an item, holding an atomic, never moves once added.
    std::deque<Item> items;
    // Set by the destructor: the workers start nothing more.
    std::atomic<bool> stopping{false};

    void add(Drawing drawing, IconKind icon = IconKind::GlobePhone) { items.emplace_back(drawing, icon); }

    Item &item(Drawing drawing, IconKind icon = IconKind::GlobePhone) {
        for (Item &item : items)
            if (item.drawing == drawing && (drawing != Drawing::Icon || item.icon == icon))
                return item;
        Q_UNREACHABLE();
    }

    Drawn draw(const Item &item) const {
        switch (item.drawing) {
        case Drawing::TheoryPhoto:
            return {pictures::theoryPhoto(ratio), {}};
        case Drawing::QuantizationTable:
            return {pictures::quantizationTable(ratio), {}};
        case Drawing::DecoderDiagram:
            return {pictures::decoderDiagram(ratio), {}};
        case Drawing::ChartAxes:
            return {pictures::chartAxes(ratio), {}};
        case Drawing::Icon:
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

    // What an item holds, for the GUI thread: drawn here if no worker has
    // started it, else waited for.
    const Drawn &take(Item &item) {
        claimAndDraw(item);
        return item.result.get();
    }
};

DrawingAhead::DrawingAhead(qreal devicePixelRatio) : m_drawings(std::make_shared<Drawings>()) {
    Drawings &d = *m_drawings;
    d.ratio = devicePixelRatio;
    // In the order the windows are built, except that the photograph, by far
    // the longest to draw, goes first, and the quantization table next: the
    // third window shows it. The first window's icon is wanted at once, by
    // the GUI thread, which draws it itself unless the third worker has
    // started it.
    d.add(Drawing::TheoryPhoto);
    d.add(Drawing::QuantizationTable);
    d.add(Drawing::Icon, IconKind::GlobePhone);
    d.add(Drawing::Icon, IconKind::Telephone);
    d.add(Drawing::ChartAxes);
    d.add(Drawing::Icon, IconKind::QuestionMark);
    d.add(Drawing::DecoderDiagram);
    d.add(Drawing::Icon, IconKind::CircuitBoard);

    // The workers load fonts through the font database and the platform
    // objects behind it, which are made on first use; have the GUI thread
    // make them first (already done once the application font has been used).
    QFontMetrics(QGuiApplication::font()).height();

    // On a single processor the GUI thread draws each picture when it is
    // first needed, as it would without this.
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
    // Every picture handed out is finished before the windows are shown:
    // those no worker has started are drawn here, at the same time as the
    // workers draw theirs.
    for (Drawings::Item &item : m_drawings->items)
        if (item.handedOut)
            m_drawings->claimAndDraw(item);
    // Nothing more is started; the workers finish the picture in hand.
    m_drawings->stopping.store(true);
    for (std::thread &worker : m_workers)
        worker.join();
    // The pictures handed out keep what they share with the windows; the
    // rest goes now: the pictures nobody asked for, and the icon images,
    // which the icons hold as pixmaps of their own.
    for (Drawings::Item &item : m_drawings->items) {
        if (!item.handedOut) {
            item.result = {};
            item.promise = {};
        }
    }
}

void DrawingAhead::waitUntilDrawn() {
    for (Drawings::Item &item : m_drawings->items) {
        m_drawings->claimAndDraw(item);
        item.result.wait();
    }
}

DrawingAhead::PictureToCome DrawingAhead::handOut(Drawing drawing) {
    Drawings::Item &item = m_drawings->item(drawing);
    item.handedOut = true;
    return [drawings = m_drawings, item = &item]() -> QImage {
        try {
            return drawings->take(*item).picture;
        } catch (const std::exception &) {
            // Out of memory while drawing it: the place of the picture is
            // left empty rather than the program ended.
            return {};
        }
    };
}

DrawingAhead::PictureToCome DrawingAhead::theoryPhoto() {
    return handOut(Drawing::TheoryPhoto);
}

DrawingAhead::PictureToCome DrawingAhead::quantizationTable() {
    return handOut(Drawing::QuantizationTable);
}

DrawingAhead::PictureToCome DrawingAhead::decoderDiagram() {
    return handOut(Drawing::DecoderDiagram);
}

DrawingAhead::PictureToCome DrawingAhead::chartAxes() {
    return handOut(Drawing::ChartAxes);
}

QIcon DrawingAhead::windowIcon(IconKind kind) {
    QIcon &icon = m_icons.at(static_cast<std::size_t>(kind));
    if (icon.isNull())
        icon = pictures::windowIcon(m_drawings->take(m_drawings->item(Drawing::Icon, kind)).icon);
    return icon;
}

} // namespace pictures
