#pragma once

#include "app/Unit1.h"
#include "forms/MeasuringAhead.h"
#include "model/AppState.h"

#include <memory>
#include <optional>

class TInp;
class TTable;
class TValue2;
class TPolar;
class TWork;
class TTest;
class TShem;
class THelp;

// The running program: its shared state and its nine windows, each created
// once, hidden, in a fixed order, and destroyed at exit. The program and the
// tests build the windows through this one sequence.
class Program {
public:
    // Creates the windows in order, each handed the shared state, the
    // windows it opens and its pictures; each window's creation handler runs
    // as the window is created.
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and runs until it closes; returns the exit code.
    int run();

    model::AppState state;
    // The windows the main window opens, all made after it.
    TForm1::Links mainLinks;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TInp> Inp;
    std::unique_ptr<TTable> Table;
    std::unique_ptr<TValue2> Value2;
    std::unique_ptr<TPolar> Polar;
    std::unique_ptr<TWork> Work;
    std::unique_ptr<TTest> Test;
    std::unique_ptr<TShem> Shem;
    std::unique_ptr<THelp> Help;

private:
    // Kept until the program ends, so that its worker's fonts go while the
    // main window is shown rather than before.
    std::optional<forms::MeasuringAhead> m_measuring;
};
