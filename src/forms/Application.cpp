#include "forms/Application.h"

#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Panel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStyleFactory>

#include <exception>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms {

Error::Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

void initialise(QApplication &app) {
    installFontSubstitutions();
    // Fusion draws the same on every desktop; the proxy keeps the look of
    // controls on a disabled panel.
    QApplication::setStyle(new PanelAwareStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QApplication::setFont(classicFont(QStringLiteral("MS Sans Serif"), 11));
    // Windows are hidden, never closed, and the main form's close ends the
    // program explicitly.
    app.setQuitOnLastWindowClosed(false);
}

QString applicationTitle(const QString &programPath) {
    QString name = QFileInfo(programPath).completeBaseName();
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString applicationTitle() {
    return applicationTitle(QCoreApplication::applicationFilePath());
}

QString errorText(const QString &message) {
    if (message.isEmpty() || message.endsWith(QLatin1Char('.')))
        return message;
    return message + QLatin1Char('.');
}

void showError(const QString &message) {
    QMessageBox box(QMessageBox::Critical, applicationTitle(), errorText(message), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void runGuarded(const std::function<void()> &handler) {
    if (!handler)
        return;
    // Whatever a handler raises ends the handler, not the program.
    try {
        handler();
    } catch (const Error &e) {
        showError(e.message());
    } catch (const std::bad_alloc &) {
        showError(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error"));
    }
}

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

int run(Form &mainForm) {
    QObject::connect(&mainForm, &Form::mainFormClosed, qApp, [] { QCoreApplication::exit(0); });
    mainForm.showAsMain();
    return QApplication::exec();
}

} // namespace forms
