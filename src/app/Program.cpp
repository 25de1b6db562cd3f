#include "app/Program.h"

#include "admission/Unit3.h"
#include "app/Readme.h"
#include "forms/Application.h"
#include "forms/ErrorDisplay.h"
#include "forms/FirstFrame.h"
#include "pictures/ChartAxes.h"
#include "pictures/Diagram.h"
#include "pictures/QuantizationTable.h"
#include "prebuilt/BuiltPhoto.h"
#include "scheme/Shema.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QApplication>
#include <QTimer>

namespace {

using Icon = pictures::IconKind;

// A picture drawn at the screen's device pixel ratio when first needed.
forms::Picture drawnWhenNeeded(QImage (*draw)(qreal)) {
    const qreal ratio = qApp->devicePixelRatio();
    return forms::Picture([draw, ratio] { return draw(ratio); });
}

// How long the preparing waits for a window the student opened to close.
constexpr int PreparePauseMs = 250;

} // namespace

template <class Window, class... Args> forms::Form *Program::make(Window *&slot, Args &&...args) {
    m_windows.push_back(std::make_unique<Window>(std::forward<Args>(args)...));
    slot = static_cast<Window *>(m_windows.back().get());
    slot->runCreation();
    return slot;
}

// The main window, made first, opens windows made after it: it is told of
// them once all are made (mainLinks).
const Program::WindowRow Program::Windows[9] = {
    {"Form1", [](Program &p) { return p.make(p.Form1, p.state, p.mainLinks, p.icon(Icon::GlobePhone)); }, -1},
    {"Inp", [](Program &p) { return p.make(p.Inp, p.state, p.icon(Icon::Telephone)); }, 4},
    {"Table", [](Program &p) { return p.make(p.Table, p.icon(Icon::Telephone), p.m_table); }, 7},
    {"Value2",
     [](Program &p) { return p.make(p.Value2, p.state, *p.Table, p.icon(Icon::Telephone), p.m_axes); }, 6},
    {"Polar", [](Program &p) { return p.make(p.Polar, p.state, p.icon(Icon::Telephone)); }, 5},
    {"Work",
     [](Program &p) {
         return p.make(p.Work, p.state, TWork::Links{*p.Inp, *p.Polar, *p.Value2}, p.icon(Icon::Telephone),
                       p.m_photo);
     },
     3},
    {"Test", [](Program &p) { return p.make(p.Test, p.state, p.icon(Icon::QuestionMark)); }, 0},
    {"Shem", [](Program &p) { return p.make(p.Shem, p.icon(Icon::CircuitBoard), p.m_diagram); }, 2},
    {"Help", [](Program &p) { return p.make(p.Help, p.icon(Icon::QuestionMark)); }, 1},
};

Program::Program()
    : m_diagram(drawnWhenNeeded(&pictures::decoderDiagram)), m_photo(drawnWhenNeeded(&prebuilt::theoryPhoto)),
      m_table(drawnWhenNeeded(&pictures::quantizationTable)), m_axes(drawnWhenNeeded(&pictures::chartAxes)) {
    for (const WindowRow &row : Windows)
        row.make(*this);
    Form1->setMainForm(true);
    mainLinks = {Test, Work, Shem, Help};
    // Qt asks for every new widget to be polished at the next turn of the
    // event loop, which would measure every window's labels before the
    // main window's first frame. A widget is polished anyway before it is
    // first shown or painted, so the hidden windows are polished when first
    // needed: prepared ahead, or opened.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
}

// The windows go in the reverse order of their making.
Program::~Program() {
    while (!m_windows.empty())
        m_windows.pop_back();
}

std::vector<forms::Form *> Program::windows() const {
    std::vector<forms::Form *> made;
    for (const std::unique_ptr<forms::Form> &window : m_windows)
        made.push_back(window.get());
    return made;
}

std::vector<forms::Form *> Program::inOpeningOrder() const {
    std::vector<forms::Form *> opened(m_windows.size() - 1);
    for (std::size_t i = 0; i < m_windows.size(); ++i)
        if (Windows[i].opened >= 0)
            opened.at(static_cast<std::size_t>(Windows[i].opened)) = m_windows[i].get();
    return opened;
}

QIcon Program::icon(Icon kind) {
    QIcon &icon = m_icons.at(pictures::indexOf(kind));
    if (icon.isNull())
        icon = pictures::windowIcon(kind);
    return icon;
}

void Program::prepareNext(std::size_t next) {
    const std::vector<forms::Form *> windows = inOpeningOrder();
    if (next >= windows.size())
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(PreparePauseMs, Form1, [this, next] { prepareNext(next); });
        return;
    }
    forms::Form *window = windows[next];
    // A window opened already has done all of it.
    if (!window->testAttribute(Qt::WA_WState_ExplicitShowHide))
        forms::runGuarded([window] { window->prepare(); });
    QTimer::singleShot(0, Form1, [this, next] { prepareNext(next + 1); });
}

int Program::run() {
    forms::onFirstFrame(Form1, [this] { prepareNext(0); });
    return forms::run(*Form1);
}
