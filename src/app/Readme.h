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
    // No help text comes near this; a larger file is refused unread.
    static constexpr qint64 HelpFileLimit = 1024 * 1024;

protected:
    void onCreation() override { FormCreate(); }
};

// The help file's text. The file is Windows-1251 text, but a teacher who
// edits it with a current editor saves UTF-8: a file that starts with a
// UTF-8 byte-order mark, or whose non-ASCII bytes are UTF-8 but for a few
// stray bytes (at most one for every eight valid characters), is read as
// UTF-8, each stray byte shown as the replacement character U+FFFD;
// everything else as Windows-1251. Windows-1251 Russian text is almost no
// valid UTF-8 at all, so the two do not mix up.
QString decodeHelpText(const QByteArray &data);
