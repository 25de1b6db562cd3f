#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

struct AppState;
struct WindowLinks;

// The sample value window: the walkthrough of the sample's size.
class TValue2 : public forms::Form {
    Q_OBJECT
public:
    TValue2(AppState &state, const WindowLinks &links);

    void FormCreate();
    void Form();

private:
    AppState &m_state;
    const WindowLinks &m_links;
};
