#pragma once

#include <QByteArray>
#include <QString>

// Reading the help file's bytes as text. Qt Core only, so that it can be
// fuzzed on its own.

// The help file's text. The file is Windows-1251 text, but a teacher who
// edits it with a current editor saves UTF-8, or, with Windows Notepad's
// "Unicode", UTF-16 with a byte-order mark. A file that starts with a
// UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) is read as
// UTF-16 in that order where the rest is whole UTF-16 text (an even number
// of bytes, every surrogate paired, no character of the private-use area
// U+E000 to U+F8FF): Windows-1251 that starts with "яю" or "юя" is not. A
// file that starts with a UTF-8 byte-order mark, or whose non-ASCII bytes
// are UTF-8 but for a few stray bytes (at most one for every eight valid
// characters), is read as UTF-8, each stray byte shown as the replacement
// character U+FFFD; everything else as Windows-1251. Windows-1251 Russian
// text is almost no valid UTF-8 at all, so the two do not mix up.
QString decodeHelpText(const QByteArray &data);

// Windows-1251 bytes as text, every byte one character; the byte the code
// page leaves unassigned, 0x98, as U+0098.
QString fromWindows1251(const QByteArray &data);
