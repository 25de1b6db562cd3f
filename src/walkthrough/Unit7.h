#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

// The table of the non-uniform quantization.
class TTable : public forms::Form {
    Q_OBJECT
public:
    TTable();
};
