#pragma once

#include <QIcon>
#include <QImage>

#include <array>

// The program's window icons. They are drawn here rather than shipped as
// files so that every size comes from one design and nothing has to be
// found on disk at run time.
namespace pictures {

enum class IconKind {
    GlobePhone,   // main window: a globe linked to a telephone
    QuestionMark, // test and help windows
    Telephone,    // dialogue, table, value, polarity and theory windows
    CircuitBoard, // the scheme window
};

// Every kind, in the order of the enumeration: something held for each kind
// is an array of this size, indexed by the kind.
inline constexpr std::array AllIconKinds{IconKind::GlobePhone, IconKind::QuestionMark, IconKind::Telephone,
                                         IconKind::CircuitBoard};
inline constexpr std::size_t IconKindCount = AllIconKinds.size();
constexpr std::size_t indexOf(IconKind kind) {
    return static_cast<std::size_t>(kind);
}
static_assert(
    [] {
        for (std::size_t i = 0; i < AllIconKinds.size(); ++i)
            if (indexOf(AllIconKinds[i]) != i)
                return false;
        return true;
    }(),
    "AllIconKinds lists the kinds in the order of the enumeration");

// The icon drawn on a 32 x 32 grid scaled to `size` logical pixels; the
// image has size * devicePixelRatio physical pixels, that device pixel ratio
// and a transparent background (ARGB32_Premultiplied). At 32 and ratio 1 it
// is the reference bitmap, pixel for pixel. Returns a null image for a
// non-positive size or ratio.
QImage iconImage(IconKind kind, int size = 32, qreal devicePixelRatio = 1.0);

// The sizes a window icon holds: title bars, task bars and high-density
// screens each get a sharp picture.
inline constexpr std::array<int, 5> WindowIconSizes{16, 24, 32, 48, 64};

// iconImage() at each of WindowIconSizes, in that order, at ratio 1; each
// drawing on the grid is made once for all the sizes it gives.
using WindowIconImages = std::array<QImage, WindowIconSizes.size()>;
WindowIconImages windowIconImages(IconKind kind);

// A window icon holding windowIconImages(). GUI thread only, as any
// QPixmap.
QIcon windowIcon(IconKind kind);

} // namespace pictures
