#pragma once

class QWidget;

namespace bench {

// Ends the process as soon as the first frame of `window` has been painted
// and handed to the platform: prints "first-paint <ns>" with the
// CLOCK_MONOTONIC time of that moment on standard output and exits without
// tearing anything down. The launcher takes its own monotonic time before it
// starts the process, so the difference is the start-up to a painted window.
void exitAfterFirstPaint(QWidget *window);

} // namespace bench
