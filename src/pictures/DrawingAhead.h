#pragma once

#include "pictures/Icons.h"

#include <QImage>

#include <memory>
#include <thread>
#include <vector>

namespace pictures {

// Draws every picture of the program, and the images of its window icons,
// on worker threads while the windows that show them are being built, so
// that start-up does not wait for the drawing one picture after another.
//
// While an instance exists, a picture function called on the GUI thread
// (theoryPhoto(), quantizationTable(), decoderDiagram(), chartAxes(), and
// windowIcon() for its images) returns the picture drawn here for the same
// device pixel ratio, waiting for it if it is still being drawn. Each one
// is handed out once; a later call, another ratio or another thread draws
// afresh, so what a caller gets is the same either way.
//
// The workers are threads of their own, not of Qt's global thread pool. Qt
// hands a large fill to that pool in pieces, unless the painting thread is
// one of the pool's, and the pieces decide how a gradient is stepped: on a
// pool thread the photograph would come out a shade different in places.
// Drawn on a thread of its own, every picture is exactly what the GUI
// thread would draw.
//
// Create it on the GUI thread once the application object has been set up
// (forms::initialise()), before the windows. The destructor lets the
// pictures in hand be finished, starts no more and drops those no window
// took.
class DrawingAhead {
public:
    explicit DrawingAhead(qreal devicePixelRatio);
    ~DrawingAhead();
    DrawingAhead(const DrawingAhead &) = delete;
    DrawingAhead &operator=(const DrawingAhead &) = delete;

    // What can be drawn ahead. Icon images are told apart by kind and size.
    enum class Picture { TheoryPhoto, QuantizationTable, DecoderDiagram, ChartAxes, Icon };

    // Returns once every picture has been drawn, by the workers where there
    // are any (the GUI thread draws only when there are none).
    void waitUntilDrawn();

    // The picture drawn ahead by the instance in use, once, waiting for it
    // if need be; a null image if there is none for this picture and ratio
    // (icon images: kind and size, at ratio 1) or if called on another
    // thread. For the picture functions.
    static QImage take(Picture picture, qreal devicePixelRatio, IconKind icon = IconKind::GlobePhone,
                       int iconSize = 0);

private:
    struct Drawings;
    std::unique_ptr<Drawings> m_drawings;
    std::vector<std::thread> m_workers;
    DrawingAhead *m_previous = nullptr;
};

} // namespace pictures
