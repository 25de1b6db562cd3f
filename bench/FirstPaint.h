#pragma once

class QWidget;

namespace bench {

// Ends the process as soon as the first frame of `window` has been painted
// and handed to the platform: prints "first-paint <ns>" with the
// CLOCK_MONOTONIC time of that moment and "peak-rss <KiB>" with the peak
// resident memory so far on standard output and exits without tearing
// anything down. The launcher takes its own monotonic time before it starts
// the process, so the difference is the start-up to a painted window.
//
// Where IKM30_BENCH_SETTLE_MS is set to N > 0 (ikm30-bench-launch
// --settle-ms N), the process prints the same lines and then goes on, so
// that the launcher can read its memory and processor time once its work
// after the first frame has settled: it ends when its standard input is
// written to or closed, or N ms and a 5 s grace after the frame.
void exitAfterFirstPaint(QWidget *window);

// The same for the first message box painted: made before the windows, it
// ends the measurement at an error box raised while they are made (a help
// file that cannot be read), which is then the first thing the user sees.
void exitAfterFirstMessageBox();

// Prints "stage <name> <ns>" with the CLOCK_MONOTONIC time of now on standard
// output: the launcher lays these out as the breakdown of the start-up.
void stage(const char *name);

// From now on, prints a stage as each top-level window is begun (its caption
// is set, which a form does first) and, with finishWindowStages(), as the
// last one is done: "made <class>" for each window, from its beginning to
// the next one's.
void watchWindowStages();
void finishWindowStages();

} // namespace bench
