#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

struct AppState;
struct WindowLinks;

// The main window: the program's home screen and its admission gate.
class TForm1 : public forms::Form {
    Q_OBJECT
public:
    TForm1(AppState &state, const WindowLinks &links);

    forms::Label *Label1;
    forms::Label *Label2;
    forms::Label *Label3;
    forms::Bevel *Bevel1;
    forms::Button *TestButton;
    forms::Button *WorkButton;
    forms::Button *ExitButton;
    forms::StaticText *StaticText1;
    forms::StaticText *StaticText2;
    forms::Button *PracticButton;
    forms::Button *HelpButton;

    void HelpButtonClick();
    void Button1Click();
    void Button2Click();
    void PracticButtonClick();
    void Button3Click();
    void Label2Click();

    // The credits line: the team, the department and the year.
    static const QString CreditsText;

private:
    void hideGateControls();
    void showButtons();
    void unlock();

    AppState &m_state;
    const WindowLinks &m_links;
};
