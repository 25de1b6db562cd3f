#include "app/Platform.h"

#include <QGuiApplication>
#include <QTest>

// The window-system choice made before the application object exists: X11
// through XWayland where a Wayland session offers it, so windows can be
// placed; the user's own choice untouched.
class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void platformFor_data();
    void platformFor();
    void preferPlaceableWindowsSetsTheEnvironment();
};

void TestPlatform::platformFor_data() {
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("wayland with xwayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("wayland without xwayland")
        << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
    QTest::newRow("x11 session") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
    QTest::newRow("no display") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("user chose wayland")
        << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
    QTest::newRow("headless run") << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":0")
                                  << QByteArray();
}

void TestPlatform::platformFor() {
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, expected);
    QCOMPARE(platform::platformFor({qpaPlatform, waylandDisplay, display}), expected);
}

// The environment the program starts in is what gets changed, and the
// desktop entry is named for the windows.
void TestPlatform::preferPlaceableWindowsSetsTheEnvironment() {
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("WAYLAND_DISPLAY", "wayland-1");
    qputenv("DISPLAY", ":7");

    platform::preferPlaceableWindows();
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");

    const char *names[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }

    QCOMPARE(chosen, QByteArray("xcb;wayland"));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("invalid.ikm30.decoder"));
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
