// libFuzzer target for the help window's memo: the input bytes are a help
// file, decoded with decodeHelpText() as the help window decodes it, and
// the text goes into a memo made as the help window makes its own
// (forms::Memo::setLines()). fuzz/run.sh builds it with CMake
// (-DIKM30_BUILD_FUZZ=ON) and runs it. One application, on the offscreen
// platform unless QT_QPA_PLATFORM names another, and one memo serve every
// input, so that what one text leaves behind meets the next.
//
// For any bytes:
//
//   - setLines(), drawing the memo and adding a line afterwards return,
//     without crashing, hanging or reading out of bounds;
//   - lineCount() is lines().size();
//   - the lines are the text split at its line ends, every other character
//     (NUL, other control characters, U+FFFC and the like) kept in order:
//     nothing is lost. The line ends are CR LF, CR and LF, and the four
//     characters Qt's text document always draws as line breaks: U+2028
//     (line separator), U+2029 (paragraph separator) and U+FDD0/U+FDD1 (the
//     marks it keeps for frames). A final line end closes the last line and
//     adds no empty one; an empty text has no lines;
//   - the memo shows as many lines as it counts: its plain text has
//     lineCount() lines, and each line, laid out in the memo's font without
//     wrapping, is a single line of the layout;
//   - a line added afterwards follows the loaded ones.
#include "app/HelpText.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Fonts.h"
#include "forms/Form.h"

#include <QApplication>
#include <QTextLayout>
#include <QTextOption>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The text of the input being run, for the report of a broken property.
QString currentText;

void check(bool condition, const char *property) {
    if (condition)
        return;
    std::fprintf(stderr, "\nproperty broken: %s\ntext (%lld UTF-16 units):", property,
                 static_cast<long long>(currentText.size()));
    for (const QChar c : currentText)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(c.unicode()));
    std::fprintf(stderr, "\n");
    std::abort();
}

bool endsLine(char16_t c) {
    switch (c) {
    case u'\n':
    case u'\r':
    case 0x2028:
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

// The lines of a text, by a scan of its own rather than the memo's way.
QStringList linesOf(const QString &text) {
    QStringList lines;
    QString line;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!endsLine(c)) {
            line += text[i];
            open = true;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines << line;
        line.clear();
        open = false;
    }
    if (open)
        lines << line;
    return lines;
}

// How many lines a line of the memo takes when nothing wraps.
int unwrappedLineCount(const QString &line, const QFont &font) {
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(1e6);
        ++count;
    }
    layout.endLayout();
    return count;
}

// The help window's memo, in a window of the help window's size.
struct HelpWindow {
    QApplication app;
    forms::Form form;
    forms::Memo *memo;

    HelpWindow(int &argc, char **argv) : app(argc, argv) {
        forms::initialise(app);
        form.setOuterSize(546, 385);
        memo = new forms::Memo(form.client(), 8, 8, 521, 297);
        memo->setFont(forms::classicFont(QStringLiteral("Courier"), 11));
        memo->addLine(QStringLiteral("Memo1"));
        form.show();
        QApplication::processEvents();
    }
};

// Never destroyed: at exit, Qt's own statics would go before it.
HelpWindow *helpWindow = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application gets a command line of its own: it would take out of
    // libFuzzer's the options it knows.
    static int argc = 1;
    static char *args[] = {(*argv)[0], nullptr};
    helpWindow = new HelpWindow(argc, args);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = decodeHelpText(bytes);
    currentText = text;
    forms::Memo &memo = *helpWindow->memo;

    memo.setLines(text);
    const QStringList lines = memo.lines();
    check(memo.lineCount() == lines.size(), "lineCount() is the number of lines");
    check(lines == linesOf(text), "the lines are the text's lines");

    // What the memo shows.
    if (lines.isEmpty())
        check(memo.toPlainText().isEmpty(), "an empty memo shows no text");
    else
        check(memo.toPlainText().count(u'\n') + 1 == lines.size(), "the plain text has lineCount() lines");
    for (const QString &line : lines)
        check(unwrappedLineCount(line, memo.font()) == 1, "each line is drawn as one line");
    memo.grab();

    memo.addLine(QStringLiteral("z"));
    check(memo.lines() == lines + QStringList{QStringLiteral("z")}, "an added line follows the loaded ones");
    check(memo.lineCount() == lines.size() + 1, "an added line is counted");
    return 0;
}
