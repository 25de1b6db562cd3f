#pragma once

#include <QImage>

namespace prebuilt {

// The theory window's photograph (pictures::theoryPhoto()), the same image
// at every ratio. At ratio 1, the screens most labs have, it is the one the
// picture code drew when the program was built, which the program holds
// and reads in place: drawing it takes about 4 ms of processor time, half
// of it Qt's raster engine handing its fills to its painting thread and
// back. At any other ratio, or where that copy is not there, it is drawn
// now.
QImage theoryPhoto(qreal devicePixelRatio = 1.0);

} // namespace prebuilt
