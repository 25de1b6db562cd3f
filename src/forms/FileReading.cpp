#include "forms/FileReading.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

QByteArray readFile(const QString &name, qint64 maxBytes) {
    const auto cannotOpen = [&name] {
        return Error(QStringLiteral("Cannot open file %1").arg(name));
    };
    const auto tooLarge = [&name, maxBytes] {
        return Error(QStringLiteral("File %1 is too large (over %2 KiB)").arg(name).arg(maxBytes / 1024));
    };
    // Opened without waiting: a FIFO would otherwise block the open until a
    // writer comes. What was opened is then checked, not the name, so the
    // file cannot be swapped between the check and the read.
    const QByteArray path = QFile::encodeName(name);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw cannotOpen();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotOpen();
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw cannotOpen();
    if (info.st_size > maxBytes)
        throw tooLarge();
    // A file that grows while it is read, or one whose size the system does
    // not know in advance, is still held to the limit: one byte more than it
    // is asked for tells.
    QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen();
    if (data.size() > maxBytes)
        throw tooLarge();
    return data;
}

} // namespace forms
