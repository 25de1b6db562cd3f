#pragma once

#include "app/Unit1.h"
#include "forms/Picture.h"
#include "model/AppState.h"
#include "pictures/Icons.h"

#include <QIcon>

#include <array>
#include <memory>
#include <vector>

class TInp;
class TTable;
class TValue2;
class TPolar;
class TWork;
class TTest;
class TShem;
class THelp;

// The running program: its shared state and its nine windows, each made
// once, hidden, in the order of its table, and destroyed at exit in the
// reverse order. The program, the tests and the benchmarks all make the
// windows through it.
class Program {
public:
    // Makes the windows; each window's creation handler runs as it is made.
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and runs until it closes; returns the exit code.
    // Once the main window has painted its first frame, the other windows
    // are prepared (Form::prepare()) while the program is idle, in the order
    // a student first opens them.
    int run();

    model::AppState state;
    // The windows the main window opens, all made after it.
    TForm1::Links mainLinks;
    // The windows by their names; they belong to the program.
    TForm1 *Form1 = nullptr;
    TInp *Inp = nullptr;
    TTable *Table = nullptr;
    TValue2 *Value2 = nullptr;
    TPolar *Polar = nullptr;
    TWork *Work = nullptr;
    TTest *Test = nullptr;
    TShem *Shem = nullptr;
    THelp *Help = nullptr;

    // A row of the table of windows: a window's name, how it is made from
    // the program (its state, pictures and the windows made before it), and
    // its place in the order a student first opens the windows (-1 for the
    // main window, shown at once).
    struct WindowRow {
        const char *name;
        forms::Form *(*make)(Program &);
        int opened;
    };
    // Every window, in the order they are made, the main window first.
    static const WindowRow Windows[9];
    // The windows as made, in the table's order.
    std::vector<forms::Form *> windows() const;
    // The windows a student opens, in the order they first open them.
    std::vector<forms::Form *> inOpeningOrder() const;

private:
    template <class Window, class... Args> forms::Form *make(Window *&slot, Args &&...args);
    // A window icon, drawn once for every window of its kind.
    QIcon icon(pictures::IconKind kind);
    // Prepares the next window not yet opened, one per turn of the event
    // loop, while no window the student opened is up.
    void prepareNext(std::size_t next);

    std::vector<std::unique_ptr<forms::Form>> m_windows;
    std::array<QIcon, pictures::IconKindCount> m_icons;
    // Drawn when first needed: as their window is prepared or opened.
    forms::Picture m_diagram;
    forms::Picture m_photo;
    forms::Picture m_table;
    forms::Picture m_axes;
};
