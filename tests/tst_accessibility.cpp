// What assistive technology is told about the program's windows, read in
// process through Qt's accessibility interfaces, as a screen reader's bridge
// reads them: roles and states, names and relations, the table and the
// chart as data, reading order and the events that screen readers announce.

#include "forms/Accessibility.h"
#include "forms/Application.h"
#include "model/Admission.h"
#include "model/SampleDerivation.h"
#include "support/Modal.h"
#include "support/ProgramWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include <utility>

using testing::onNextModal;

namespace {

// Events raised while a test runs, as the bridge would receive them.
QList<std::pair<QObject *, QAccessible::Event>> &raised() {
    static QList<std::pair<QObject *, QAccessible::Event>> events;
    return events;
}

// What a screen reader reads out as notifications, in order: the text of
// each notification as it shows.
QStringList &said() {
    static QStringList texts;
    return texts;
}

// The child each Focus event names (-1 for the object itself), as the
// bridge reports it focused.
QList<std::pair<QObject *, int>> &focused() {
    static QList<std::pair<QObject *, int>> events;
    return events;
}

void record(QAccessibleEvent *event) {
    raised().append({event->object(), event->type()});
    if (event->type() == QAccessible::ObjectShow)
        if (QAccessibleInterface *shown = event->accessibleInterface();
            shown && shown->role() == QAccessible::Notification)
            said() << shown->text(QAccessible::Name);
    if (event->type() == QAccessible::Focus)
        focused().append({event->object(), event->child()});
}

bool wasRaised(QObject *object, QAccessible::Event type) {
    return raised().contains(std::pair{object, type});
}

QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

QList<QAccessibleInterface *> childrenOf(QObject *object) {
    QList<QAccessibleInterface *> children;
    QAccessibleInterface *iface = accessible(object);
    for (int i = 0; iface && i < iface->childCount(); ++i)
        children.append(iface->child(i));
    return children;
}

QList<QObject *> childObjectsOf(QObject *object) {
    QList<QObject *> objects;
    for (QAccessibleInterface *child : childrenOf(object))
        objects.append(child ? child->object() : nullptr);
    return objects;
}

QString number(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).trimmed();
}

void click(QWidget *button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// A key pressed in a window goes where the user's keys go: to the control
// with the focus.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// The table's column and row headers as Qt's AT-SPI bridge answers them:
// the first column header of the cell in the first row, the first row
// header of the cell in the first column.
QString bridgeColumnHeader(QAccessibleTableInterface *table, int column) {
    QAccessibleInterface *cell = table->cellAt(0, column);
    const QList<QAccessibleInterface *> headers = cell && cell->tableCellInterface()
                                                      ? cell->tableCellInterface()->columnHeaderCells()
                                                      : QList<QAccessibleInterface *>();
    return headers.isEmpty() ? QStringLiteral("<none>") : headers.first()->text(QAccessible::Name);
}

QString bridgeRowHeader(QAccessibleTableInterface *table, int row) {
    QAccessibleInterface *cell = table->cellAt(row, 0);
    const QList<QAccessibleInterface *> headers = cell && cell->tableCellInterface()
                                                      ? cell->tableCellInterface()->rowHeaderCells()
                                                      : QList<QAccessibleInterface *>();
    return headers.isEmpty() ? QStringLiteral("<none>") : headers.first()->text(QAccessible::Name);
}

// A child's place as the bridge works it out (GetRowAtIndex and
// GetColumnAtIndex): a column header is in no row and in the column of its
// index, a row header in row "index modulo the column count" and in no
// column, any other cell where its own interface says.
QPoint bridgePlaceOfChild(QAccessibleInterface *table, int index) {
    QAccessibleInterface *child = table->child(index);
    if (child->role() == QAccessible::ColumnHeader)
        return {index, -1};
    if (child->role() == QAccessible::RowHeader)
        return {-1, index % table->tableInterface()->columnCount()};
    return {child->tableCellInterface()->columnIndex(), child->tableCellInterface()->rowIndex()};
}

// The child the last Focus event on `picture` named (-1 the picture
// itself), -2 when none came.
int lastFocusedChild(QObject *picture) {
    int child = -2;
    for (const auto &[object, index] : std::as_const(focused()))
        if (object == picture)
            child = index;
    return child;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void windowRoles_data();
    void windowRoles();
    void modalWhileShownModally();
    void panelsAndEmptyLabels();
    void entryEditLabelledByPrompt();
    void namesOfTextsOptionsAndPictures();
    void tableCellsAreTheSegmentTable();
    void tableColumnHeaders_data();
    void tableColumnHeaders();
    void tableRowHeaders_data();
    void tableRowHeaders();
    void tableChildPlacesForTheBridge_data();
    void tableChildPlacesForTheBridge();
    void tableTakesTheFocusByTabOnly();
    void tableKeysMoveTheCurrentCell_data();
    void tableKeysMoveTheCurrentCell();
    void tableFocusRectangleOnlyWithFocus();
    void chartTextAtEachStage_data();
    void chartTextAtEachStage();
    void readingOrder_data();
    void readingOrder();
    void polarityReadTopToBottom();
    void stagesReadAsOneText_data();
    void stagesReadAsOneText();
    void decorationAndPaddingSayNothing();
    void verdictAnnounced_data();
    void verdictAnnounced();
    void rejectionAnnounced();
    void admissionAnnounced_data();
    void admissionAnnounced();
    void schemeAnnounced();
    void noticeSaysOnlyWhatIsNew();
    void commentaryLinesRaiseTextEvents();
    void memoReadOnlyForAssistiveTechnology();
};

void TestAccessibility::initTestCase() {
    forms::initialise(*qobject_cast<QApplication *>(qApp));
    // As when a screen reader is running: Qt raises its events only then.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(record);
}

void TestAccessibility::init() {
    raised().clear();
    said().clear();
    focused().clear();
}

void TestAccessibility::windowRoles_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("main") << "Form1" << QAccessible::Window << "Декодер ИКМ-30";
    QTest::newRow("entry") << "Inp" << QAccessible::Dialog << "Ввод комбинации";
    QTest::newRow("table") << "Table" << QAccessible::Dialog << "Таблица неравномерного квантования.";
    QTest::newRow("value") << "Value2" << QAccessible::Dialog << "Определение величины отсчета";
    QTest::newRow("polarity") << "Polar" << QAccessible::Dialog << "Определение полярности отсчета";
    QTest::newRow("theory") << "Work" << QAccessible::Dialog << "Декодер";
    QTest::newRow("test") << "Test" << QAccessible::Dialog << "Тестирование";
    QTest::newRow("scheme") << "Shem" << QAccessible::Dialog << "Структурная схема декодера ИКМ-30";
    QTest::newRow("help") << "Help" << QAccessible::Dialog << "Help";
}

