#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

struct AppState;
struct WindowLinks;

// The code combination entry dialog.
class TInp : public forms::Form {
    Q_OBJECT
public:
    explicit TInp(AppState &state);

private:
    AppState &m_state;
};
