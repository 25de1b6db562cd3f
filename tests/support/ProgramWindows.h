#pragma once

// The program's nine windows made by the start-up's own sequence (Program),
// so a test drives the windows exactly as the program links them, not a
// copy of its own.

#include "admission/Unit3.h"
#include "app/Program.h"
#include "app/Readme.h"
#include "app/Unit1.h"
#include "scheme/Shema.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QDir>
#include <QString>

#include <memory>

namespace testing {

// The current folder is the one holding the sample help file while the
// windows are made, as when the program starts from its menu entry; the
// previous folder is back once the windows are made.
class InHelpFolder {
public:
    InHelpFolder() : m_previous(QDir::currentPath()) {
        QDir::setCurrent(QStringLiteral(IKM30_SOURCE_DIR "/assets"));
    }
    void leave() const { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

struct ProgramWindows {
    // Made first: the help window reads its text as it is made.
    InHelpFolder helpFolder;
    Program program;
    model::AppState &state = program.state;
    std::unique_ptr<TForm1> &Form1 = program.Form1;
    std::unique_ptr<TInp> &Inp = program.Inp;
    std::unique_ptr<TTable> &Table = program.Table;
    std::unique_ptr<TValue2> &Value2 = program.Value2;
    std::unique_ptr<TPolar> &Polar = program.Polar;
    std::unique_ptr<TWork> &Work = program.Work;
    std::unique_ptr<TTest> &Test = program.Test;
    std::unique_ptr<TShem> &Shem = program.Shem;
    std::unique_ptr<THelp> &Help = program.Help;

    ProgramWindows() { helpFolder.leave(); }
};

} // namespace testing
