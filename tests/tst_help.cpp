// The help window: data001.txt read once at start-up, in the encodings a
// teacher may save it in, from the current folder or else from the copy
// installed beside the program, every way the file can fail to be there,
// and Qt's own texts in the memo's context menu in the user's language.

#include "app/HelpText.h"
#include "app/Readme.h"
#include "forms/Application.h"
#include "forms/ErrorDisplay.h"
#include "forms/QtTranslation.h"
#include "pictures/Icons.h"
#include "support/Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray cp1251(const QString &text) {
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

// Bytes as the system's own converter reads Windows-1251.
QString fromCp1251(const QByteArray &data) {
    QStringDecoder decoder("windows-1251");
    return decoder(data);
}

void writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// The help window created with the current directory as it is, looking
// for the installed copy from `programDir` (the test's own folder unless
// given); an error box that comes up is answered with OK and its text kept.
struct Created {
    std::unique_ptr<THelp> help;
    QStringList errors;

    explicit Created(const QString &programDir = QString()) {
        QPointer<QTimer> watch = testing::onNextModal(
            [this](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                QVERIFY(box);
                QCOMPARE(box->icon(), QMessageBox::Critical);
                QCOMPARE(box->windowTitle(), forms::applicationTitle());
                QCOMPARE(box->buttons().size(), 1);
                QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
                QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
                errors << box->text();
                QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
            },
            1000);
        const QIcon icon = pictures::windowIcon(pictures::IconKind::QuestionMark);
        help =
            programDir.isNull() ? std::make_unique<THelp>(icon) : std::make_unique<THelp>(icon, programDir);
        // The error box is modal: it has come and gone when this returns.
        help->runCreation();
        delete watch;
    }
};

// The texts of the context menu a right click on the widget brings up, in
// their order, without separators, accelerator marks and the shortcuts
// shown after a tab; the menu is closed again.
QStringList contextMenuTexts(QAbstractScrollArea *widget) {
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->viewport()->mapToGlobal(at));
    QApplication::sendEvent(widget->viewport(), &event);
    // The menu pops up and the event returns: it is the open popup now.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu)
        return {QStringLiteral("(no menu)")};
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    menu->close();
    return texts;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_previousDir;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void decoding_data();
    void decoding();
    void everyWindows1251Byte();
    void window();
    void lineEnds_data();
    void lineEnds();
    void emptyFileGivesEmptyMemo();
    void unreadableFile_data();
    void unreadableFile();
    void installedCopy_data();
    void installedCopy();
    void configuredPath_data();
    void configuredPath();
    void qtTextsInTheUsersLanguage_data();
    void qtTextsInTheUsersLanguage();
    void largeFileIsReadWhole();
    void textStaysBetweenShowings();
    void shippedHelpText();
};

void TestHelp::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestHelp::cleanupTestCase() {
    QDir::setCurrent(m_previousDir);
}

void TestHelp::cleanup() {
    QFile::remove(QStringLiteral("data001.txt"));
    QDir().rmdir(QStringLiteral("data001.txt"));
    QVERIFY(!QFileInfo::exists(QStringLiteral("data001.txt")) &&
            !QFileInfo(QStringLiteral("data001.txt")).isSymLink());
}

