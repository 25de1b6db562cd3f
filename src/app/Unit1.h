#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include "model/AppState.h"

// The main window: the program's home screen and its admission gate.
class TForm1 : public forms::Form {
    Q_OBJECT
public:
    // The windows the main window opens. They are made after it, so the
    // window keeps a reference that the program fills in once they exist.
    struct Links {
        forms::Form *Test = nullptr;
        forms::Form *Work = nullptr;
        forms::Form *Shem = nullptr;
        forms::Form *Help = nullptr;
    };

    TForm1(model::AppState &state, const Links &links, const QIcon &icon);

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

    model::AppState &m_state;
    const Links &m_links;
};
