#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

struct AppState;
struct WindowLinks;

// The polarity window: the sign of the sample from the first symbol.
class TPolar : public forms::Form {
    Q_OBJECT
public:
    explicit TPolar(AppState &state);

    // Bound to the window's activation.
    void FormCreate();

private:
    AppState &m_state;
};
