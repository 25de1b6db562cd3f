#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <QByteArray>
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

protected:
    void onCreation() override { FormCreate(); }
};

// The help file's text. The file is Windows-1251 text, but a teacher who
// edits it with a current editor saves UTF-8: a file that starts with a
// UTF-8 byte-order mark, or that is valid UTF-8 with non-ASCII bytes, is
// read as UTF-8; everything else as Windows-1251.
QString decodeHelpText(const QByteArray &data);
