#pragma once

#include "app/Unit1.h"
#include "forms/Startup.h"
#include "model/AppState.h"
#include "pictures/Icons.h"

#include <QFuture>
#include <QIcon>

#include <array>
#include <memory>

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
    // Creates the windows in order, each handed the start-up, the shared
    // state, the windows it opens, its icon and its pictures; each window's
    // creation handler runs as the window is created.
    Program();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Shows the main window and runs until it closes; returns the exit code.
    int run();

    // Made first and gone last: every window is made with it, and once the
    // main window is up it draws the pictures the windows fetch when they
    // first show them.
    forms::Startup startup;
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
    // The window icon of a kind, made once from images drawn ahead: every
    // window of that kind gets the same icon.
    QIcon windowIcon(pictures::IconKind kind);

    static constexpr std::size_t IconKinds = pictures::IconKindCount;
    std::array<QFuture<pictures::WindowIconImages>, IconKinds> m_iconImages;
    std::array<QIcon, IconKinds> m_icons;
};
