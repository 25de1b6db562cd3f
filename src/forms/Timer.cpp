/*
 * Wraps a QTimer whose timeouts pass through fire() to ticked(), so calling fire() directly
 * reaches the same handlers.
 */
#include "forms/Timer.h"

namespace forms {

Timer::Timer(QObject *parent, int intervalMs, bool enabled) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
    if (enabled)
        m_timer.start();
}

void Timer::setInterval(int intervalMs) {
    m_timer.setInterval(intervalMs);
}

void Timer::setEnabled(bool enabled) {
    // Starting a running QTimer would begin its interval again.
    if (enabled == m_timer.isActive())
        return;
    if (enabled)
        m_timer.start();
    else
        m_timer.stop();
}

void Timer::fire() {
    emit ticked();
}

} // namespace forms
