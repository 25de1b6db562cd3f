#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include "model/AppState.h"

// The code combination entry dialog. It is a form of ours rather than a
// dialog with default and cancel buttons: Enter and Esc in the edit box
// press nothing, and each showing starts with what the last one left.
class TInp : public forms::Form {
    Q_OBJECT
public:
    TInp(model::AppState &state, const QIcon &icon);

    forms::Label *Label1;
    forms::Label *Label2;
    forms::Bevel *Bevel1;
    forms::Edit *Edit1;
    forms::Button *Button2;
    forms::Button *Button1;

    void Button1Click();
    void Button2Click();

private:
    model::AppState &m_state;
};
