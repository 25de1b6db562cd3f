#include "app/Startup.h"

#include "admission/Unit3.h"
#include "app/Readme.h"
#include "forms/Application.h"
#include "forms/Picture.h"
#include "pictures/DrawingAhead.h"
#include "scheme/Shema.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QApplication>

namespace {

template <class Window, class... Args> std::unique_ptr<Window> create(Args &&...args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    window->runCreation();
    return window;
}

} // namespace

Program::Program() {
    using pictures::IconKind;
    // Every picture and window icon is drawn on worker threads while the
    // windows are built. Each window is handed its icon as it is made,
    // waiting only for one not ready yet, and its pictures to come, which
    // it fetches when it is first shown; all are drawn, and the workers
    // joined, when this constructor ends, with every window made.
    pictures::DrawingAhead drawn(qApp->devicePixelRatio());

    // The first window made is the main window: its close ends the program.
    // It is the one shown, so its labels are measured here, with the font
    // engines that then draw them.
    Form1 = create<TForm1>(state, mainLinks, drawn.windowIcon(IconKind::GlobePhone));
    Form1->setMainForm(true);
    // The other windows' labels are measured on a worker thread, and every
    // label has its size once the last window is made.
    m_measuring.emplace();
    Inp = create<TInp>(state, drawn.windowIcon(IconKind::Telephone));
    Table = create<TTable>(drawn.windowIcon(IconKind::Telephone), forms::Picture(drawn.quantizationTable()));
    Value2 = create<TValue2>(state, *Table, drawn.windowIcon(IconKind::Telephone),
                             forms::Picture(drawn.chartAxes()));
    Polar = create<TPolar>(state, drawn.windowIcon(IconKind::Telephone));
    Work = create<TWork>(state, TWork::Links{*Inp, *Polar, *Value2}, drawn.windowIcon(IconKind::Telephone),
                         forms::Picture(drawn.theoryPhoto()));
    Test = create<TTest>(state, drawn.windowIcon(IconKind::QuestionMark));
    Shem = create<TShem>(drawn.windowIcon(IconKind::CircuitBoard), forms::Picture(drawn.decoderDiagram()));
    Help = create<THelp>(drawn.windowIcon(IconKind::QuestionMark));
    mainLinks = {Test.get(), Work.get(), Shem.get(), Help.get()};
    m_measuring->finish();
}

// The windows go in the reverse order of their creation.
Program::~Program() {
    Help.reset();
    Shem.reset();
    Test.reset();
    Work.reset();
    Polar.reset();
    Value2.reset();
    Table.reset();
    Inp.reset();
    Form1.reset();
}

int Program::run() {
    return forms::run(*Form1);
}