void TestAccessibility::windowRoles() {
    QFETCH(QString, window);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    testing::ProgramWindows f;
    const std::map<QString, forms::Form *> windows{
        {"Form1", f.Form1}, {"Inp", f.Inp},   {"Table", f.Table}, {"Value2", f.Value2}, {"Polar", f.Polar},
        {"Work", f.Work},   {"Test", f.Test}, {"Shem", f.Shem},   {"Help", f.Help}};
    forms::Form *form = windows.at(window);
    QAccessibleInterface *iface = accessible(form);
    QCOMPARE(iface->role(), role);
    if (window != "Form1")
        QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(!iface->state().modal);
    // One child, the page of controls: a plain, nameless grouping.
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface *page = iface->child(0);
    QCOMPARE(page->object(), form->client());
    QCOMPARE(page->role(), QAccessible::Grouping);
    QCOMPARE(page->text(QAccessible::Name), QString());
    QCOMPARE(page->parent(), iface);
    QCOMPARE(iface->indexOfChild(page), 0);
}

void TestAccessibility::modalWhileShownModally() {
    testing::ProgramWindows f;
    f.Form1->showAsMain();
    bool modalInside = false;
    bool mainModal = true;
    onNextModal([&](QWidget *w) {
        modalInside = accessible(w)->state().modal;
        mainModal = accessible(f.Form1)->state().modal;
        w->close();
    });
    f.Help->showModal();
    QVERIFY(modalInside);
    QVERIFY(!mainModal);
    QVERIFY(!accessible(f.Help)->state().modal);
    QCOMPARE(accessible(f.Form1)->role(), QAccessible::Window);
}

void TestAccessibility::panelsAndEmptyLabels() {
    testing::ProgramWindows f;
    // A panel with a caption is named by it; the verdict's panel has none
    // until an answer is given.
    QAccessibleInterface *title = accessible(f.Test->Panel2);
    QCOMPARE(title->role(), QAccessible::Grouping);
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Вопрос №1"));
    QAccessibleInterface *frame = accessible(f.Value2->Panel7);
    QCOMPARE(frame->role(), QAccessible::Grouping);
    QCOMPARE(frame->text(QAccessible::Name), QString());
    // The label that only holds the page's bottom, the bevel and the
    // polarity window's labels still to be filled are not there.
    const QList<QObject *> page = childObjectsOf(f.Test->client());
    QVERIFY(!page.contains(f.Test->Label12));
    QVERIFY(!page.contains(f.Test->Bevel1));
    QVERIFY(page.contains(f.Test->Label2));
    const QList<QObject *> polarity = childObjectsOf(f.Polar->Panel1);
    QVERIFY(!polarity.contains(f.Polar->Label1));
    QVERIFY(!polarity.contains(f.Polar->Label7));
    QVERIFY(polarity.contains(f.Polar->Label2));
}

void TestAccessibility::entryEditLabelledByPrompt() {
    testing::ProgramWindows f;
    QAccessibleInterface *edit = accessible(f.Inp->Edit1);
    QAccessibleInterface *prompt = accessible(f.Inp->Label2);
    QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("Введите кодовую комбинацию:"));
    const auto labels = edit->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first, prompt);
    const auto labelled = prompt->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first, edit);
    // The edit box takes typing from assistive technology too.
    QVERIFY(!edit->state().readOnly);
    QVERIFY(edit->editableTextInterface());
    edit->editableTextInterface()->insertText(0, QStringLiteral("1010"));
    QCOMPARE(f.Inp->Edit1->text(), QStringLiteral("1010"));
}

