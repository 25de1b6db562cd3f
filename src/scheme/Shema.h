#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

// The structural scheme of the decoder and its guided run.
class TShem : public forms::Form {
    Q_OBJECT
public:
    TShem();

    // Bound to both the window's creation and its activation.
    void Form();
};
