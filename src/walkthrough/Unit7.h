#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

// The table of the non-uniform quantization: the base and additional
// reference signals of every segment.
class TTable : public forms::Form {
    Q_OBJECT
public:
    TTable(const QIcon &icon, forms::Picture table);

    forms::Image *Image1;
    forms::Button *Button1;

    void Button1Click();
};
