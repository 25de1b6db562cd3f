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

// The program with the current folder the sample's while its windows are
// made; its windows are reached by their names (f.Value2, f.Help, ...).
struct ProgramWindows : private InHelpFolder, public Program {
    ProgramWindows() { leave(); }
};

} // namespace testing
