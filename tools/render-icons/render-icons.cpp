// Writes the program's icon as PNG files for the hicolor icon theme, so the
// installed icons come from the same drawing code as the window icons and no
// picture has to be kept in the repository.
//
//   ikm30-render-icons <theme-dir> <icon-name> <size>...
//
// writes <theme-dir>/<size>x<size>/apps/<icon-name>.png for every size.

#include "pictures/Icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdio>

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "ikm30-render-icons: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[]) {
    // A build step must never need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3)
        return fail(QStringLiteral("usage: ikm30-render-icons <theme-dir> <icon-name> <size>..."));
    const QDir theme(args.at(0));
    const QString &name = args.at(1);

    for (const QString &sizeText : args.mid(2)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        if (!ok || size <= 0 || size > 1024)
            return fail(QStringLiteral("not an icon size: %1").arg(sizeText));

        const QImage image = pictures::iconImage(pictures::IconKind::GlobePhone, size);
        if (image.isNull() || image.width() != size || image.height() != size)
            return fail(QStringLiteral("could not draw the %1 px icon").arg(size));

        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!theme.mkpath(folder))
            return fail(QStringLiteral("cannot create %1").arg(theme.filePath(folder)));
        const QString file = theme.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        QImageWriter writer(file, "png");
        if (!writer.write(image))
            return fail(QStringLiteral("cannot write %1: %2").arg(file, writer.errorString()));
    }
    return 0;
}
