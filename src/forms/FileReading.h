#pragma once

#include "forms/ErrorDisplay.h"

#include <QByteArray>
#include <QString>

namespace forms {

// Reads a whole file by the name given (a bare name is taken from the
// current directory). Only a regular file is read: a directory, a FIFO, a
// device or a socket counts as a file that cannot be opened, and the open
// never waits for a writer. Raises Error "Cannot open file <name>" when the
// file cannot be opened for reading or fails while it is read, and Error
// "File <name> is too large (over <n> KiB)" when it holds more than
// `maxBytes` bytes, without reading it.
QByteArray readFile(const QString &name, qint64 maxBytes);

} // namespace forms
