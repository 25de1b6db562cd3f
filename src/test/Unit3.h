#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

struct AppState;
struct WindowLinks;

// The admission test window.
class TTest : public forms::Form {
    Q_OBJECT
public:
    explicit TTest(AppState &state);

    // Bound to the window's activation.
    void Form();

private:
    AppState &m_state;
};
