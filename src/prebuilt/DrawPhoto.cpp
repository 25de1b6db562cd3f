// Run at build time: draws the theory window's photograph at ratio 1 with
// the program's own picture code and writes its pixels, three bytes each,
// row after row, to the file named, which the program then holds as a
// resource (BuiltPhoto.h).
//
//   ikm30-draw-photo OUTPUT
#include "pictures/Photo.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ikm30-draw-photo OUTPUT\n");
        return 2;
    }
    // A build has no display to draw on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage photo = pictures::theoryPhoto(1.0).convertToFormat(QImage::Format_RGB888);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "ikm30-draw-photo: cannot write %s\n", argv[1]);
        return 1;
    }
    const auto rowBytes = static_cast<qint64>(photo.width()) * 3;
    for (int y = 0; y < photo.height(); ++y)
        if (out.write(reinterpret_cast<const char *>(photo.constScanLine(y)), rowBytes) != rowBytes) {
            std::fprintf(stderr, "ikm30-draw-photo: cannot write %s\n", argv[1]);
            return 1;
        }
    return out.flush() ? 0 : 1;
}
