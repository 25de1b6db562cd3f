#include "forms/Accessibility.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <numeric>
#include <tuple>

namespace forms {

namespace {

// Marks the interfaces made here, so one that Qt made for a control while
// the control was still being constructed can be told apart and replaced.
class OwnInterface {
public:
    virtual ~OwnInterface() = default;
};

QAccessibleInterface *accessibleOf(QObject *object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// Whether a child control is given to assistive technology at all. A label
// that shows no text, a bevel or shape that only draws, and a decorative
// picture would only be read out as empty or meaningless objects.
// A label that fills a gap of a sentence is read in that sentence, and the
// labels of a panel read as one text are read in the panel's name.
bool isExposed(const QWidget *w) {
    if (w->isWindow() || w->isHidden())
        return false;
    if (qobject_cast<const Bevel *>(w) || qobject_cast<const Shape *>(w) || qobject_cast<const Notice *>(w))
        return false;
    if (const auto *label = qobject_cast<const Label *>(w)) {
        const auto *panel = qobject_cast<const Panel *>(w->parentWidget());
        if (label->isDecorative() || label->sentence() || (panel && panel->readsAsOneText()))
            return false;
    }
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().trimmed().isEmpty();
    if (const auto *image = qobject_cast<const Image *>(w))
        return !image->isDecorative();
    return true;
}

// A control container: its children in reading order, whatever order they
// were made in.
class ContainerInterface : public QAccessibleWidget, public OwnInterface {
public:
    ContainerInterface(QWidget *w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    QList<QWidget *> exposedChildren() const {
        QList<QWidget *> children;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && isExposed(w))
                children.append(w);
        }
        return readingOrder(children);
    }

    int childCount() const override { return static_cast<int>(exposedChildren().size()); }
    QAccessibleInterface *child(int index) const override {
        const QList<QWidget *> children = exposedChildren();
        return index >= 0 && index < children.size() ? accessibleOf(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        if (!child)
            return -1;
        return static_cast<int>(exposedChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }
    // The control a point lies on is the topmost one there, whatever its
    // place in the reading order.
    QAccessibleInterface *childAt(int x, int y) const override {
        QWidget *w = widget()->childAt(widget()->mapFromGlobal(QPoint(x, y)));
        while (w && w->parentWidget() != widget())
            w = w->parentWidget();
        return w && isExposed(w) ? accessibleOf(w) : nullptr;
    }
};

// A form: the main form is the application's frame, every other form a
// dialog, modal while it is shown modally. Its one child is the client
// area; the scroll area around it only scrolls and is passed over.
class FormInterface : public QAccessibleWidget, public OwnInterface {
public:
    explicit FormInterface(Form *form) : QAccessibleWidget(form, QAccessible::Dialog) {}
    Form *form() const { return static_cast<Form *>(widget()); }

    QAccessible::Role role() const override {
        return form()->isMainForm() ? QAccessible::Window : QAccessible::Dialog;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = form()->isShowingModally();
        return state;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override {
        return index == 0 ? accessibleOf(form()->client()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && child->object() == form()->client() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        QAccessibleInterface *client = child(0);
        return client && client->rect().contains(x, y) ? client : nullptr;
    }
};

// The client area: a plain grouping under its form.
class ClientAreaInterface : public ContainerInterface {
public:
    explicit ClientAreaInterface(ClientArea *area) : ContainerInterface(area, QAccessible::Grouping) {}
    QAccessibleInterface *parent() const override { return accessibleOf(widget()->window()); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString() : ContainerInterface::text(t);
    }
};

// What a label reads: its sentence with the gaps filled, without the
// spaces that only place the words.
QString spokenText(const Label *label) {
    return label->filledText().simplified();
}

// A panel: a grouping, named by the name a window gave it, by its labels
// when they read as one text, or by its caption; without any, nameless.
class PanelInterface : public ContainerInterface {
public:
    explicit PanelInterface(Panel *panel) : ContainerInterface(panel, QAccessible::Grouping) {}
    Panel *panel() const { return static_cast<Panel *>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return ContainerInterface::text(t);
        if (QString name = widget()->accessibleName(); !name.isEmpty())
            return name;
        if (panel()->readsAsOneText())
            return labelsText();
        return panel()->caption();
    }

private:
    QString labelsText() const {
        QList<QWidget *> labels;
        for (QObject *o : widget()->children()) {
            auto *label = qobject_cast<Label *>(o);
            if (label && !label->isHidden() && !label->isDecorative() && !label->sentence())
                labels << label;
        }
        QStringList pieces;
        for (QWidget *w : readingOrder(labels))
            pieces << spokenText(static_cast<Label *>(w));
        return joinedText(pieces);
    }
};

// A label: static text that reads as its sentence does (see spokenText()),
// and says which control it names.
class LabelInterface : public QAccessibleWidget, public OwnInterface {
public:
    explicit LabelInterface(Label *label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    Label *label() const { return static_cast<Label *>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? spokenText(label()) : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto rels = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            if (QAccessibleInterface *buddy = accessibleOf(label()->buddy()))
                rels.append({buddy, QAccessible::Labelled});
        return rels;
    }
};

// The notice a form announces with: a notification, read out as it shows.
// It stands on its own under the application, as a desktop notification
// does, not inside its window: a screen reader reads a notification inside
// a dialog with the dialog's name and texts before it, every time.
class NoticeInterface : public QAccessibleWidget, public OwnInterface {
public:
    explicit NoticeInterface(Notice *notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
    QAccessibleInterface *parent() const override { return accessibleOf(qApp); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? static_cast<Notice *>(widget())->text() : QAccessibleWidget::text(t);
    }
};

// A memo: text that can be read, searched and selected, never changed from
// outside. Qt's own interface for a plain text edit accepts edits from
// assistive technology even while the edit is read-only.
class MemoInterface : public QAccessibleWidget, public QAccessibleTextInterface, public OwnInterface {
public:
    explicit MemoInterface(Memo *memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}
    Memo *memo() const { return static_cast<Memo *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = memo()->isReadOnly();
        state.editable = !memo()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? memo()->toPlainText() : QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString &text) override {
        if (t == QAccessible::Value && !memo()->isReadOnly())
            memo()->setPlainText(text);
    }
    // The scroll bar and the viewport are the memo's own business.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    // --- QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        const QTextCursor cursor = memo()->textCursor();
        const bool has = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = has ? cursor.selectionStart() : 0;
        *endOffset = has ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return memo()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = memo()->textCursor();
        cursor.clearSelection();
        memo()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = memo()->textCursor();
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        memo()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return memo()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = memo()->textCursor();
        cursor.setPosition(clamped(position));
        memo()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override {
        const QString all = memo()->toPlainText();
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        const int end = std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(memo()->toPlainText().size()); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(memo()->document());
        cursor.setPosition(clamped(offset));
        QRect r = memo()->cursorRect(cursor);
        const QString character = text(offset, offset + 1);
        r.setWidth(QFontMetrics(memo()->font()).horizontalAdvance(character));
        return r.translated(memo()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override {
        const QPoint local = memo()->viewport()->mapFromGlobal(point);
        if (!memo()->viewport()->rect().contains(local))
            return -1;
        return memo()->cursorForPosition(local).position();
    }
    // Brings the text into view by moving the caret to it, as the keyboard
    // would; the text stays as it is.
    void scrollToSubstring(int startIndex, int endIndex) override {
        QTextCursor cursor(memo()->document());
        cursor.setPosition(clamped(endIndex));
        memo()->setTextCursor(cursor);
        memo()->ensureCursorVisible();
        cursor.setPosition(clamped(startIndex));
        memo()->setTextCursor(cursor);
        memo()->ensureCursorVisible();
    }
    // A line is a line as the memo shows it, wrapped; words and the rest
    // are Qt's.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        return lineText(clamped(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
        int start = 0;
        int end = 0;
        lineText(clamped(offset), &start, &end);
        if (start == 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return lineText(start - 1, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
        int start = 0;
        int end = 0;
        lineText(clamped(offset), &start, &end);
        if (end >= characterCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        return lineText(end, startOffset, endOffset);
    }
    QString attributes(int, int *startOffset, int *endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // The shown line that holds `offset`, its line end included.
    QString lineText(int offset, int *startOffset, int *endOffset) const {
        const QTextBlock block = memo()->document()->findBlock(offset);
        int start = block.position();
        int end = block.position() + block.length() - 1;
        const QTextLayout *layout = block.layout();
        const QTextLine line = layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
        if (line.isValid()) {
            start = block.position() + line.textStart();
            if (line.lineNumber() < layout->lineCount() - 1)
                end = start + line.textLength();
        }
        // The line end belongs to the block's last line.
        if (end == block.position() + block.length() - 1 && block.next().isValid())
            ++end;
        *startOffset = start;
        *endOffset = std::min(end, characterCount());
        return text(*startOffset, *endOffset);
    }
};

class ImageInterface;

// One cell of a table shown as a picture. It has no object of its own: the
// picture's interface makes it, registers it and deletes it.
class TableCellInterface : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public OwnInterface {
public:
    TableCellInterface(Image *image, int index) : m_image(image), m_index(index) {}

    Image *image() const { return m_image; }
    int index() const { return static_cast<int>(m_index); }

    bool isValid() const override { return m_image && m_index < m_image->table().cells.size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override {
        QAccessibleInterface *table = accessibleOf(m_image);
        return table ? table->window() : nullptr;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return accessibleOf(m_image); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? cell().text : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect shown = cell().area.translated(m_image->pictureOrigin()) & m_image->rect();
        return QRect(m_image->mapToGlobal(shown.topLeft()), shown.size());
    }
    // The cells of the first column (the segment numbers) head their rows,
    // yet they are plain cells: Qt's bridge places a child of role RowHeader
    // in row "its index modulo the column count" and in no column, where it
    // places a cell by the cell's own row and column. They still head their
    // rows, through rowHeaderCells().
    QAccessible::Role role() const override {
        return isValid() && cell().heading ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    // A cell of data can be the current one; a heading never is.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_image || !m_image->isVisible();
        if (isValid() && !cell().heading) {
            state.focusable = true;
            state.focused = m_image->hasFocus() && m_image->currentCell() == index();
        }
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this)
                                                    : nullptr;
    }

    // --- QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    // A heading stands outside the rows: it is in no row and takes none.
    int columnIndex() const override { return isValid() ? cell().column : -1; }
    int rowIndex() const override {
        return isValid() && !cell().heading ? cell().row - m_image->table().headingRows() : -1;
    }
    int columnExtent() const override { return isValid() ? cell().columnSpan : 0; }
    int rowExtent() const override { return isValid() && !cell().heading ? cell().rowSpan : 0; }
    QAccessibleInterface *table() const override { return accessibleOf(m_image); }

private:
    const TableCell &cell() const { return m_image->table().cells[m_index]; }

    QPointer<Image> m_image;
    qsizetype m_index;
};

// A picture: a graphic named by its window; one that shows a table is that
// table, cell by cell.
class ImageInterface : public QAccessibleWidget, public QAccessibleTableInterface, public OwnInterface {
public:
    explicit ImageInterface(Image *image) : QAccessibleWidget(image, QAccessible::Graphic) {}
    ~ImageInterface() override {
        for (QAccessible::Id id : std::as_const(m_cellIds))
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }
    ImageInterface(const ImageInterface &) = delete;
    ImageInterface &operator=(const ImageInterface &) = delete;

    Image *image() const { return static_cast<Image *>(widget()); }
    const TableContents &contents() const { return image()->table(); }
    bool isTable() const { return !contents().cells.isEmpty(); }

    QAccessible::Role role() const override { return isTable() ? QAccessible::Table : QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface && isTable())
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    int childCount() const override { return isTable() ? static_cast<int>(contents().cells.size()) : 0; }
    QAccessibleInterface *child(int index) const override {
        const QList<int> order = isTable() ? contents().childOrder() : QList<int>();
        return index >= 0 && index < order.size() ? cellInterface(order[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        const auto *cell = dynamic_cast<const TableCellInterface *>(child);
        if (!cell || cell->image() != image() || !isTable())
            return -1;
        return static_cast<int>(contents().childOrder().indexOf(cell->index()));
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *cell = child(i); cell && cell->rect().contains(x, y))
                return cell;
        return nullptr;
    }
    // While the table has the keyboard focus, its current cell has it.
    QAccessibleInterface *focusChild() const override {
        if (isTable() && image()->hasFocus())
            if (QAccessibleInterface *current = cellInterface(image()->currentCell()))
                return current;
        return QAccessibleWidget::focusChild();
    }

    // The interface of a cell, by its index in the table's contents.
    QAccessibleInterface *cellInterface(int index) const {
        const qsizetype count = isTable() ? contents().cells.size() : 0;
        if (index < 0 || index >= count)
            return nullptr;
        if (m_cellIds.size() != count)
            m_cellIds = QList<QAccessible::Id>(count, 0);
        QAccessible::Id &id = m_cellIds[index];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new TableCellInterface(image(), index));
        return QAccessible::accessibleInterface(id);
    }

    // --- QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override {
        return cellInterface(contents().dataCellAt(row, column));
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    // A column is described by the headings over it, read from the top.
    QString columnDescription(int column) const override {
        QStringList headings;
        for (int index : contents().headingsOver(column))
            headings.prepend(contents().cells[index].text);
        return headings.join(QLatin1Char(' '));
    }
    QString rowDescription(int row) const override {
        const int index = contents().dataCellAt(row, 0);
        return index >= 0 ? contents().cells[index].text : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return contents().columns; }
    int rowCount() const override { return contents().dataRows(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    // By the cells' indexes in the table's contents.
    mutable QList<QAccessible::Id> m_cellIds;
};

// Qt's bridge answers a table's column header from the first of these of
// the cell in its first row, so the heading right over the column comes
// first.
QList<QAccessibleInterface *> TableCellInterface::columnHeaderCells() const {
    QList<QAccessibleInterface *> headers;
    if (!isValid() || cell().heading)
        return headers;
    auto *table = dynamic_cast<ImageInterface *>(accessibleOf(m_image));
    for (int index : m_image->table().headingsOver(cell().column))
        if (QAccessibleInterface *header = table ? table->cellInterface(index) : nullptr)
            headers.append(header);
    return headers;
}

// The row's first cell heads it, itself included: Qt's bridge answers a
// table's row header from the first of these of the cell in its first
// column.
QList<QAccessibleInterface *> TableCellInterface::rowHeaderCells() const {
    if (!isValid() || cell().heading)
        return {};
    auto *table = dynamic_cast<ImageInterface *>(accessibleOf(m_image));
    QAccessibleInterface *header = table ? table->cellAt(rowIndex(), 0) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

// Qt asks for an object's interface with each class name of the object in
// turn, the most derived first, until a factory answers. The form
// library's classes are recognised by their meta-objects rather than by
// those names, so a window (a Form) or a StaticText (a Label) is answered
// at the first asking, and renaming a class cannot leave it without its
// interface.
QAccessibleInterface *factory(const QString &, QObject *object) {
    if (auto *form = qobject_cast<Form *>(object))
        return new FormInterface(form);
    if (auto *area = qobject_cast<ClientArea *>(object))
        return new ClientAreaInterface(area);
    if (auto *panel = qobject_cast<Panel *>(object))
        return new PanelInterface(panel);
    if (auto *memo = qobject_cast<Memo *>(object))
        return new MemoInterface(memo);
    if (auto *image = qobject_cast<Image *>(object))
        return new ImageInterface(image);
    if (auto *label = qobject_cast<Label *>(object))
        return new LabelInterface(label);
    if (auto *notice = qobject_cast<Notice *>(object))
        return new NoticeInterface(notice);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

void replaceEarlyInterface(QWidget *control) {
    // Qt raises events while a widget is being constructed; a screen reader
    // that listens makes Qt build its own interface for the half-made
    // control and keep it. Ours replaces it once the control is complete.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *early = QAccessible::queryAccessibleInterface(control);
    if (early && !dynamic_cast<OwnInterface *>(early))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
}

namespace {

// A capitalised word spread out letter by letter for emphasis ("В Н И М А Н И Е!") is
// one word to a reader, not eight letters spelt out.
QString closeUpSpreadWords(const QString &line) {
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto isLetter = [](const QString &t) {
        return t.size() == 1 && t[0].isUpper();
    };
    const auto endsWord = [](const QString &t) {
        if (!t[0].isUpper())
            return false;
        for (qsizetype i = 1; i < t.size(); ++i)
            if (!t[i].isPunct())
                return false;
        return true;
    };
    QStringList words;
    for (qsizetype i = 0; i < tokens.size();) {
        qsizetype j = i;
        while (j < tokens.size() && isLetter(tokens[j]))
            ++j;
        if (j < tokens.size() && j > i && endsWord(tokens[j]))
            ++j;
        if (j - i >= 3) {
            words << tokens.mid(i, j - i).join(QString());
            i = j;
        } else {
            words << tokens[i];
            ++i;
        }
    }
    return words.join(QLatin1Char(' '));
}

} // namespace

QString joinedText(const QStringList &pieces) {
    QString text;
    for (const QString &piece : pieces) {
        const QString next = closeUpSpreadWords(piece.simplified());
        if (next.isEmpty())
            continue;
        // "каж-" at a line's end and "дого" at the next one's start are one
        // word; a dash between words has a space before it.
        const bool broken = text.size() >= 2 && text.endsWith(QLatin1Char('-')) &&
                            text[text.size() - 2].isLetter() && next[0].isLower();
        if (broken)
            text.chop(1);
        else if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += next;
    }
    return text;
}

QList<QWidget *> readingOrder(QList<QWidget *> controls) {
    const auto byTop = [](const QWidget *a, const QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    };
    const auto byLeft = [](const QWidget *a, const QWidget *b) {
        return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y();
    };
    std::stable_sort(controls.begin(), controls.end(), byTop);
    // A line starts at the topmost control left; what follows belongs to it
    // while its middle lies within that control's height.
    for (auto line = controls.begin(); line != controls.end();) {
        const QRect anchor = (*line)->geometry();
        auto end = std::next(line);
        while (end != controls.end() && (*end)->geometry().center().y() <= anchor.bottom())
            ++end;
        std::stable_sort(line, end, byLeft);
        line = end;
    }
    return controls;
}

int TableContents::headingRows() const {
    int bottom = 0;
    for (const TableCell &c : cells)
        if (c.heading)
            bottom = std::max(bottom, c.row + c.rowSpan);
    return bottom;
}

int TableContents::dataCellAt(int row, int column) const {
    if (row < 0 || column < 0)
        return -1;
    const int drawnRow = row + headingRows();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const TableCell &c = cells[i];
        if (!c.heading && drawnRow >= c.row && drawnRow < c.row + c.rowSpan && column >= c.column &&
            column < c.column + c.columnSpan)
            return static_cast<int>(i);
    }
    return -1;
}

QList<int> TableContents::childOrder() const {
    QList<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    // Qt's bridge places a column header in no row and, whatever it spans,
    // in the column of its index among the table's children
    // (GetColumnAtIndex). The headings right over the data tile the columns
    // from the left: listed first, left to right, the i-th of them begins
    // in column i or to its right, in column i itself while none before it
    // spans several columns. So the quantization table's "Номер сегмента",
    // "Основной" and "Дополнительные" are placed in columns 0, 1 and 2,
    // their own first ones, and "Эталонные сигналы", above them, in column
    // 3, one of those it spans.
    const int headings = headingRows();
    const auto key = [&](int i) {
        const TableCell &c = cells[i];
        return c.heading ? std::tuple{0, headings - c.row - c.rowSpan, c.column}
                         : std::tuple{1, c.row, c.column};
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    return order;
}

QList<int> TableContents::headingsOver(int column) const {
    QList<int> over;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const TableCell &c = cells[i];
        if (c.heading && column >= c.column && column < c.column + c.columnSpan)
            over.append(static_cast<int>(i));
    }
    // The one whose bottom lies lowest is nearest the data.
    std::sort(over.begin(), over.end(), [&](int a, int b) {
        return cells[a].row + cells[a].rowSpan > cells[b].row + cells[b].rowSpan;
    });
    return over;
}

} // namespace forms
