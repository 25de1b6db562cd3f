#include "forms/Application.h"

#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/Panel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStyleFactory>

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
    try {
        handler();
    } catch (const Error &e) {
        showError(e.message());
    }
}

QByteArray readFile(const QString &name) {
    QFile file(name);
    // A directory opens as a file on Linux but cannot be read as text.
    if (QFileInfo(name).isDir() || !file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(name));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Cannot open file %1").arg(name));
    return data;
}

int run(Form &mainForm) {
    QObject::connect(&mainForm, &Form::mainFormClosed, qApp, [] { QCoreApplication::exit(0); });
    mainForm.showAsMain();
    return QApplication::exec();
}

} // namespace forms
