#pragma once

// Acting inside modal loops from a test: the code under test blocks in a
// modal showing, so the test schedules what the user does in that window
// before it triggers the showing.

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <utility>

namespace testing {

// Runs `action` on the next modal window other than the current one, from
// inside that window's own modal loop. Gives up after `timeoutMs`, so a
// window that never shows cannot hang the test (the test then fails on its
// own checks).
// Returns the watch, which the caller may stop once it knows no window came.
inline QPointer<QTimer> onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000) {
    QPointer<QWidget> previous = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, qApp, [=, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool found = modal && modal != previous && modal->isVisible();
        // The user acts once the window is active and holds the keyboard
        // focus, as a real window is before anyone can click it; a platform
        // that never activates it gets a moment's grace.
        const bool ready = found && (modal->isActiveWindow() || clock->elapsed() >= 500);
        if (!ready && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!found)
            return;
        QPointer<QWidget> guard(modal);
        action(modal);
        // A check that failed inside the action left the window open: close
        // it, so the code under test returns and the test can report.
        if (guard && guard->isVisible() && QTest::currentTestFailed())
            guard->close();
    });
    QObject::connect(timer, &QObject::destroyed, [clock] { delete clock; });
    timer->start();
    return timer;
}

// Closes the next modal window as its title-bar close box does.
inline void closeNextModal() {
    onNextModal([](QWidget *w) { w->close(); });
}

} // namespace testing