void TestAccessibility::namesOfTextsOptionsAndPictures() {
    testing::ProgramWindows f;
    QCOMPARE(accessible(f.Help->Memo1)->text(QAccessible::Name), QStringLiteral("Help"));
    // The scheme's memo is named by the prompt over the diagram, whatever
    // it reads at the moment.
    f.Shem->Button3Click();
    QCOMPARE(accessible(f.Shem->mmOutput)->text(QAccessible::Name),
             QStringLiteral("Следите за работой и читайте комментарий"));
    QCOMPARE(accessible(f.Shem->mmOutput)->relations(QAccessible::Label).first().first,
             accessible(f.Shem->Label1));
    // Each option lies in a grouping named by its question.
    const std::vector<std::pair<QWidget *, QString>> options{
        {f.Test->RadioButton1, "Какого типа декодеры применяются в стандартных системах передачи с ИКМ ?"},
        {f.Test->RadioButton9,
         "Какой разряд принятой кодовой группы включает ГЭТ соответствующей полярности ?"},
        {f.Test->RadioButton14,
         "В каком сегменте находится АИМ отсчет, если принятая кодовая группа имеет вид: "
         "00001111 ?"},
        {f.Shem->Negative, "Какая будет полярность?"}};
    for (const auto &[option, question] : options) {
        QAccessibleInterface *group = accessible(option)->parent();
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), question);
        QVERIFY(group->indexOfChild(accessible(option)) >= 0);
    }
    // Every picture has a name; the diagram is described in words; the
    // photograph is passed over.
    for (QWidget *picture :
         std::initializer_list<QWidget *>{f.Work->Image1, f.Table->Image1, f.Value2->Image3, f.Shem->Image1})
        QVERIFY2(!accessible(picture)->text(QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
    QCOMPARE(accessible(f.Shem->Image1)->role(), QAccessible::Graphic);
    const QString diagram = accessible(f.Shem->Image1)->text(QAccessible::Description);
    for (const char *block : {"ВХОД", "Преобразователь кода", "Регистр памяти", "Экспандер",
                              "Логика выбора ФЭС", "ФЭС 1", "ФЭС 2", "Усилитель", "ВЫХОД", "b1 … b12"})
        QVERIFY2(diagram.contains(QString::fromUtf8(block)), block);
    QVERIFY(!childObjectsOf(f.Work->client()).contains(f.Work->Image1));
    QVERIFY(childObjectsOf(f.Work->client()).contains(f.Work->Button1));
}

void TestAccessibility::tableCellsAreTheSegmentTable() {
    testing::ProgramWindows f;
    QAccessibleInterface *iface = accessible(f.Table->Image1);
    QCOMPARE(iface->role(), QAccessible::Table);
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    // The rows are the segments'; the headings stand outside them.
    QCOMPARE(table->rowCount(), 8);
    QCOMPARE(table->columnCount(), 6);
    const auto cellText = [table](int row, int column) {
        QAccessibleInterface *cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    QCOMPARE(cellText(-1, 0), QStringLiteral("<none>"));
    QCOMPARE(cellText(8, 0), QStringLiteral("<none>"));
    // Segments 7 at the top down to 0, as the picture shows them.
    for (int row = 0; row < 8; ++row) {
        const model::SegmentRow &segment = model::SegmentTable[static_cast<std::size_t>(7 - row)];
        QCOMPARE(cellText(row, 0), number(segment.numberText));
        QCOMPARE(cellText(row, 1), segment.hasBase() ? number(segment.baseText) : QStringLiteral("\u2013"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(cellText(row, 2 + i), QString::number(segment.weights[static_cast<std::size_t>(i)]));
        QCOMPARE(table->rowDescription(row), number(segment.numberText));
        for (int column = 0; column < 6; ++column) {
            QAccessibleInterface *cell = table->cellAt(row, column);
            QCOMPARE(cell->role(), QAccessible::Cell);
            QCOMPARE(cell->parent(), iface);
            QAccessibleTableCellInterface *place = cell->tableCellInterface();
            QCOMPARE(place->rowIndex(), row);
            QCOMPARE(place->columnIndex(), column);
            QCOMPARE(place->rowExtent(), 1);
            QCOMPARE(place->columnExtent(), 1);
        }
    }
    QCOMPARE(table->columnDescription(3), QStringLiteral("Эталонные сигналы Дополнительные"));
    QCOMPARE(iface->childCount(), 4 + 8 * 6);
    QCOMPARE(iface->indexOfChild(iface->child(9)), 9);
    QCOMPARE(iface->child(4 + 3 * 6 + 2), table->cellAt(3, 2));
    QCOMPARE(iface->indexOfChild(table->cellAt(7, 5)), 51);
}

// Each column's headers, the one right over it first; the bridge answers
// the first.
void TestAccessibility::tableColumnHeaders_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("segment number") << 0 << QStringList{"Номер сегмента"};
    QTest::newRow("base") << 1 << QStringList{"Основной", "Эталонные сигналы"};
    for (int column = 2; column < 6; ++column)
        QTest::addRow("additional %d", column - 1)
            << column << QStringList{"Дополнительные", "Эталонные сигналы"};
}

void TestAccessibility::tableColumnHeaders() {
    QFETCH(int, column);
    QFETCH(QStringList, headers);
    testing::ProgramWindows f;
    QAccessibleTableInterface *table = accessible(f.Table->Image1)->tableInterface();
    QCOMPARE(bridgeColumnHeader(table, column), headers.first());
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList names;
        for (QAccessibleInterface *header :
             table->cellAt(row, column)->tableCellInterface()->columnHeaderCells()) {
            QCOMPARE(header->role(), QAccessible::ColumnHeader);
            names << header->text(QAccessible::Name);
        }
        QCOMPARE(names, headers);
    }
}

// Each row is headed by its segment's number, which every cell of the row
// names, itself included.
void TestAccessibility::tableRowHeaders_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("header");
    for (int row = 0; row < 8; ++row)
        QTest::addRow("segment %d", 7 - row) << row << QString::number(7 - row);
}

void TestAccessibility::tableRowHeaders() {
    QFETCH(int, row);
    QFETCH(QString, header);
    testing::ProgramWindows f;
    QAccessibleTableInterface *table = accessible(f.Table->Image1)->tableInterface();
    QCOMPARE(bridgeRowHeader(table, row), header);
    for (int column = 0; column < table->columnCount(); ++column) {
        const QList<QAccessibleInterface *> headers =
            table->cellAt(row, column)->tableCellInterface()->rowHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first(), table->cellAt(row, 0));
    }
}

