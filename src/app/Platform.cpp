#include "app/Platform.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace platform {

QByteArray platformFor(const Session &session) {
    if (!session.qpaPlatform.isEmpty() || session.waylandDisplay.isEmpty() || session.display.isEmpty())
        return {};
    // Qt tries the listed platforms in order and takes the first one that
    // connects.
    return QByteArrayLiteral("xcb;wayland");
}

void preferPlaceableWindows() {
    const Session session{qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    const QByteArray chosen = platformFor(session);
    if (!chosen.isEmpty())
        qputenv("QT_QPA_PLATFORM", chosen);
    QGuiApplication::setDesktopFileName(QStringLiteral(IKM30_APP_ID));
}

} // namespace platform
