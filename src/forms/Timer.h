#pragma once

#include <QObject>
#include <QTimer>

namespace forms {

// A window's timer: an interval, an enabled flag and a tick signal. It
// ticks while its window is hidden and while other windows are shown
// modally (their loops dispatch its events), on time rather than with the
// coarse slack Qt allows by default. Tests fire ticks on purpose.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent, int intervalMs, bool enabled = true);

    void setInterval(int intervalMs);
    int interval() const { return m_timer.interval(); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_timer.isActive(); }
    Qt::TimerType timerType() const { return m_timer.timerType(); }

    // Runs one tick now, exactly as the timer would.
    void fire();

signals:
    // Each tick; the window connects its tick handler here.
    void ticked();

private:
    QTimer m_timer;
};

} // namespace forms