// The headings come first among the children, in an order that gives
// three of them their own first column and the fourth one it spans, by the
// bridge's rule; the cells are where their own interfaces put them, the
// segment numbers included.
void TestAccessibility::tableChildPlacesForTheBridge_data() {
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("Номер сегмента") << 0 << "Номер сегмента" << -1 << 0;
    QTest::newRow("Основной") << 1 << "Основной" << -1 << 1;
    QTest::newRow("Дополнительные") << 2 << "Дополнительные" << -1 << 2;
    QTest::newRow("Эталонные сигналы") << 3 << "Эталонные сигналы" << -1 << 3;
    QTest::newRow("segment 7's number") << 4 << "7" << 0 << 0;
    QTest::newRow("segment 7's last signal") << 9 << "64" << 0 << 5;
    QTest::newRow("segment 4's number") << 22 << "4" << 3 << 0;
    QTest::newRow("segment 0's number") << 46 << "0" << 7 << 0;
    QTest::newRow("segment 0's last signal") << 51 << "1" << 7 << 5;
}

void TestAccessibility::tableChildPlacesForTheBridge() {
    QFETCH(int, child);
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    testing::ProgramWindows f;
    QAccessibleInterface *table = accessible(f.Table->Image1);
    QAccessibleInterface *cell = table->child(child);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QCOMPARE(bridgePlaceOfChild(table, child), QPoint(column, row));
    // A heading's column is one it spans.
    QAccessibleTableCellInterface *place = cell->tableCellInterface();
    QVERIFY(column >= place->columnIndex() && column < place->columnIndex() + place->columnExtent());
    QCOMPARE(cell->role(), row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell);
}

// The table takes the focus from the keyboard only: Tab and Shift+Tab
// reach it from "OK", a click leaves the focus where it was, and "OK" has
// it as the window first opens. Its current cell, segment 7's number at
// first, is focused for assistive technology and is where it was left at
// the next showing.
void TestAccessibility::tableTakesTheFocusByTabOnly() {
    testing::ProgramWindows f;
    TTable &w = *f.Table;
    // Opened from a window, which has the keyboard back in between.
    f.Form1->showAsMain();
    QTRY_VERIFY(f.Form1->isActiveWindow());
    QAccessibleInterface *table = accessible(w.Image1);
    QAccessibleInterface *first = table->tableInterface()->cellAt(0, 0);
    QVERIFY(!w.Image1->hasFocus());
    QVERIFY(first->state().focusable);
    QVERIFY(!first->state().focused);
    onNextModal([&](QWidget *) {
        QTRY_COMPARE(QApplication::focusWidget(), w.Button1);
        click(w.Image1);
        QCOMPARE(QApplication::focusWidget(), w.Button1);
        press(&w, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w.Image1);
        QTRY_COMPARE(lastFocusedChild(w.Image1), table->indexOfChild(first));
        QVERIFY(first->state().focused);
        QVERIFY(table->state().focused);
        QCOMPARE(table->focusChild(), first);
        press(&w, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w.Button1);
        QVERIFY(!first->state().focused);
        QVERIFY(first->state().focusable);
        press(&w, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), w.Image1);
        press(&w, Qt::Key_Down);
        press(&w, Qt::Key_Right);
        w.close();
    });
    w.showModal();
    QTRY_VERIFY(f.Form1->isActiveWindow());
    onNextModal([&](QWidget *) {
        QTRY_COMPARE(QApplication::focusWidget(), w.Image1);
        QCOMPARE(table->focusChild(), table->tableInterface()->cellAt(1, 1));
        QTRY_COMPARE(lastFocusedChild(w.Image1), table->indexOfChild(table->tableInterface()->cellAt(1, 1)));
        w.close();
    });
    w.showModal();
}

// Keys pressed in the table from segment 7's number, and the cell they
// leave current.
void TestAccessibility::tableKeysMoveTheCurrentCell_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QPoint>("cell"); // column, row
    const QKeyCombination up(Qt::Key_Up), down(Qt::Key_Down), left(Qt::Key_Left), right(Qt::Key_Right),
        home(Qt::Key_Home), end(Qt::Key_End), pageUp(Qt::Key_PageUp), pageDown(Qt::Key_PageDown),
        first(Qt::ControlModifier, Qt::Key_Home), last(Qt::ControlModifier, Qt::Key_End);
    using Keys = QList<QKeyCombination>;
    QTest::newRow("down") << Keys{down, down} << QPoint(0, 2);
    QTest::newRow("right") << Keys{right} << QPoint(1, 0);
    QTest::newRow("up at the top") << Keys{up} << QPoint(0, 0);
    QTest::newRow("left at the left") << Keys{left} << QPoint(0, 0);
    QTest::newRow("back up and left") << Keys{down, right, right, up, left} << QPoint(1, 0);
    QTest::newRow("end") << Keys{down, end} << QPoint(5, 1);
    QTest::newRow("right at the right") << Keys{end, right} << QPoint(5, 0);
    QTest::newRow("home") << Keys{down, end, home} << QPoint(0, 1);
    QTest::newRow("page down") << Keys{right, pageDown} << QPoint(1, 7);
    QTest::newRow("down at the bottom") << Keys{pageDown, down} << QPoint(0, 7);
    QTest::newRow("page up") << Keys{last, pageUp} << QPoint(5, 0);
    QTest::newRow("ctrl+end") << Keys{last} << QPoint(5, 7);
    QTest::newRow("ctrl+home") << Keys{down, right, first} << QPoint(0, 0);
    QTest::newRow("other keys") << Keys{QKeyCombination(Qt::Key_A),
                                        QKeyCombination(Qt::ShiftModifier, Qt::Key_Down)}
                                << QPoint(0, 0);
}

