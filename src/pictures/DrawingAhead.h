#pragma once

#include "pictures/Icons.h"

#include <QIcon>
#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace pictures {

// Draws every picture of the program, and the images of its window icons,
// on worker threads while the windows that show them are being built, so
// that start-up does not wait for the drawing one picture after another.
// The start-up owns one and hands each window the pictures it shows; the
// picture functions themselves know nothing of it.
//
// Asked for a picture, it hands out the picture to come, so that a window
// is made without waiting for its pictures; the picture is fetched when the
// window first needs it, waiting then if a worker is still drawing it. A
// picture no worker has started yet is drawn there and then by the GUI
// thread; it never draws a picture nobody asked for. What a window gets is
// exactly what the picture function returns for the same device pixel ratio
// (icon images at ratio 1: windowIcon() holds every size).
//
// The workers are threads of their own, not of Qt's global thread pool. Qt
// hands a large fill to that pool in pieces, unless the painting thread is
// one of the pool's, and the pieces decide how a gradient is stepped: on a
// pool thread the photograph would come out a shade different in places.
// Drawn on a thread of its own, every picture is exactly what the GUI
// thread would draw.
//
// Create it on the GUI thread once the application object has been set up
// (forms::initialise()), before the windows, and use it from that thread
// only. The destructor finishes every picture handed out (drawing those no
// worker has started), lets the workers finish the picture in hand, starts
// no more and drops those nobody asked for; the pictures handed out stay
// valid.
class DrawingAhead {
public:
    explicit DrawingAhead(qreal devicePixelRatio);
    ~DrawingAhead();
    DrawingAhead(const DrawingAhead &) = delete;
    DrawingAhead &operator=(const DrawingAhead &) = delete;

    // A picture handed out before it is drawn: calling it returns the
    // picture, waiting for a worker still drawing it, or drawing it there
    // and then if none has started it (an empty image if it cannot be
    // drawn). It may be called after this instance has gone.
    using PictureToCome = std::function<QImage()>;

    PictureToCome theoryPhoto();
    PictureToCome quantizationTable();
    PictureToCome decoderDiagram();
    PictureToCome chartAxes();
    // The window icon of a kind, made of the images drawn here, at once;
    // every window of that kind gets the same icon.
    QIcon windowIcon(IconKind kind);

    // Returns once every picture has been drawn, by the workers where there
    // are any.
    void waitUntilDrawn();

private:
    // What can be drawn ahead: the pictures, and the images of each kind of
    // window icon, all sizes together.
    enum class Drawing { TheoryPhoto, QuantizationTable, DecoderDiagram, ChartAxes, Icon };

    PictureToCome handOut(Drawing drawing);

    struct Drawings;
    std::shared_ptr<Drawings> m_drawings;
    std::vector<std::thread> m_workers;
    std::array<QIcon, 4> m_icons;
};

} // namespace pictures
