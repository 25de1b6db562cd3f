#pragma once

#include "app/AppState.h"

#include <memory>

namespace forms {
class Form;
}

class TForm1;
class TInp;
class TTable;
class TValue2;
class TPolar;
class TWork;
class TTest;
class TShem;
class THelp;

// The windows a window shows. Filled in as the windows are created, so a
// window created early can show one created after it.
struct WindowLinks {
    forms::Form *Form1 = nullptr;
    forms::Form *Inp = nullptr;
    forms::Form *Table = nullptr;
    forms::Form *Value2 = nullptr;
    forms::Form *Polar = nullptr;
    forms::Form *Work = nullptr;
    forms::Form *Test = nullptr;
    forms::Form *Shem = nullptr;
    forms::Form *Help = nullptr;
};

// The running program: its shared state and its nine windows, each created
// once, hidden, in a fixed order, and destroyed at exit.
class Program {
public:
    // Creates the windows in order; the creation handlers of the value,
    // scheme and help windows run as their windows are created.
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and runs until it closes; returns the exit code.
    int run();

    AppState state;
    WindowLinks links;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TInp> Inp;
    std::unique_ptr<TTable> Table;
    std::unique_ptr<TValue2> Value2;
    std::unique_ptr<TPolar> Polar;
    std::unique_ptr<TWork> Work;
    std::unique_ptr<TTest> Test;
    std::unique_ptr<TShem> Shem;
    std::unique_ptr<THelp> Help;
};