void TestAccessibility::tableKeysMoveTheCurrentCell() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QPoint, cell);
    testing::ProgramWindows f;
    TTable &w = *f.Table;
    QAccessibleInterface *table = accessible(w.Image1);
    const auto current = [&] {
        return QPoint(w.Image1->currentColumn(), w.Image1->currentRow());
    };
    const auto indexOf = [&](QPoint at) {
        return table->indexOfChild(table->tableInterface()->cellAt(at.y(), at.x()));
    };
    onNextModal([&](QWidget *) {
        press(&w, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w.Image1);
        QTRY_COMPARE(lastFocusedChild(w.Image1), indexOf(QPoint(0, 0)));
        for (const QKeyCombination key : keys) {
            const QPoint before = current();
            focused().clear();
            press(&w, key.key(), key.keyboardModifiers());
            QCOMPARE(QApplication::focusWidget(), w.Image1);
            // Each move is told as it happens; a key that moves nothing
            // says nothing.
            if (current() == before)
                QCOMPARE(lastFocusedChild(w.Image1), -2);
            else
                QTRY_COMPARE(lastFocusedChild(w.Image1), indexOf(current()));
            QCOMPARE(table->focusChild(), table->tableInterface()->cellAt(current().y(), current().x()));
            QVERIFY(table->focusChild()->state().focused);
        }
        w.close();
    });
    w.showModal();
    QCOMPARE(current(), cell);
    QVERIFY(!table->tableInterface()->cellAt(cell.y(), cell.x())->state().focused);
}

// The current cell is framed by a dotted rectangle just inside its area
// while the table has the focus, and only then.
void TestAccessibility::tableFocusRectangleOnlyWithFocus() {
    testing::ProgramWindows f;
    TTable &w = *f.Table;
    forms::Image *picture = w.Image1;
    const auto shown = [picture] {
        return picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto areaOf = [picture](int row, int column) {
        return picture->table().cells[picture->table().dataCellAt(row, column)].area;
    };
    // The pixels that differ from `plain`, all on the rim of `area`.
    const auto framed = [](const QImage &plain, const QImage &focused, const QRect &area) {
        int rim = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixel(x, y) == focused.pixel(x, y))
                    continue;
                const bool onRim = area.contains(x, y) && !area.adjusted(1, 1, -1, -1).contains(x, y);
                if (!onRim)
                    return -1;
                ++rim;
            }
        return rim;
    };
    const QImage before = shown();
    onNextModal([&](QWidget *) {
        QTRY_COMPARE(QApplication::focusWidget(), w.Button1);
        QCOMPARE(shown(), before);
        press(&w, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picture));
        const QRect first = areaOf(0, 0);
        QVERIFY(framed(before, shown(), first) > first.width());
        press(&w, Qt::Key_Down);
        const QRect second = areaOf(1, 0);
        QVERIFY(framed(before, shown(), second) > second.width());
        press(&w, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), w.Button1);
        QCOMPARE(shown(), before);
        w.close();
    });
    w.showModal();
    QCOMPARE(shown(), before);
}

void TestAccessibility::chartTextAtEachStage_data() {
    QTest::addColumn<QString>("combination");
    QTest::addColumn<QStringList>("texts"); // the introduction, then stages 1 to 4
    const QString base128 = "Основной эталонный сигнал: 128. Сегмент: от 128 до 256.";
    const QString sum128 =
        "Основной эталонный сигнал: 128. Сумма дополнительных эталонных сигналов: 64. Отсчет: 192.";
    QTest::newRow("segment 4") << "11001000" << QStringList{"", base128, base128, base128, sum128};
    const QString sum0 = "Сумма дополнительных эталонных сигналов: 15. Отсчет: 15.";
    QTest::newRow("segment 0") << "00001111" << QStringList{"", "", "", "", sum0};
    const QString base1024 = "Основной эталонный сигнал: 1024. Сегмент: от 1024 до 1984.";
    const QString sum1024 =
        "Основной эталонный сигнал: 1024. Сумма дополнительных эталонных сигналов: 960. Отсчет: 1984.";
    QTest::newRow("segment 7") << "11111111" << QStringList{"", base1024, base1024, base1024, sum1024};
}

