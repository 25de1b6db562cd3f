#pragma once

#include "pictures/Icons.h"

#include <QIcon>
#include <QImage>

#include <array>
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
// Asked for a picture, it returns the one drawn here, waiting for it if a
// worker is still drawing it. A picture no worker has started yet is drawn
// there and then by the caller's thread; a caller never draws a picture it
// did not ask for. What a caller gets is exactly what the picture function
// returns for the same device pixel ratio (icon images at ratio 1:
// windowIcon() holds every size).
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
// only. The destructor lets the pictures in hand be finished, starts no more
// and drops those nobody asked for; the pictures handed out stay valid.
class DrawingAhead {
public:
    explicit DrawingAhead(qreal devicePixelRatio);
    ~DrawingAhead();
    DrawingAhead(const DrawingAhead &) = delete;
    DrawingAhead &operator=(const DrawingAhead &) = delete;

    QImage theoryPhoto();
    QImage quantizationTable();
    QImage decoderDiagram();
    QImage chartAxes();
    // The window icon of a kind, made of the images drawn here; every window
    // of that kind gets the same icon.
    QIcon windowIcon(IconKind kind);

    // Returns once every picture has been drawn, by the workers where there
    // are any.
    void waitUntilDrawn();

private:
    // What can be drawn ahead: the pictures, and the images of each kind of
    // window icon, all sizes together.
    enum class Picture { TheoryPhoto, QuantizationTable, DecoderDiagram, ChartAxes, Icon };

    QImage take(Picture picture);

    struct Drawings;
    std::unique_ptr<Drawings> m_drawings;
    std::vector<std::thread> m_workers;
    std::array<QIcon, 4> m_icons;
};

} // namespace pictures
