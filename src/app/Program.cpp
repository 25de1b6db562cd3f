#include "app/Program.h"

#include "admission/Unit3.h"
#include "app/Readme.h"
#include "forms/Application.h"
#include "forms/Picture.h"
#include "pictures/ChartAxes.h"
#include "pictures/Diagram.h"
#include "pictures/Photo.h"
#include "pictures/QuantizationTable.h"
#include "scheme/Shema.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QApplication>

#include <exception>

namespace {

template <class Window, class... Args> std::unique_ptr<Window> create(Args &&...args) {
    auto window = std::make_unique<Window>(std::forward<Args>(args)...);
    window->runCreation();
    return window;
}

} // namespace

Program::Program() {
    using pictures::IconKind;
    using Wanted = forms::Startup::Wanted;
    // The images of the window icons are drawn on the start-up's worker
    // while the windows are made; a window is handed its icon as it is
    // made. The pictures are drawn once the main window is up, the
    // scheme's diagram first (the main window opens it), the photograph
    // next, the longest to draw; each window is handed its pictures to
    // come, which it fetches when it first shows them, drawing one itself
    // that no worker has started.
    const auto iconImages = [this](IconKind kind) {
        m_iconImages.at(pictures::indexOf(kind)) =
            startup.ahead([kind] { return pictures::windowIconImages(kind); }, Wanted::AsTheWindowsAreMade);
    };
    for (const IconKind kind : pictures::AllIconKinds)
        iconImages(kind);
    const qreal ratio = qApp->devicePixelRatio();
    const auto picture = [this, ratio](QImage (*draw)(qreal)) {
        return forms::Picture(startup.ahead([draw, ratio] { return draw(ratio); }));
    };
    forms::Picture diagram = picture(&pictures::decoderDiagram);
    forms::Picture photo = picture(&pictures::theoryPhoto);
    forms::Picture table = picture(&pictures::quantizationTable);
    forms::Picture chartAxes = picture(&pictures::chartAxes);

    // The first window made is the main window: its close ends the program.
    // It is the one shown, so its labels are measured as it is made.
    Form1 = create<TForm1>(startup, state, mainLinks, windowIcon(IconKind::GlobePhone));
    Form1->setMainForm(true);
    // The other windows' labels take their sizes when their window is first
    // needed: prepared ahead once the main window is up, or shown before.
    startup.deferLabelSizes();
    Inp = create<TInp>(startup, state, windowIcon(IconKind::Telephone));
    Table = create<TTable>(startup, windowIcon(IconKind::Telephone), table);
    Value2 = create<TValue2>(startup, state, *Table, windowIcon(IconKind::Telephone), chartAxes);
    Polar = create<TPolar>(startup, state, windowIcon(IconKind::Telephone));
    Work = create<TWork>(startup, state, TWork::Links{*Inp, *Polar, *Value2}, windowIcon(IconKind::Telephone),
                         photo);
    Test = create<TTest>(startup, state, windowIcon(IconKind::QuestionMark));
    Shem = create<TShem>(startup, windowIcon(IconKind::CircuitBoard), diagram);
    Help = create<THelp>(startup, windowIcon(IconKind::QuestionMark));
    mainLinks = {Test.get(), Work.get(), Shem.get(), Help.get()};
    startup.windowsMade();
    // In the order a student first opens them: the test, the help and the
    // scheme from the main window, then the lesson's windows.
    startup.prepareAheadOnceUp(
        {Test.get(), Help.get(), Shem.get(), Work.get(), Inp.get(), Polar.get(), Value2.get(), Table.get()});
}

QIcon Program::windowIcon(pictures::IconKind kind) {
    QIcon &icon = m_icons.at(pictures::indexOf(kind));
    if (icon.isNull()) {
        // Drawn here if no worker has started it; an icon that cannot be
        // drawn is left out rather than the program ended.
        try {
            icon = pictures::windowIcon(m_iconImages.at(pictures::indexOf(kind)).result());
        } catch (const std::exception &) {
        }
    }
    return icon;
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
    startup.startOnceShown(Form1.get());
    return forms::run(*Form1);
}