void TestAccessibility::chartTextAtEachStage() {
    QFETCH(QString, combination);
    QFETCH(QStringList, texts);
    testing::ProgramWindows f;
    f.state.codeCombination = combination.toStdString();
    TValue2 &w = *f.Value2;
    QStringList seen;
    QList<QWidget *> focused;
    onNextModal([&](QWidget *) {
        const auto chart = [&] {
            seen << accessible(w.Image3)->text(QAccessible::Description);
        };
        chart();
        for (QWidget *next : std::initializer_list<QWidget *>{w.BitBtn1, w.BitBtn2, w.BitBtn3, w.BitBtn4}) {
            click(next);
            chart();
            focused << QApplication::focusWidget();
        }
        w.close();
    });
    w.showModal();
    QCOMPARE(seen, texts);
    // Each stage is heard as the focus enters it: on its "Дальше", or on
    // the last stage itself, which has none.
    const QList<QWidget *> continuing{w.BitBtn2, w.BitBtn3, w.BitBtn4, w.Panel6};
    QCOMPARE(focused, continuing);
    for (QWidget *control : continuing)
        QVERIFY(wasRaised(control, QAccessible::Focus));
    if (!texts.last().isEmpty())
        QVERIFY(wasRaised(w.Image3, QAccessible::DescriptionChanged));
}

void TestAccessibility::readingOrder_data() {
    QTest::addColumn<QList<QRect>>("controls");
    QTest::addColumn<QList<int>>("order");
    // Rows 10 to 29; a control 10 high at y has its middle on row y + 4.
    const QRect first(100, 10, 50, 20);
    QTest::newRow("top to bottom") << QList<QRect>{{10, 50, 30, 10}, first} << QList<int>{1, 0};
    QTest::newRow("one line, left to right") << QList<QRect>{first, {10, 15, 30, 10}} << QList<int>{1, 0};
    QTest::newRow("middle on the line's last row")
        << QList<QRect>{first, {10, 25, 30, 10}} << QList<int>{1, 0};
    QTest::newRow("middle a row below the line") << QList<QRect>{first, {10, 26, 30, 10}} << QList<int>{0, 1};
    // Of two that start on one row, the left one starts the line: a taller
    // one there takes the shorter one onto its line.
    QTest::newRow("level tops") << QList<QRect>{{100, 10, 30, 10}, {10, 10, 30, 40}} << QList<int>{1, 0};
}

// Top to bottom; a control whose middle lies within the rows of the topmost
// control of a line is on that line, which reads left to right.
void TestAccessibility::readingOrder() {
    QFETCH(QList<QRect>, controls);
    QFETCH(QList<int>, order);
    QWidget parent;
    QList<QWidget *> children;
    for (const QRect &r : controls) {
        children << new QWidget(&parent);
        children.last()->setGeometry(r);
    }
    QList<int> read;
    for (const QWidget *w : forms::readingOrder(children))
        read << int(children.indexOf(w));
    QCOMPARE(read, order);
}

void TestAccessibility::polarityReadTopToBottom() {
    testing::ProgramWindows f;
    f.state.codeCombination = "10110011";
    TPolar &w = *f.Polar;
    QList<QObject *> order;
    onNextModal([&](QWidget *) {
        order = childObjectsOf(w.Panel1);
        w.close();
    });
    w.showModal();
    const QList<QObject *> expected{w.Label2, w.Label3, w.Label4, w.Label5,
                                    w.Label7, w.Label6, w.Label1, w.BitBtn2};
    QCOMPARE(order, expected);
    QCOMPARE(accessible(order.at(6))->text(QAccessible::Name),
             QStringLiteral("\"1\", то полярность ПОЛОЖИТЕЛЬНАЯ."));
    QCOMPARE(accessible(w.Panel1)->indexOfChild(accessible(w.Label1)), 6);
}

void TestAccessibility::stagesReadAsOneText_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("controls");
    QTest::newRow("introduction") << 0
                                  << "Величина отсчета кодируется и, соответственно, декодируется в два "
                                     "этапа. (рекомендуется записывать дальнейшие рассуждения)"
                                  << QStringList{"BitBtn1"};
    QTest::newRow("stage 1") << 1
                             << "Первое: Сначала определяется сегмент, в котором находится отсчет. Каждый "
                                "сегмент имеет свой номер (от 0 до 7). Этот номер в двоичном представлении "
                                "заключен внутри кодовой комбинации. Это второй, третий и четвертый символы: "
                                "1 100 1000 т.е. номер сегмента - 4 Это означает, что величина сигнала "
                                "находится между 128 и 256 , т.е. 128 - основной эталонный сигнал."
                             << QStringList{"BitBtn2"};
    QTest::newRow("stage 2") << 2
                             << "Второе: Необходимо определить, сколько нужно прибавить к ОСНОВНОМУ "
                                "ЭТАЛОННОМУ СИГНАЛУ, чтобы восстановить отсчет. Для этого каждому сегменту "
                                "соответствуют не только основные эталонные сигналы, но и по четыре "
                                "ДОПОЛНИТЕЛЬНЫХ ЭТАЛОННЫХ СИГНАЛА. (для каждого сегмента они разные), "
                                "комбинируя которые можно восстановить исходный отсчет. О том какие "
                                "дополнительные эталонные сигналы соответствуют разным сегментам можно "
                                "узнать из таблицы, нажав кнопку : >> . Для Вашей комбинации ЭТАЛОННЫЕ "
                                "СИГНАЛЫ следующие: Основной: 128 Дополнительные: 64, 32, 16, 8."
                             << QStringList{"Button5", "BitBtn3"};
    QTest::newRow("stage 3") << 3
                             << "Далее: Сопоставим дополнительные эталоные сигналы с последними четырьмя "
                                "символами введенной кодовой комбинации: Дополнительные эталонные сигналы: "
                                "64 32 16 8 Последние символы комбинации: 1 0 0 0 если дополнительному "
                                "эталонному сигналу соответствует единица, то он добавляется к основному "
                                "эталонному сигналу, если ноль, то - нет"
                             << QStringList{"BitBtn4"};
    QTest::newRow("stage 4")
        << 4
        << "Итак, 128 + 64⋅1 + 32⋅0 + 16⋅0 + 8⋅0 = 192 На рисунке показаны: Синим цветом "
           "- основной эталонный сигнал Красным цветом - сумма дополнительных "
           "эталонных сигналов"
        << QStringList{};
}

