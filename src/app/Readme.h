#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <QString>

// The help window: the text of data001.txt, read once at start-up.
class THelp : public forms::Form {
    Q_OBJECT
public:
    explicit THelp(const QIcon &icon);

    forms::Memo *Memo1;
    forms::Button *BitBtn1;

    void FormCreate();
    void BitBtn1Click();

    static const QString HelpFileName;
    // No help text comes near this; a larger file is refused unread.
    static constexpr qint64 HelpFileLimit = qint64(1024) * 1024;

protected:
    void onCreation() override { FormCreate(); }
};
