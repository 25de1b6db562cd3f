#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace forms {

// An error raised by the platform layer, such as a file that cannot be
// opened. Its message is what the error display shows.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The program file's name without folder and extension, every letter after
// the first in lower case.
QString applicationTitle();
QString applicationTitle(const QString &programPath);

// The error display: a modal message box with an error icon, one button
// reading "OK" in every language, the application title as caption and the
// message followed by a full stop.
void showError(const QString &message);
// The text the error display shows for a message.
QString errorText(const QString &message);

// Runs a handler; an Error it raises goes to the error display with its
// message, running out of memory as "Out of memory", any other exception
// with its own text (or "Unknown error"). Nothing it raises goes further.
void runGuarded(const std::function<void()> &handler);

} // namespace forms
