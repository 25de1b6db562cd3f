#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Panel.h"

#include "model/AppState.h"

// The polarity window: how the sign of the sample is read from the first
// symbol, applied to the student's current combination.
class TPolar : public forms::Form {
    Q_OBJECT
public:
    TPolar(model::AppState &state, const QIcon &icon);

    forms::Panel *Panel1;
    forms::Label *Label1;
    forms::Label *Label2;
    forms::Label *Label3;
    forms::Label *Label4;
    forms::Label *Label5;
    forms::Label *Label6;
    forms::Label *Label7;
    forms::Button *BitBtn2;

    // Bound to the window's activation: fills the two labels from the
    // combination current at that moment.
    void FormCreate();
    void Button1Click();

private:
protected:
    void onActivation() override { FormCreate(); }

private:
    model::AppState &m_state;
};
