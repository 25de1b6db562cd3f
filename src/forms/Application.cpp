#include "forms/Application.h"

#include "forms/Accessibility.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Style.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>

#include <exception>
#include <memory>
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
    // The user's language, as the environment gives it (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG), unless the default locale was set.
    installQtTranslation(QLocale());
    // Our interfaces for the windows, panels, pictures and memos; Qt's own
    // serve the rest.
    installAccessibility();
}

namespace {

// The translator installQtTranslation() installed last, found again by name
// among the application object's children, which own it.
const QString QtTranslationName = QStringLiteral("forms.qtTranslation");

} // namespace

bool installQtTranslation(const QLocale &locale) {
    return installQtTranslation(locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool installQtTranslation(const QLocale &locale, const QString &folder) {
    QCoreApplication *app = QCoreApplication::instance();
    for (QTranslator *old : app->findChildren<QTranslator *>(QtTranslationName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // Only qtbase: the program uses no other Qt module with texts of its
    // own. Debian ships the catalogues in qt6-translations-l10n, which the
    // package depends on; run from a build without it, Qt speaks English.
    auto translator = std::make_unique<QTranslator>(app);
    translator->setObjectName(QtTranslationName);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return false;
    return QCoreApplication::installTranslator(translator.release());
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
    // The button's text is the program's own, not Qt's: a catalogue or a
    // platform theme would otherwise name it ("ОК", "&OK").
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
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
