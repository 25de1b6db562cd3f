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
    // No help text comes near this (the shipped one is about 4 KiB, and
    // 256 KiB is well over a hundred pages); a larger file is refused
    // unread. The memo holds the text several times over while it lays it
    // out, so the limit also bounds what a large file costs at start-up.
    static constexpr qint64 HelpFileLimit = qint64(256) * 1024;

protected:
    void onCreation() override { FormCreate(); }
};
