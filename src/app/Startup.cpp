#include "app/Startup.h"

#include "app/Readme.h"
#include "app/Unit1.h"
#include "forms/Application.h"
#include "pictures/DrawingAhead.h"
#include "scheme/Shema.h"
#include "test/Unit3.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QApplication>

namespace {

template <class Window, class... Args> std::unique_ptr<Window> create(forms::Form *&link, Args &&...args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    link = window.get();
    window->runCreation();
    return window;
}

} // namespace

Program::Program() {
    // Every picture and window icon is drawn on worker threads while the
    // windows are built; each window takes its pictures as it is made,
    // waiting only for one that is not ready yet. The workers are joined
    // when this constructor ends, with every window made.
    const pictures::DrawingAhead drawingAhead(qApp->devicePixelRatio());

    // The first window made is the main window: its close ends the program.
    Form1 = create<TForm1>(links.Form1, state, links);
    Form1->setMainForm(true);
    Inp = create<TInp>(links.Inp, state);
    Table = create<TTable>(links.Table);
    Value2 = create<TValue2>(links.Value2, state, links);
    Polar = create<TPolar>(links.Polar, state);
    Work = create<TWork>(links.Work, state, links);
    Test = create<TTest>(links.Test, state);
    Shem = create<TShem>(links.Shem);
    Help = create<THelp>(links.Help);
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
