#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include "model/AppState.h"

// The theory window: the hub of the decoding walkthrough. It opens the
// entry dialog and, once a combination has been accepted, the polarity and
// value windows that explain it.
class TWork : public forms::Form {
    Q_OBJECT
public:
    // The windows the theory window opens.
    struct Links {
        forms::Form &Inp;
        forms::Form &Polar;
        forms::Form &Value2;
    };

    TWork(model::AppState &state, const Links &links, const QIcon &icon, forms::Picture photo);

    forms::Image *Image1;
    forms::Label *Label1;
    forms::Button *Button1;
    forms::Button *Button2;
    forms::Button *Button3;
    forms::Button *BitBtn1;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

private:
    model::AppState &m_state;
    Links m_links;
};
