#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <QString>

// The lab's help text, a configuration file: <sysconfdir>/ikm30-decoder/
// data001.txt of the prefix whose bin/ is `programDir` (/etc/ikm30-decoder/
// data001.txt for the program in /usr/bin, <prefix>/etc/... for most
// others), whether or not it exists.
QString configuredHelpFilePath(const QString &programDir);

// The help file the help window reads: data001.txt in the current folder
// when anything at all stands there under that name, so that a teacher's own
// file always wins, and an unreadable one is reported rather than passed
// over; else configuredHelpFilePath(programDir), the running program's
// folder, when it exists; else the bare name, whose reading then reports
// that the file cannot be opened.
QString helpFilePath(const QString &programDir);

// The help window: the text of data001.txt, read once at start-up.
class THelp : public forms::Form {
    Q_OBJECT
public:
    // `programDir` is where the configured help file is looked for from
    // (see helpFilePath()): the running program's folder unless told
    // otherwise.
    explicit THelp(const QIcon &icon);
    THelp(const QIcon &icon, const QString &programDir);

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

private:
    QString m_programDir;
};
