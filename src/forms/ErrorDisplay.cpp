#include "forms/ErrorDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <exception>
#include <new>

namespace forms {

Error::Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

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

} // namespace forms
