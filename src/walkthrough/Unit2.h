#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

struct AppState;
struct WindowLinks;

// The theory window: the hub of the decoding walkthrough.
class TWork : public forms::Form {
    Q_OBJECT
public:
    TWork(AppState &state, const WindowLinks &links);

private:
    AppState &m_state;
    const WindowLinks &m_links;
};
