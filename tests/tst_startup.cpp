// Start-up: the nine windows made once, hidden, in their order, with the
// creation handlers run as their windows are made; the shared state starts
// empty; the program runs until its main window closes and exits with 0.

#include "admission/Unit3.h"
#include "app/Program.h"
#include "app/Readme.h"
#include "app/Unit1.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "pictures/Icons.h"
#include "scheme/Shema.h"
#include "support/Modal.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <memory>

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Put back at the end, so the temporary directory is no longer the current one when m_dir
    // deletes it.
    QString m_previousDir;

    // Must be called before the Program is constructed, because the help file is read while the
    // windows are being made.
    void writeHelpFile();

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowsInOrderAndHidden();
    void creationHandlersInOrder();
    void sharedStateStartsEmpty();
    void windowShells_data();
    void windowShells();
    void missingHelpFileReportedOnce();
    void everyFaceInTheFontConfiguration();
    void runEndsWhenTheMainWindowCloses_data();
    void runEndsWhenTheMainWindowCloses();
    void windowsPreparedOnceUp();
};

void TestStartup::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    // The help file is named without a path, so the current directory decides which one is found.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestStartup::cleanupTestCase() {
    QDir::setCurrent(m_previousDir);
}

// Opening for writing truncates, so repeated calls leave the same content. The file is closed as f
// goes out of scope, which puts the text on disk before a Program reads it.
void TestStartup::writeHelpFile() {
    QFile f(QStringLiteral("data001.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("help\r\n");
}

void TestStartup::windowsInOrderAndHidden() {
    writeHelpFile();
    Program p;
    const auto forms = p.windows();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        QVERIFY(forms[i]);
        QVERIFY(forms[i]->isHidden());
        if (i > 0)
            QVERIFY(forms[i - 1]->creationSerial() < forms[i]->creationSerial());
    }
    // The main window, made first, opens windows made after it: its links
    // point at them once all are made.
    const TForm1::Links &l = p.mainLinks;
    QCOMPARE((std::vector<forms::Form *>{l.Test, l.Work, l.Shem, l.Help}),
             (std::vector<forms::Form *>{p.Test, p.Work, p.Shem, p.Help}));
    QVERIFY(p.Form1->isMainForm());
    for (std::size_t i = 1; i < forms.size(); ++i)
        QVERIFY(!forms[i]->isMainForm());
}

// Each window's creation handler runs as the window is made, before the
// next window is made: those of the value, scheme and help windows, the
// only ones that do anything, run in that order.
void TestStartup::creationHandlersInOrder() {
    writeHelpFile();
    Program p;
    const auto forms = p.windows();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        QVERIFY(forms[i]->creationSerial() < forms[i]->creationHandlerSerial());
        if (i + 1 < forms.size())
            QVERIFY(forms[i]->creationHandlerSerial() < forms[i + 1]->creationSerial());
    }
    QCOMPARE(p.Help->Memo1->lines(), QStringList{QStringLiteral("help")});
}

void TestStartup::sharedStateStartsEmpty() {
    writeHelpFile();
    Program p;
    QVERIFY(p.state.codeCombination.empty());
    QVERIFY(!p.state.codeValid);
    QCOMPARE(p.state.testScore, 0);
    QCOMPARE(p.state.answeredCount, 0);
    QVERIFY(!p.state.admitted);
}

// Placement travels as an int and is cast the same way for the comparison. The point matters only
// in Fixed rows; the other rows carry a default point that is never compared.
void TestStartup::windowShells_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<int>("placement");
    QTest::addColumn<QPoint>("fixedAt");
    const int fixed = static_cast<int>(forms::Form::Placement::Fixed);
    const int screen = static_cast<int>(forms::Form::Placement::ScreenCentre);
    const int desktop = static_cast<int>(forms::Form::Placement::DesktopCentre);
    QTest::newRow("Form1") << 0 << "Декодер" << QSize(640, 453) << fixed << QPoint(-1, -1);
    QTest::newRow("Inp") << 1 << "Ввод комбинации" << QSize(335, 186) << desktop << QPoint();
    QTest::newRow("Table") << 2 << "Таблица неравномерного квантования." << QSize(539, 273) << desktop
                           << QPoint();
    QTest::newRow("Value2") << 3 << "Определение величины отсчета" << QSize(545, 410) << desktop << QPoint();
    QTest::newRow("Polar") << 4 << "Определение полярности отсчета" << QSize(495, 249) << desktop << QPoint();
    QTest::newRow("Work") << 5 << "Декодер" << QSize(642, 454) << fixed << QPoint(-2, -2);
    QTest::newRow("Test") << 6 << "Тестирование" << QSize(496, 410) << desktop << QPoint();
    QTest::newRow("Shem") << 7 << "Структурная схема декодера ИКМ-30" << QSize(652, 459) << fixed
                          << QPoint(-5, -4);
    QTest::newRow("Help") << 8 << "Help" << QSize(546, 385) << screen << QPoint();
}