void TestHelp::decoding_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    const QString russian = QStringLiteral("Справка: нажмите «Тестирование» — ёЁ №");
    QTest::newRow("windows-1251") << cp1251(russian) << russian;
    QTest::newRow("utf-8") << russian.toUtf8() << russian;
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + russian.toUtf8() << russian;
    QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("ascii") << QByteArray("Help\r\ntext") << QStringLiteral("Help\r\ntext");
    QTest::newRow("empty") << QByteArray() << QString();
    // Windows-1251 that happens to hold one valid UTF-8 pair stays
    // Windows-1251: as many stray bytes as valid characters.
    const QByteArray mixed = cp1251(QStringLiteral("Ђ")) + QByteArray("\xD0\x9F");
    QTest::newRow("1251 that is almost utf-8") << mixed << QStringLiteral("ЂРџ");
    // UTF-8 but for a stray byte or two stays UTF-8; each stray byte shows
    // as the replacement character.
    const QString fffd(QChar::ReplacementCharacter);
    QTest::newRow("utf-8, one stray byte")
        << russian.toUtf8() + QByteArray("\xFF") + russian.toUtf8() << russian + fffd + russian;
    QTest::newRow("utf-8, a cut sequence and a lone continuation")
        << QByteArray("\xD0") + russian.toUtf8() + QByteArray("\x80 ") << fffd + russian + fffd + u' ';
    QTest::newRow("utf-8 with bom and a stray byte")
        << QByteArray("\xEF\xBB\xBF\xC0") + russian.toUtf8() << fffd + russian;
    // One stray byte for every eight valid characters is the most that
    // still reads as UTF-8.
    const QByteArray eight = QStringLiteral("абвгдеёж").toUtf8();
    const QByteArray seven = QStringLiteral("абвгдеё").toUtf8();
    QTest::newRow("utf-8, one stray byte in eight characters")
        << eight + QByteArray("\xFF") << QStringLiteral("абвгдеёж") + fffd;
    QTest::newRow("utf-8, one stray byte in seven characters")
        << seven + QByteArray("\xFF") << fromCp1251(seven + QByteArray("\xFF"));
    // Overlong forms and surrogates are not UTF-8: Windows-1251 it is.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("АЇ");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("н\u00A0Ђ");
    QTest::newRow("overlong, three bytes, lowest") << QByteArray("\xE0\x80\x80") << QStringLiteral("аЂЂ");
    QTest::newRow("overlong, three bytes, highest") << QByteArray("\xE0\x9F\xBF") << QStringLiteral("аџї");
    QTest::newRow("overlong, four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << QStringLiteral("рЏїї");
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("фђЂЂ");
    QTest::newRow("no lead byte past F4") << QByteArray("\xF5\x80\x80\x80") << QStringLiteral("хЂЂЂ");
    // The first and last code points of each of those lengths are UTF-8.
    QTest::newRow("U+0800") << QByteArray("\xE0\xA0\x80") << QStringLiteral("\u0800");
    QTest::newRow("U+10000") << QByteArray("\xF0\x90\x80\x80") << QString::fromUcs4(U"\U00010000", 1);
    // Notepad's "Unicode": UTF-16 with a byte-order mark, in either order.
    const QString wide = russian + QString::fromUcs4(U"\r\n\U0001D11E", 3);
    const auto utf16 = [](const QString &s, bool bigEndian) {
        QByteArray bytes;
        for (const QChar c : s) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    QTest::newRow("utf-16 le with bom") << QByteArray("\xFF\xFE") + utf16(wide, false) << wide;
    QTest::newRow("utf-16 be with bom") << QByteArray("\xFE\xFF") + utf16(wide, true) << wide;
    QTest::newRow("utf-16 bom only") << QByteArray("\xFF\xFE") << QString();
    // A second mark is text (a zero-width no-break space), as in UTF-8.
    QTest::newRow("utf-16 le, a second mark")
        << QByteArray("\xFF\xFE\xFF\xFE") + utf16(russian, false) << QChar(0xFEFF) + russian;
    // Windows-1251 that starts with "яю" or "юя" looks like a mark. What
    // follows is not whole UTF-16 text, and it stays Windows-1251: Russian
    // letters paired into the private-use area, a surrogate without its
    // other half (either one), an odd number of bytes.
    const QString yayu = QStringLiteral("яю") + russian;
    QTest::newRow("1251 starting with яю") << cp1251(yayu) << yayu;
    QTest::newRow("1251 starting with юя, letters only")
        << cp1251(QStringLiteral("юяабвг")) << QStringLiteral("юяабвг");
    QTest::newRow("1251 starting with яю, a lone high surrogate")
        << QByteArray("\xFF\xFE\x41\xD8\x41\x42") << QStringLiteral("яюAШAB");
    QTest::newRow("1251 starting with юя, a lone low surrogate")
        << QByteArray("\xFE\xFF\xDC\x41") << QStringLiteral("юяЬA");
    QTest::newRow("1251 starting with яю, an odd number of bytes")
        << QByteArray("\xFF\xFE\x41\x00\x42", 5) << QString::fromUtf16(u"яюA\0B", 5);
    // Without a mark, UTF-16 is not guessed at: ASCII text in it has a zero
    // byte in every pair, which reads as itself.
    QTest::newRow("utf-16 le without bom")
        << utf16(QStringLiteral("ab"), false) << QString::fromLatin1("a\0b\0", 4);
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << QString::fromUcs4(U"\U0010FFFF", 1);
}

void TestHelp::decoding() {
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QCOMPARE(decodeHelpText(data), text);
}

// Every byte of the code page reads as the system's own converter reads
// it (0x98, unassigned, included). The bytes are arranged so that the
// file is never valid UTF-8.
void TestHelp::everyWindows1251Byte() {
    QByteArray data;
    for (int byte = 0xFF; byte >= 0; --byte)
        data.append(char(byte));
    QStringDecoder reference("windows-1251");
    QVERIFY(reference.isValid());
    const QString expected = reference(data);
    QCOMPARE(expected.size(), 256);
    QCOMPARE(decodeHelpText(data), expected);
}

void TestHelp::window() {
    writeFile(QStringLiteral("data001.txt"), "x");
    Created c;
    THelp &w = *c.help;
    QCOMPARE(w.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(w.outerSize(), QSize(546, 385));
    QCOMPARE(w.placement(), forms::Form::Placement::ScreenCentre);
    QVERIFY(!w.windowIcon().isNull());
    QCOMPARE(w.Memo1->geometry(), QRect(8, 8, 521, 297));
    QCOMPARE(QFontInfo(w.Memo1->font()).family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(w.Memo1->font().pixelSize(), 11);
    QCOMPARE(w.BitBtn1->geometry(), QRect(240, 320, 75, 25));
    QCOMPARE(w.BitBtn1->text(), QStringLiteral("Все ясно"));
    QCOMPARE(QAccessible::queryAccessibleInterface(w.BitBtn1)->text(QAccessible::Name),
             QStringLiteral("Все ясно"));
}

void TestHelp::lineEnds_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("LF") << cp1251(QStringLiteral("Первая\n\nтретья\n"));
    QTest::newRow("CR LF") << cp1251(QStringLiteral("Первая\r\n\r\nтретья\r\n"));
    QTest::newRow("CR") << cp1251(QStringLiteral("Первая\r\rтретья\r"));
    QTest::newRow("no final line end") << cp1251(QStringLiteral("Первая\r\n\r\nтретья"));
    QTest::newRow("utf-8, mixed") << QStringLiteral("Первая\r\n\rтретья\n").toUtf8();
}

void TestHelp::lineEnds() {
    QFETCH(QByteArray, data);
    writeFile(QStringLiteral("data001.txt"), data);
    Created c;
    QVERIFY(c.errors.isEmpty());
    QCOMPARE(c.help->Memo1->lines(), (QStringList{"Первая", "", "третья"}));
}

void TestHelp::emptyFileGivesEmptyMemo() {
    writeFile(QStringLiteral("data001.txt"), {});
    Created c;
    QVERIFY(c.errors.isEmpty());
    QVERIFY(c.help->Memo1->lines().isEmpty());
    QVERIFY(c.help->Memo1->toPlainText().isEmpty());
}

void TestHelp::unreadableFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    const QString cannotOpen = QStringLiteral("Cannot open file data001.txt.");
    const QString tooLarge = QStringLiteral("File data001.txt is too large (over 256 KiB).");
    QTest::newRow("missing") << "missing" << cannotOpen;
    QTest::newRow("a directory") << "directory" << cannotOpen;
    QTest::newRow("a fifo without a writer") << "fifo" << cannotOpen;
    QTest::newRow("a link to /dev/zero") << "zero" << cannotOpen;
    QTest::newRow("a link to /dev/urandom") << "urandom" << cannotOpen;
    QTest::newRow("a link to itself") << "loop" << cannotOpen;
    QTest::newRow("not readable by the user") << "unreadable" << cannotOpen;
    QTest::newRow("2 GB, sparse") << "sparse" << tooLarge;
    QTest::newRow("10 MB on one line") << "line" << tooLarge;
    QTest::newRow("one byte over the limit") << "over" << tooLarge;
}

// One error box, and the window then shows its creation text: whatever
// stands under the help file's name, nothing is waited for and nothing
// large is read.
void TestHelp::unreadableFile() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    const QString name = THelp::HelpFileName;
    if (kind == u"directory") {
        QVERIFY(QDir().mkdir(name));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (kind == u"zero" || kind == u"urandom") {
        QVERIFY(QFile::link(QStringLiteral("/dev/") + kind, name));
    } else if (kind == u"loop") {
        QVERIFY(QFile::link(name, name));
    } else if (kind == u"unreadable") {
        // Root reads whatever the permissions say.
        if (::geteuid() == 0)
            QSKIP("permissions do not keep root from reading a file");
        writeFile(name, "text");
        QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
    } else if (kind == u"sparse") {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(qint64(2) << 30));
    } else if (kind == u"line") {
        writeFile(name, QByteArray(qsizetype(10) * 1024 * 1024, 'x'));
    } else if (kind == u"over") {
        writeFile(name, QByteArray(THelp::HelpFileLimit + 1, '\n'));
    }
    const QStringList before = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    Created c;
    QCOMPARE(c.errors, QStringList{error});
    QCOMPARE(c.help->Memo1->lines(), QStringList{QStringLiteral("Memo1")});
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
}

