// The time from a click to a window mapped and painted, on the window's first
// opening: what a student waits for after pressing the button that opens it.
//
//   ikm30-bench-open --window NAME [--after MS]   one of the program's windows
//   ikm30-bench-open --bare WIDTH HEIGHT [--after MS]
//                                                 the baseline: a bare dialog
//   ikm30-bench-open --list                       each window's name and size
//
// With --window the program starts as main.cpp starts it (Program from
// app/Program.h, all nine windows made, the main window shown by
// Program::run()). Once the main window has painted its first frame (and MS
// milliseconds more, 0 unless --after says otherwise) the window is opened
// through Form::showModal(), the call each button's click handler makes, from
// the main window's event loop as a click would come. The measurement ends at
// the window's first frame painted once it is exposed (under X11: mapped).
//
// Only the first opening of a window pays for its fonts, its glyphs and its
// pictures, so each process opens one window and ends: the launcher starts it
// again for every sample (ikm30-bench-launch --from click).
//
// The state a student reaches a window with is set directly before the click
// (the theory and scheme windows need the admission, the polarity, value and
// table windows a valid combination): only the opening is measured.
//
// With --bare a bare Qt main window (one label and five buttons, the start-up
// baseline) opens a bare QDialog of the given client size with one label and
// one button through QDialog::exec(), the same way and at the same moment.
//
// Printed on standard output for the launcher: "stage main window painted",
// "stage click" and "first-paint" with CLOCK_MONOTONIC nanoseconds.
#include "BareWindow.h"

#include "app/Launch.h"
#include "app/Program.h"
#include "forms/Application.h"
#include "forms/FirstFrame.h"
#include "forms/Painting.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void print(const char *what, long long ns) {
    std::printf("%s %lld\n", what, ns);
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string &what) {
    std::fprintf(stderr, "ikm30-bench-open: %s\n", what.c_str());
    std::exit(1);
}

// The end of the measurement: no teardown, which would otherwise delay the
// launcher's next round.
[[noreturn]] void reportAndExit() {
    print("first-paint", monotonicNs());
    _exit(0);
}

// Once `mainWindow` is painted and `afterMs` more have passed, records the
// click and calls `open`, which opens the measured window; its first frame
// ends the process.
void clickOnceShown(QWidget *mainWindow, int afterMs, QWidget *opened, std::function<void()> open) {
    forms::onFirstFrame(mainWindow, [mainWindow, afterMs, opened, open = std::move(open)] {
        print("stage main window painted", monotonicNs());
        QTimer::singleShot(afterMs, mainWindow, [opened, open] {
            forms::onFirstFrame(opened, [] { reportAndExit(); });
            print("stage click", monotonicNs());
            open();
        });
    });
}

struct Window {
    const char *name;
    forms::Form *form;
};

// Every window but the main one, by the names of the program's table.
std::vector<Window> windowsOf(const Program &program) {
    std::vector<Window> windows;
    const std::vector<forms::Form *> made = program.windows();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (made[i] != program.Form1)
            windows.push_back({Program::Windows[i].name, made[i]});
    return windows;
}

// What a student has done by the time the window can be opened.
void reachableState(model::AppState &state, const std::string &name) {
    if (name == "Test" || name == "Help")
        return;
    // Everything else is reached through the theory or the scheme window,
    // which open once the student is admitted.
    state.admitted = true;
    state.testScore = 4;
    if (name == "Polar" || name == "Value2" || name == "Table") {
        state.codeCombination = "10110011";
        state.codeValid = true;
    }
}

int openProgramWindow(int argc, char *argv[], const std::string &name, int afterMs, bool list) {
    QApplication app = launch::makeApplication(argc, argv);
    forms::initialise(app);
    forms::givePaintingItsThread();
    Program program;
    if (list) {
        for (const Window &w : windowsOf(program))
            std::printf("%s %d %d\n", w.name, w.form->width(), w.form->height());
        return 0;
    }
    forms::Form *window = nullptr;
    std::string names;
    for (const Window &w : windowsOf(program)) {
        names += (names.empty() ? "" : ", ") + std::string(w.name);
        if (name == w.name)
            window = w.form;
    }
    if (window == nullptr)
        fail("no window named " + name + " (" + names + ")");
    clickOnceShown(program.Form1, afterMs, window, [&program, window, name] {
        reachableState(program.state, name);
        window->showModal();
    });
    return program.run();
}

int openBareDialog(int argc, char *argv[], int width, int height, int afterMs) {
    QApplication app(argc, argv);
    // The start-up baseline's window: the main window's client area, one
    // label and five buttons.
    QWidget window;
    bench::makeBareMainWindow(window, true, true);
    // Made with the main window, as the program makes its windows, and
    // shown modally when the click comes.
    QDialog dialog;
    dialog.resize(width, height);
    dialog.setWindowTitle(QStringLiteral("Декодер"));
    new QLabel(QStringLiteral("Кодовая комбинация"), &dialog);
    auto *button = new QPushButton(QStringLiteral("Выход"), &dialog);
    button->setGeometry(20, height - 50, 120, 30);
    window.show();
    clickOnceShown(&window, afterMs, &dialog, [&dialog] { dialog.exec(); });
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[]) {
    std::string window;
    int bareWidth = 0;
    int bareHeight = 0;
    int afterMs = 0;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc)
            window = argv[++i];
        else if (std::strcmp(argv[i], "--bare") == 0 && i + 2 < argc) {
            bareWidth = std::atoi(argv[++i]);
            bareHeight = std::atoi(argv[++i]);
            if (bareWidth <= 0 || bareHeight <= 0)
                fail("--bare needs a width and a height");
        } else if (std::strcmp(argv[i], "--after") == 0 && i + 1 < argc)
            afterMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--list") == 0)
            list = true;
        else
            fail("usage: ikm30-bench-open --window NAME | --bare WIDTH HEIGHT | --list [--after MS]");
    }
    if (afterMs < 0)
        fail("--after must not be negative");
    if (bareWidth > 0)
        return openBareDialog(argc, argv, bareWidth, bareHeight, afterMs);
    if (window.empty() && !list)
        fail("usage: ikm30-bench-open --window NAME | --bare WIDTH HEIGHT | --list [--after MS]");
    return openProgramWindow(argc, argv, window, afterMs, list);
}
