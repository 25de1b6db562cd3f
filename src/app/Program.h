#pragma once

#include "app/Unit1.h"
#include "forms/Picture.h"
#include "model/AppState.h"
#include "pictures/Icons.h"

#include <QIcon>

#include <array>
#include <memory>
#include <span>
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
// once, hidden, in the order of windowTable(), and destroyed at exit in the
// reverse order. The program, the tests and the benchmarks build the
// windows through this one sequence.
class Program {
public:
    // Makes the windows in order, each handed the shared state, the windows
    // it opens, its icon and its pictures; each window's creation handler
    // runs as the window is made.
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and runs until it closes; returns the exit code.
    // Once the main window has painted its first frame, the other windows
    // are prepared ahead while the program is idle (Form::prepare()), in the
    // order a student first opens them.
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

    // One window of the table: its name, how it is made from the program
    // (its state, its pictures and the windows made before it), and where
    // it comes in the order a student first opens the windows (-1 for the
    // main window, which is shown at once).
    struct WindowRow {
        const char *name;
        forms::Form *(*make)(Program &);
        int opened;
    };
    // Every window, in the order they are made, the main window first.
    static std::span<const WindowRow> windowTable();
    // The windows as made, in the table's order.
    std::vector<forms::Form *> windows() const;
    // The windows a student opens, in the order they first open them.
    std::vector<forms::Form *> inOpeningOrder() const;

private:
    static const WindowRow Windows[];
    // Makes a window, runs its creation handler and keeps it.
    template <class Window, class... Args> Window *make(Args &&...args);
    // The window icon of a kind, drawn once: every window of that kind gets
    // the same icon.
    QIcon icon(pictures::IconKind kind);
    // Prepares the next window not yet shown, one per turn of the event
    // loop, while no window the student opened is up.
    void prepareNext(std::size_t next);

    std::vector<std::unique_ptr<forms::Form>> m_windows;
    std::array<QIcon, pictures::IconKindCount> m_icons;
    // Drawn when first needed: as their window is prepared or shown.
    forms::Picture m_diagram;
    forms::Picture m_photo;
    forms::Picture m_table;
    forms::Picture m_chartAxes;
};