void TestHelp::installedCopy_data() {
    QTest::addColumn<QString>("here");
    // Where under the prefix the help text was installed, if anywhere.
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("errors");
    const QStringList untouched{QStringLiteral("Memo1")};
    const QStringList cannotOpen{QStringLiteral("Cannot open file data001.txt.")};
    const QStringList installedText{QStringLiteral("Справка"), QStringLiteral("установленная")};
    const QStringList localText{QStringLiteral("своя")};
    const QString etc = QStringLiteral("etc/ikm30-decoder");
    QTest::newRow("nothing here: the configuration file")
        << "nothing" << etc << installedText << QStringList();
    QTest::newRow("a file here wins") << "file" << etc << localText << QStringList();
    QTest::newRow("neither") << "nothing" << QString() << untouched << cannotOpen;
    // Where earlier packages put it: a copy left there is not the lab's.
    QTest::newRow("only a copy in the data folder")
        << "nothing" << QStringLiteral("share/ikm30-decoder") << untouched << cannotOpen;
    // What stands here under the name is the teacher's: it is reported,
    // not passed over for the configuration file.
    QTest::newRow("a directory here") << "directory" << etc << untouched << cannotOpen;
    QTest::newRow("a dangling link here") << "dangling" << etc << untouched << cannotOpen;
}