void TestStartup::windowShells() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(QSize, outer);
    QFETCH(int, placement);
    QFETCH(QPoint, fixedAt);
    writeHelpFile();
    Program p;
    forms::Form *w = p.windows()[static_cast<std::size_t>(index)];
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->outerSize(), outer);
    QCOMPARE(static_cast<int>(w->placement()), placement);
    if (w->placement() == forms::Form::Placement::Fixed)
        QCOMPARE(w->pos(), fixedAt);
    // Its icon holds the icon of its kind at every size, and every window
    // of that kind has that same icon.
    using pictures::IconKind;
    constexpr std::array<IconKind, 9> kinds{
        IconKind::GlobePhone,   IconKind::Telephone,    IconKind::Telephone,
        IconKind::Telephone,    IconKind::Telephone,    IconKind::Telephone,
        IconKind::QuestionMark, IconKind::CircuitBoard, IconKind::QuestionMark};
    const IconKind kind = kinds.at(static_cast<std::size_t>(index));
    const QIcon icon = w->windowIcon();
    QCOMPARE(icon.availableSizes().size(), qsizetype(pictures::WindowIconSizes.size()));
    for (const int size : pictures::WindowIconSizes)
        QCOMPARE(icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 pictures::iconImage(kind, size));
    const auto windows = p.windows();
    for (std::size_t i = 0; i < windows.size(); ++i)
        QCOMPARE(windows[i]->windowIcon().cacheKey() == icon.cacheKey(), kinds.at(i) == kind);
}

// Without the help file one error box comes up while the windows are
// made, before the main window shows; the program then runs normally.
void TestStartup::missingHelpFileReportedOnce() {
    // Earlier tests may have left the file behind. The result is ignored because the file may also
    // be absent.
    QFile::remove(QStringLiteral("data001.txt"));
    int boxes = 0;
    // Starts true so that the check below fails if the handler never runs.
    bool mainShown = true;
    // Must be set up before the Program is constructed: the box opens inside the constructor,
    // which waits until it is dismissed.
    testing::onNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box);
        ++boxes;
        QCOMPARE(box->text(), QStringLiteral("Cannot open file data001.txt."));
        mainShown = false;
        // The constructor hasn't returned yet, so the main window is looked for among the
        // top-level widgets instead of through p.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<TForm1 *>(top) && top->isVisible())
                mainShown = true;
        // Dismissing the box ends its modal loop and lets the construction go on.
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    Program p;
    QCOMPARE(boxes, 1);
    QVERIFY(!mainShown);
    QCOMPARE(p.Help->Memo1->lines(), QStringList{QStringLiteral("Memo1")});
    QVERIFY(!QApplication::activeModalWidget());
}

void TestStartup::runEndsWhenTheMainWindowCloses_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Выход") << false;
    QTest::newRow("close box") << true;
}