// A stage reads as the student reads it: one text in reading order, the
// numbers in their gaps, the large stage number and the "!" left out; the
// panel holds only its buttons.
void TestAccessibility::stagesReadAsOneText() {
    QFETCH(int, stage);
    QFETCH(QString, text);
    QFETCH(QStringList, controls);
    testing::ProgramWindows f;
    f.state.codeCombination = "11001000";
    TValue2 &w = *f.Value2;
    const QList<QWidget *> panels{w.Panel1, w.Panel3, w.Panel4, w.Panel5, w.Panel6};
    const QList<QWidget *> next{w.BitBtn1, w.BitBtn2, w.BitBtn3, w.BitBtn4};
    QString name;
    QStringList children;
    QList<QObject *> page;
    onNextModal([&](QWidget *) {
        for (int i = 0; i < stage; ++i)
            click(next[i]);
        name = accessible(panels[stage])->text(QAccessible::Name);
        for (QObject *child : childObjectsOf(panels[stage]))
            children << child->objectName();
        page = childObjectsOf(w.client());
        w.close();
    });
    // The buttons by the names the window gives its fields.
    w.BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    w.BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    w.BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    w.BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    w.Button5->setObjectName(QStringLiteral("Button5"));
    w.showModal();
    QCOMPARE(name, text);
    QCOMPARE(children, controls);
    // Only the stage shown, then the chart beside "Выход".
    QCOMPARE(page, (QList<QObject *>{panels[stage], w.Panel7, w.BitBtn5}));
}

void TestAccessibility::decorationAndPaddingSayNothing() {
    testing::ProgramWindows f;
    for (QWidget *decoration : std::initializer_list<QWidget *>{
             f.Value2->Label6, f.Value2->Label18, f.Value2->Label32, f.Value2->Label50, f.Value2->Label48})
        QVERIFY(!childObjectsOf(decoration->parentWidget()).contains(decoration));
    // The run's labels are read without the spaces that centre them.
    QCOMPARE(f.Shem->Direction->text(), QStringLiteral("      b1 ... b12     "));
    QCOMPARE(accessible(f.Shem->Direction)->text(QAccessible::Name), QStringLiteral("b1 ... b12"));
    // A number in a sentence's gap is read in the sentence, not alone.
    QVERIFY(!childObjectsOf(f.Value2->Panel3).contains(f.Value2->Label14));
}

void TestAccessibility::verdictAnnounced_data() {
    QTest::addColumn<int>("option");
    QTest::newRow("first option") << 1;
    QTest::newRow("second option") << 2;
}

void TestAccessibility::verdictAnnounced() {
    QFETCH(int, option);
    testing::ProgramWindows f;
    TTest &w = *f.Test;
    QString verdict;
    QWidget *focusAfter = nullptr;
    bool pageKept = false;
    onNextModal([&](QWidget *) {
        click(option == 1 ? w.RadioButton1 : w.RadioButton2);
        raised().clear();
        const int page = w.scrollArea()->verticalScrollBar()->value();
        click(w.Button1);
        verdict = accessible(w.Answer1)->text(QAccessible::Name);
        focusAfter = QApplication::focusWidget();
        pageKept = w.scrollArea()->verticalScrollBar()->value() == page;
        w.close();
    });
    w.showModal();
    const bool correct = option == model::AnswerKey[0].correct;
    QCOMPARE(verdict, correct ? QStringLiteral("Правильно") : QStringLiteral("Неверно!"));
    QVERIFY(wasRaised(w.Answer1, QAccessible::NameChanged));
    // Read out at once, though the focus has gone on to the next question.
    QCOMPARE(said(), QStringList{verdict});
    // A mouse click leaves the page where it is: the focus waits on it.
    QCOMPARE(focusAfter, w.client());
    QVERIFY(pageKept);
}

void TestAccessibility::rejectionAnnounced() {
    testing::ProgramWindows f;
    TInp &w = *f.Inp;
    QString first;
    onNextModal([&](QWidget *) {
        QTest::keyClicks(w.Edit1, QStringLiteral("123"));
        raised().clear();
        click(w.Button1);
        first = accessible(w.Label1)->text(QAccessible::Name);
        w.close();
    });
    w.showModal();
    QCOMPARE(first, QStringLiteral("Кодовая комбинация должна содержать 8 символов !"));
    for (QObject *line : {static_cast<QObject *>(w.Label1), static_cast<QObject *>(w.Label2)})
        QVERIFY(wasRaised(line, QAccessible::NameChanged));
    // Both lines, read as one, while the focus stays on "Продолжить".
    QCOMPARE(said(),
             QStringList{"Кодовая комбинация должна содержать 8 символов ! Введите комбинацию снова"});
    // The theory window announces a combination once one is accepted.
    raised().clear();
    said().clear();
    onNextModal([&](QWidget *) {
        w.Edit1->setText(QStringLiteral("10101010"));
        click(w.Button1);
    });
    f.Work->show();
    f.Work->Button1Click();
    QCOMPARE(said(), QStringList{"Ваша текущая комбинация: 10101010"});
    QCOMPARE(accessible(f.Work->Label1)->text(QAccessible::Name),
             QStringLiteral("Ваша текущая комбинация: 10101010"));
}