// The lab's configuration file, <prefix>/etc/ikm30-decoder/data001.txt for
// the program's <prefix>/bin, stands in for a help file missing from the
// current folder, and only for a missing one.
void TestHelp::installedCopy() {
    QFETCH(QString, here);
    QFETCH(QString, installed);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, errors);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir tree(prefix.path());
    QVERIFY(tree.mkpath(QStringLiteral("bin")));
    if (!installed.isEmpty()) {
        QVERIFY(tree.mkpath(installed));
        writeFile(tree.filePath(installed + QStringLiteral("/data001.txt")),
                  cp1251(QStringLiteral("Справка\r\nустановленная\r\n")));
    }
    const QString name = THelp::HelpFileName;
    if (here == u"file")
        writeFile(name, QStringLiteral("своя\n").toUtf8());
    else if (here == u"directory")
        QVERIFY(QDir().mkdir(name));
    else if (here == u"dangling")
        QVERIFY(QFile::link(QStringLiteral("nowhere.txt"), name));

    Created c(tree.filePath(QStringLiteral("bin")));
    QCOMPARE(c.errors, errors);
    QCOMPARE(c.help->Memo1->lines(), lines);
}

void TestHelp::configuredPath_data() {
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("path");
    QTest::newRow("/usr: the system's /etc") << "/usr/bin"
                                             << "/etc/ikm30-decoder/data001.txt";
    QTest::newRow("/usr/local") << "/usr/local/bin"
                                << "/usr/local/etc/ikm30-decoder/data001.txt";
    QTest::newRow("a home prefix") << "/home/teacher/.local/bin"
                                   << "/home/teacher/.local/etc/ikm30-decoder/data001.txt";
    QTest::newRow("/opt/<name>") << "/opt/ikm30/bin"
                                 << "/etc/opt/ikm30/ikm30-decoder/data001.txt";
    QTest::newRow("the /usr of a root elsewhere") << "/tmp/root/usr/bin"
                                                  << "/tmp/root/etc/ikm30-decoder/data001.txt";
    QTest::newRow("a folder path with dots and a slash") << "/usr/./bin/"
                                                         << "/etc/ikm30-decoder/data001.txt";
    QTest::newRow("the root as prefix") << "/bin"
                                        << "/etc/ikm30-decoder/data001.txt";
}

// Where the installed program looks for the lab's text: the same rule as
// packaging/InstallHelpText.cmake installs it by (tst_install and
// tst_package check the two agree).
void TestHelp::configuredPath() {
    QFETCH(QString, programDir);
    QFETCH(QString, path);
    QCOMPARE(configuredHelpFilePath(programDir), path);
}

void TestHelp::qtTextsInTheUsersLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("catalogues");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QStringList>("menu");
    const QStringList english{QStringLiteral("Copy"), QStringLiteral("Select All")};
    QTest::newRow("Russian") << "ru_RU" << true << true
                             << QStringList{QStringLiteral("Копировать"), QStringLiteral("Выделить всё")};
    QTest::newRow("Russian, Qt's catalogues missing") << "ru_RU" << false << false << english;
    // Qt's English catalogue holds nothing: there is nothing to install.
    QTest::newRow("English") << "en_GB" << true << false << english;
}