void TestStartup::runEndsWhenTheMainWindowCloses() {
    QFETCH(bool, closeBox);
    writeHelpFile();
    // Taken after the help file is written, so only what the program itself adds or removes shows
    // up. Names are compared, not contents.
    const QStringList before = QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Program p;
    bool wasShown = false;
    // Queued now, but fires only once run() is processing events, when the main window should
    // already be visible. The captured locals outlive the call to run().
    QTimer::singleShot(0, [&] {
        wasShown = p.Form1->isVisible();
        if (closeBox)
            p.Form1->close();
        else
            QTest::mouseClick(p.Form1->ExitButton, Qt::LeftButton);
    });
    QCOMPARE(p.run(), 0);
    QVERIFY(wasShown);
    // Nothing is written.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Nothing of a hidden window is done at start-up: it is polished, and its
// labels take their sizes, only when it is needed. Once the main window has
// painted its first frame, the program prepares each of the other windows
// while idle, in the order a student first opens them, and leaves them
// hidden.
void TestStartup::windowsPreparedOnceUp() {
    writeHelpFile();
    Program p;
    const std::vector<forms::Form *> opening = p.inOpeningOrder();
    QCOMPARE(opening,
             (std::vector<forms::Form *>{p.Test, p.Help, p.Shem, p.Work, p.Inp, p.Polar, p.Value2, p.Table}));
    // Each window is polished as it is prepared; the main window is up by
    // then.
    class Polished : public QObject {
    public:
        Polished(forms::Form *window, const QWidget *main, std::vector<forms::Form *> &made)
            : QObject(window), m_window(window), m_main(main), m_made(made) {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::Polish)
                m_made.push_back(m_main->isVisible() ? m_window : nullptr);
            return false;
        }

    private:
        forms::Form *m_window;
        const QWidget *m_main;
        std::vector<forms::Form *> &m_made;
    };
    std::vector<forms::Form *> made;
    for (forms::Form *window : opening) {
        QVERIFY(!window->testAttribute(Qt::WA_WState_Polished));
        new Polished(window, p.Form1, made);
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (made.size() == opening.size())
            p.Form1->close();
    });
    poll.start(1);
    QTimer::singleShot(60000, p.Form1, [&p] { p.Form1->close(); });
    QCOMPARE(p.run(), 0);
    QCOMPARE(made, opening);
    for (forms::Form *window : opening) {
        QVERIFY(window->isHidden());
        for (const forms::Label *label : window->findChildren<forms::Label *>())
            if (label->autoSize())
                QCOMPARE(label->size(), label->textSize());
    }
}

// The program's font configuration holds only forms::classicFaces(): every
// text of every window is drawn with one of them, and a character its face
// lacks is in one of them too.
void TestStartup::everyFaceInTheFontConfiguration() {
    writeHelpFile();
    Program p;
    QList<QRawFont> listed;
    for (const forms::FontFace &face : forms::classicFaces())
        listed << QRawFont(
            QString::fromLatin1(face.folder) + QLatin1Char('/') + QString::fromLatin1(face.file), 12);
    int texts = 0;
    for (forms::Form *form : p.windows()) {
        for (QWidget *w : form->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            else if (auto *edit = qobject_cast<QLineEdit *>(w))
                text = edit->text() + edit->placeholderText();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
                text = memo->toPlainText();
            if (text.trimmed().isEmpty())
                continue;
            ++texts;
            const QRawFont raw = QRawFont::fromFont(w->font());
            const QString where = w->objectName() + QLatin1String(" in ") + form->objectName() +
                                  QLatin1String(": ") + raw.familyName() + QLatin1Char(' ') + raw.styleName();
            const bool bold = raw.weight() >= QFont::DemiBold;
            const bool italic = raw.style() != QFont::StyleNormal;
            bool found = false;
            for (const forms::FontFace &face : forms::classicFaces())
                found = found ||
                        (raw.familyName().compare(QLatin1String(face.family), Qt::CaseInsensitive) == 0 &&
                         face.bold == bold && face.italic == italic);
            QVERIFY2(found, qPrintable(where));
            for (const char32_t c : text.toUcs4()) {
                if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control ||
                    raw.supportsCharacter(c))
                    continue;
                const bool elsewhere = std::any_of(listed.cbegin(), listed.cend(),
                                                   [c](const QRawFont &f) { return f.supportsCharacter(c); });
                QVERIFY2(elsewhere, qPrintable(where + QStringLiteral(" lacks U+%1").arg(uint(c), 4, 16)));
            }
        }
    }
    QVERIFY(texts > 100);
}

// Makes the application object that initTestCase casts, then runs the private slots in the order
// they are declared.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