void TestAccessibility::admissionAnnounced_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<bool>("openBefore");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("admitted") << 4 << false << QStringList{"Теория, Схема"};
    QTest::newRow("not admitted") << 3 << false
                                  << QStringList{"Для допуска к лабораторной работе нужно ответить не "
                                                 "меньше чем на 4 вопроса из 6"};
    // Nothing new to see: the buttons were open before the test.
    QTest::newRow("admitted again") << 4 << true << QStringList{};
}

void TestAccessibility::admissionAnnounced() {
    QFETCH(int, right);
    QFETCH(bool, openBefore);
    QFETCH(QStringList, texts);
    testing::ProgramWindows f;
    TForm1 &main = *f.Form1;
    main.showAsMain();
    if (openBefore)
        main.Label2Click();
    onNextModal([&](QWidget *) { f.Test->close(); });
    f.state.testScore = right;
    main.Button1Click();
    QCOMPARE(said(), texts);
    // The keyboard is back on the button that opened the test.
    QCOMPARE(main.focusWidget(), main.TestButton);
}

void TestAccessibility::schemeAnnounced() {
    testing::ProgramWindows f;
    TShem &w = *f.Shem;
    w.show();
    w.Button2Click();
    w.BitBtn4Click();
    w.BitBtn4Click();
    QCOMPARE(said().size(), 2);
    QCOMPARE(said().at(0), QStringLiteral("Чтобы узнать о любом блоке схемы, нажмите на него"));
    // The block's lines as one text; its second click adds nothing and
    // says nothing.
    QVERIFY2(
        said().at(1).startsWith(QStringLiteral("Сигналы с выхода экспандера, управляющие разрядами ФЭС")),
        qPrintable(said().at(1)));
    QVERIFY(!said().at(1).contains(QStringLiteral("***")));
    said().clear();
    w.Button3Click();
    QCOMPARE(w.focusWidget(), w.Button1);
    w.Button1Click();
    QCOMPARE(said(),
             (QStringList{"Следите за работой и читайте комментарий",
                          "Сейчас происходит прием кодовой комбинации. Преобразователь последовательного "
                          "кода в параллельный распределяет приходящие импульсы по соответствующим "
                          "выходам. Эти импульсы приходят в регистр памяти и запоминаются (принцип работы "
                          "триггера)."}));
    // A word spread out for the eye is read as a word.
    said().clear();
    w.Button1Click();
    for (int tick = 0; tick < 1000 && w.runState().nextStage == 1; ++tick)
        w.Timer1->fire();
    w.Button1Click();
    for (int tick = 0; tick < 1000 && w.runState().nextStage == 2; ++tick)
        w.Timer1->fire();
    w.Button1Click();
    QVERIFY2(said().last().contains(QStringLiteral("вход усилителя. ВНИМАНИЕ! На выходе ФЭС формируется")),
             qPrintable(said().last()));
}

void TestAccessibility::noticeSaysOnlyWhatIsNew() {
    testing::ProgramWindows f;
    TTest &w = *f.Test;
    // A window that is not showing says nothing, and what it said is not
    // said again as it opens.
    w.announce(QStringLiteral("Правильно"));
    QVERIFY(said().isEmpty());
    w.show();
    QVERIFY(said().isEmpty());
    w.announce(QStringLiteral("Правильно"));
    w.announce(QStringLiteral("Правильно"));
    QCOMPARE(said(), (QStringList{"Правильно", "Правильно"}));
    w.hide();
    said().clear();
    w.show();
    QVERIFY(said().isEmpty());
    // It stands apart from the window's controls, as a notification does.
    QAccessibleInterface *notice = accessible(const_cast<forms::Notice *>(w.notice()));
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->parent()->role(), QAccessible::Application);
    QCOMPARE(accessible(&w)->childCount(), 1);
}

void TestAccessibility::commentaryLinesRaiseTextEvents() {
    testing::ProgramWindows f;
    f.Shem->Button3Click();
    raised().clear();
    f.Shem->Button1Click();
    QVERIFY(!f.Shem->mmOutput->lines().isEmpty());
    QVERIFY(wasRaised(f.Shem->mmOutput, QAccessible::TextInserted) ||
            wasRaised(f.Shem->mmOutput, QAccessible::TextUpdated));
}

void TestAccessibility::memoReadOnlyForAssistiveTechnology() {
    testing::ProgramWindows f;
    for (forms::Memo *memo : {f.Help->Memo1, f.Shem->mmOutput}) {
        QAccessibleInterface *iface = accessible(memo);
        const QString before = memo->toPlainText();
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly);
        QVERIFY(!iface->editableTextInterface());
        iface->setText(QAccessible::Value, QStringLiteral("x"));
        QCOMPARE(memo->toPlainText(), before);
        // It still reads as text, word by word and line by line.
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), before.size());
        QCOMPARE(text->text(0, text->characterCount()), before);
        QCOMPARE(iface->text(QAccessible::Value), before);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
                 before.section(QLatin1Char('\n'), 0, 0).trimmed());
        QCOMPARE(start, 0);
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