// Qt's own texts follow the user's language where Qt has a catalogue for it
// and stay English where it has none; the program's own stay as they are,
// the error box's one button included.
void TestHelp::qtTextsInTheUsersLanguage() {
    QFETCH(QString, locale);
    QFETCH(bool, catalogues);
    QFETCH(bool, translated);
    QFETCH(QStringList, menu);
    const QLocale before;
    const auto restore = qScopeGuard([before] {
        QLocale::setDefault(before);
        forms::installQtTranslation(before);
    });
    // The locale the start-up reads the user's language from.
    QLocale::setDefault(QLocale(locale));
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const bool installed = catalogues ? forms::installQtTranslation(QLocale())
                                      : forms::installQtTranslation(QLocale(), empty.path());
    QVERIFY2(installed == translated, "Qt's catalogues come with qt6-translations-l10n");

    writeFile(THelp::HelpFileName, "x");
    Created c;
    QCOMPARE(contextMenuTexts(c.help->Memo1), menu);
    QCOMPARE(c.help->BitBtn1->text(), QStringLiteral("Все ясно"));

    int boxes = 0;
    testing::onNextModal([&boxes](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        ++boxes;
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
        QCOMPARE(box->text(), QStringLiteral("Cannot open file data001.txt."));
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    forms::showError(QStringLiteral("Cannot open file data001.txt"));
    QCOMPARE(boxes, 1);
}

// A help text far longer than any real one, up to the limit, is read whole.
void TestHelp::largeFileIsReadWhole() {
    QByteArray data;
    const QByteArray line = cp1251(QStringLiteral("Строка справки номер %1, чтобы файл был большим.\r\n"));
    int lineCount = 0;
    for (; data.size() + line.size() + 5 <= THelp::HelpFileLimit; ++lineCount)
        data += QString::fromLatin1(line).arg(lineCount, 5, 10, QLatin1Char('0')).toLatin1();
    data.append(THelp::HelpFileLimit - data.size(), ' ');
    QCOMPARE(data.size(), THelp::HelpFileLimit);
    writeFile(QStringLiteral("data001.txt"), data);
    Created c;
    QVERIFY(c.errors.isEmpty());
    const QStringList lines = c.help->Memo1->lines();
    QCOMPARE(lines.size(), lineCount + 1);
    QCOMPARE(lines.at(lineCount - 1), QStringLiteral("Строка справки номер %1, чтобы файл был большим.")
                                          .arg(lineCount - 1, 5, 10, QLatin1Char('0')));
}

// Read once: what the file says later does not reach the window, and the
// student can neither change the text nor lose their place in it.
void TestHelp::textStaysBetweenShowings() {
    QByteArray data;
    for (int i = 0; i < 200; ++i)
        data += "line " + QByteArray::number(i) + "\r\n";
    writeFile(QStringLiteral("data001.txt"), data);
    Created c;
    THelp &w = *c.help;
    writeFile(QStringLiteral("data001.txt"), "changed");

    testing::onNextModal([&w](QWidget *shown) {
        QCOMPARE(shown, &w);
        QTest::keyClicks(w.Memo1, QStringLiteral("typed"));
        QTest::keyClick(w.Memo1, Qt::Key_Delete);
        w.Memo1->verticalScrollBar()->setValue(50);
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    });
    w.showModal();
    QVERIFY(w.isHidden());
    QCOMPARE(w.Memo1->lines().size(), 200);
    QCOMPARE(w.Memo1->lines().first(), QStringLiteral("line 0"));

    int scrolledTo = -1;
    testing::onNextModal([&](QWidget *shown) {
        scrolledTo = w.Memo1->verticalScrollBar()->value();
        shown->close(); // the close box
    });
    w.showModal();
    QCOMPARE(scrolledTo, 50);
    QVERIFY(w.isHidden());
}

// The help text shipped with the program: Windows-1251, short lines, and
// it speaks of every part of the program.
void TestHelp::shippedHelpText() {
    QFile f(QStringLiteral(IKM30_SOURCE_DIR "/assets/data001.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString asUtf8 = utf8(data);
    Q_UNUSED(asUtf8);
    QVERIFY2(utf8.hasError(), "the shipped file is in Windows-1251");
    const QString text = decodeHelpText(data);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QVERIFY(lines.size() > 40);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 60, qPrintable(line));
    for (const char *word : {"Справка", "Тестирование", "Теория", "Схема", "Выход", "Готово!",
                             "Ввод комбинации", "Продолжить", "Дальше", "Работа схемы"})
        QVERIFY2(text.contains(QString::fromUtf8(word)), word);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
