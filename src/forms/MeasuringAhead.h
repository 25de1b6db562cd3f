#pragma once

#include <QFont>
#include <QPointer>
#include <QString>

#include <memory>
#include <thread>
#include <vector>

namespace forms {

class Label;

// Measures the text of auto-sized labels on a worker thread while the
// windows are built. Measuring is most of what building a window costs:
// each font a label uses needs a font engine of its own, and each glyph a
// text uses is hinted the first time it is measured. Only the main window
// is painted at start-up, so its thread need not do that work for the eight
// windows it hides; a worker does it for all of them at the same time.
//
// While one exists, an auto-sized label sized to its text alone hands its
// text and font here and keeps its size until finish(), which waits for
// every measurement and gives each label the size measured for the text and
// font it had asked with last. The size is the one the label would have
// measured itself (Label::measure()); a label whose sentence keeps clear of
// other controls measures itself, as ever.
//
// Create it on the GUI thread, after the application object is set up
// (forms::initialise()) and before the windows; call finish(), or let it go,
// before anything reads the labels' sizes or shows them. finish() waits for
// the measurements alone: the worker then lets its fonts go while the
// windows are shown, and the destructor, which must come before the
// application object's, waits for it to end.
class MeasuringAhead {
public:
    MeasuringAhead();
    ~MeasuringAhead();
    MeasuringAhead(const MeasuringAhead &) = delete;
    MeasuringAhead &operator=(const MeasuringAhead &) = delete;

    // Sizes every label measured here; the labels measure themselves again
    // from then on. Once only: later calls do nothing.
    void finish();

    // The one labels hand their texts to, or none.
    static MeasuringAhead *current();

private:
    friend class Label;
    // Measures the label's text in its font; returns the number the label
    // keeps to tell its last request.
    quint64 measure(Label *label);

    struct Request {
        QPointer<Label> label;
        QString text;
        QFont font;
    };
    struct Queue;
    std::vector<Request> m_requests;
    std::unique_ptr<Queue> m_queue;
    std::thread m_worker;
};

} // namespace forms
