// The help window: data001.txt read once at start-up, in the encodings a
// teacher may save it in, and every way the file can fail to be there.

#include "app/Readme.h"
#include "forms/Application.h"
#include "pictures/Icons.h"
#include "support/Modal.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray cp1251(const QString &text) {
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

void writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// The help window created with the current directory as it is; an error
// box that comes up is answered with OK and its text kept.
struct Created {
    std::unique_ptr<THelp> help;
    QStringList errors;

    Created() {
        QPointer<QTimer> watch = testing::onNextModal(
            [this](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                QVERIFY(box);
                QCOMPARE(box->icon(), QMessageBox::Critical);
                QCOMPARE(box->windowTitle(), forms::applicationTitle());
                QCOMPARE(box->buttons().size(), 1);
                QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
                errors << box->text();
                QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
            },
            1000);
        help = std::make_unique<THelp>(pictures::windowIcon(pictures::IconKind::QuestionMark));
        // The error box is modal: it has come and gone when this returns.
        help->runCreation();
        delete watch;
    }
};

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
    // One byte that is not UTF-8 makes the whole file Windows-1251.
    const QByteArray mixed = cp1251(QStringLiteral("Ђ")) + QByteArray("\xD0\x9F");
    QTest::newRow("1251 that is almost utf-8") << mixed << QStringLiteral("ЂРџ");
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
    QTest::addColumn<bool>("directory");
    QTest::newRow("missing") << false;
    QTest::newRow("a directory") << true;
}

// One error box, and the window then shows its creation text.
void TestHelp::unreadableFile() {
    QFETCH(bool, directory);
    if (directory)
        QVERIFY(QDir().mkdir(QStringLiteral("data001.txt")));
    const QStringList before = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Created c;
    QCOMPARE(c.errors, QStringList{QStringLiteral("Cannot open file data001.txt.")});
    QCOMPARE(c.help->Memo1->lines(), QStringList{QStringLiteral("Memo1")});
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestHelp::largeFileIsReadWhole() {
    QByteArray data;
    const QByteArray line = cp1251(QStringLiteral("Строка справки номер %1, чтобы файл был большим.\r\n"));
    for (int i = 0; i < 60000; ++i)
        data += QString::fromLatin1(line).arg(i).toLatin1();
    QVERIFY(data.size() > 3'000'000);
    writeFile(QStringLiteral("data001.txt"), data);
    Created c;
    const QStringList lines = c.help->Memo1->lines();
    QCOMPARE(lines.size(), 60000);
    QCOMPARE(lines.last(), QStringLiteral("Строка справки номер 59999, чтобы файл был большим."));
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
