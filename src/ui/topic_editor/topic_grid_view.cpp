/*
 * A QTableView for one topic table that changes Qt's usual table behavior. The row-number column
 * becomes a fixed vertical header, with the column-0 title painted in the corner. A click on the
 * current cell opens its editor. Title clicks, dragged row numbers, context menus and a dropped
 * CSV file are turned into signals for the editor rather than handled here. topicColumns supplies
 * each column's delegate, width and visibility. The selection helpers work in grid rows (model row
 * + 1) and skip hidden rows and columns, so the editor's commands act only on what is shown.
 * showOnlyRows hides the rows a filter leaves out.
 */
#include "ui/topic_editor/topic_grid_view.h"

#include "topics/table_navigation.h"
#include "ui/topic_editor/check_box_cell_delegate.h"
#include "ui/topic_editor/list_cell_delegate.h"
#include "ui/topic_editor/row_number_header.h"
#include "workspace/app_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QUrl>

#include <QStyleOptionHeader>
#include <QStylePainter>
#include <algorithm>

TopicGridView::TopicGridView(TopicGridModel* model, const AppSettings& settings, QWidget* parent)
    : QTableView(parent), model_(model), settings_(settings) {
    // Column 0 is shown as the fixed row-number column at the left, its width fixed before the
    // model comes (the header's size hint is that width only then).
    auto* rowNumbers = new RowNumberHeader(this);
    rowNumbers->setFixedWidth(topicColumns(model->list()).at(0).width);
    setVerticalHeader(rowNumbers);
    setModel(model);
    // Cells and ranges with Shift and Ctrl, whole rows by their numbers.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A single cell is the unit of selection; whole rows are selected through selectGridRows or by
    // clicking the row numbers.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click on the current cell edits too, see mouseReleaseEvent.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // A plain click on the current cell waits one double-click interval before editing, so a
    // double click can still take over; mouseDoubleClickEvent stops this timer.
    clickEdit_.setSingleShot(true);
    connect(&clickEdit_, &QTimer::timeout, this, [this] { editAfterClick(); });
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's height plus 6 pixels, for example 16 becomes 22.
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setDefaultAlignment(Qt::AlignCenter);
    // A disabled corner cannot select the whole table with a click. It is still painted with a
    // title by eventFilter.
    setCornerButtonEnabled(false);
    // Takes the first button child of the table, the corner button QTableView creates; when none
    // is found the corner keeps its default look.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);

    QHeaderView* titles = horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    // A click on a title sorts (asked first); it selects no column.
    disconnect(titles, &QHeaderView::sectionPressed, this, nullptr);
    disconnect(titles, &QHeaderView::sectionEntered, this, nullptr);
    // A title click is reported only after one double-click interval. A double click stops the
    // timer at the second click, so it resizes the column without also sorting.
    titleClick_.setSingleShot(true);
    connect(titles, &QHeaderView::sectionClicked, this, [this](int column) {
        clickedTitle_ = column;
        titleClick_.start(QApplication::doubleClickInterval());
    });
    connect(&titleClick_, &QTimer::timeout, this,
            [this] { emit columnTitleClicked(clickedTitle_); });
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setMinimumSectionSize(16);
    // -1 makes resizeColumnToContents measure every row, hidden ones included, so the width does
    // not depend on scrolling.
    titles->setResizeContentsPrecision(-1); // fit to every row, not only the visible ones
    // Both the title and its divider fit the column, and only when the option is on.
    disconnect(titles, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    // Grid row 0, the title row, is what autoSizeOnDoubleClick receives for any double click on
    // the header.
    connect(titles, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { autoSizeOnDoubleClick(0, column); });
    connect(titles, &QHeaderView::sectionDoubleClicked, this, [this](int column) {
        titleClick_.stop();
        autoSizeOnDoubleClick(0, column);
    });
    // Row numbers dragged move the rule; the numbers themselves stay in order.
    rows->setSectionsMovable(true);
    // Qt has already moved the section on screen. It is moved back at once, with the header's
    // signals blocked so this slot is not re-entered, and the move is reported in grid rows
    // instead. Example: dragging the third row to the top emits rowDragged(3, 1).
    connect(rows, &QHeaderView::sectionMoved, this, [this](int, int fromVisual, int toVisual) {
        QHeaderView* header = verticalHeader();
        const QSignalBlocker blocker(header);
        header->moveSection(toVisual, fromVisual);
        emit rowDragged(fromVisual + 1, toVisual + 1);
    });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { emit menuRequested(viewport()->mapToGlobal(at)); });
    rows->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rows, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int row = verticalHeader()->logicalIndexAt(at);
        // A right click on a row number outside the selection selects that whole row first; a row
        // already selected keeps the selection, so the menu acts on all of it.
        if (row >= 0 && !selectionModel()->isRowSelected(row, {})) selectGridRows(row + 1, 1);
        emit menuRequested(verticalHeader()->mapToGlobal(at));
    });
    // Only a single local .csv file is accepted; see droppedCsvFile.
    setAcceptDrops(true);

    installDelegates();
    applyColumnLayout();
}

void TopicGridView::installDelegates() {
    // The delegates read the settings each time Enter is pressed, so changing the option takes
    // effect without rebuilding them.
    for (const TopicColumn& column : topicColumns(model_->list())) {
        TopicCellDelegate* delegate = nullptr;
        switch (column.editor) {
        case TopicCellEditor::CheckBox:
            delegate = new CheckBoxCellDelegate(this);
            break;
        case TopicCellEditor::List:
            delegate = new ListCellDelegate(column.items, false, this);
            break;
        case TopicCellEditor::Template:
            delegate = new ListCellDelegate(column.items, true, this);
            break;
        default:
            delegate = new TopicCellDelegate(this);
        }
        delegate->enterJumps = [this] { return settings_.enableJumpFieldTables; };
        // Enter inside a cell editor jumps through the same rule as Enter outside one.
        delegate->jumpAfterEnter = [this] { jumpOnEnter(Qt::Key_Return); };
        setItemDelegateForColumn(column.column, delegate);
    }
}

void TopicGridView::applyColumnLayout() {
    for (const TopicColumn& column : topicColumns(model_->list())) {
        // Column 0 is the vertical header; the carried columns are never shown.
        const bool hidden = column.column == 0 || column.hidden();
        setColumnHidden(column.column, hidden);
        // Hidden columns keep whatever width they had.
        if (!hidden) setColumnWidth(column.column, column.width);
    }
}

TopicCellDelegate* TopicGridView::delegateOf(int column) const {
    return qobject_cast<TopicCellDelegate*>(itemDelegateForColumn(column));
}

int TopicGridView::currentGridRow() const {
    const QModelIndex current = currentIndex();
    // With no current cell, grid row 1 (the first rule) is used, and column 1 because column 0 is
    // the header.
    return current.isValid() ? TopicGridModel::gridRow(current) : 1;
}

int TopicGridView::currentGridColumn() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : 1;
}

void TopicGridView::setCurrentCell(int gridRow, int column) {
    const QModelIndex cell = model_->cellIndex(gridRow, column);
    setCurrentIndex(cell);
    scrollTo(cell);
}

void TopicGridView::applyTitles(const QStringList& titles, const QStringList& hints) {
    model_->setTitles(titles, hints);
    // A translated title longer than the designed width widens its column rather than
    // showing cut ("Bei Änderung" where "OnChange" fitted).
    const QFontMetrics metrics(horizontalHeader()->font());
    // Column 0's title goes to the corner, not to a column. Example: a title 80 pixels wide needs
    // 94, so a 90-pixel column widens to 94 and a 120-pixel one stays. Columns are only ever
    // widened here.
    for (int column = 1; column < titles.size() && column < model_->columnCount(); ++column) {
        if (isColumnHidden(column)) continue;
        const int needed = metrics.horizontalAdvance(titles.at(column)) + 14;
        if (columnWidth(column) < needed) setColumnWidth(column, needed);
    }
    cornerTitle_ = titles.value(0);
    // The corner is not part of the header, so it must be repainted separately to show the new
    // title.
    if (corner_) corner_->update();
}

void TopicGridView::autoSizeOnDoubleClick(int gridRow, int column) {
    if (!shouldAutoSize(settings_.doubleClickAutoSize, gridRow)) return;
    // Column 0 and hidden columns are never resized.
    if (column <= 0 || isColumnHidden(column)) return;
    resizeColumnToContents(column);
}

bool TopicGridView::jumpOnEnter(int key) {
    const QSet<int> hidden = hiddenTopicColumns(model_->list());
    // The navigation rule gets the grid's row count (title row included), the last visible column
    // and the hidden columns, and decides the target cell.
    const JumpResult jump =
        ::jumpOnEnter(settings_.enableJumpFieldTables, key, currentGridRow(), currentGridColumn(),
                      model_->grid().rowCount(), lastVisibleTopicColumn(model_->list()), hidden);
    // An Enter the rule does not take goes on to QTableView's own handling.
    if (!jump.consumed) return false;
    if (jump.row != currentGridRow() || jump.column != currentGridColumn())
        setCurrentCell(jump.row, jump.column);
    return true;
}

QString TopicGridView::cellHint(int gridRow, int column) const {
    TopicCellDelegate* delegate = delegateOf(column);
    if (!delegate || isColumnHidden(column)) return {};
    const QModelIndex cell = model_->cellIndex(gridRow, column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(cell);
    // A cell scrolled out of view has an empty rectangle, so the delegate is given one as wide as
    // the column and as tall as the first row to measure against.
    if (option.rect.isEmpty()) option.rect = QRect(0, 0, columnWidth(column), rowHeight(0));
    return delegate->cellHint(option, cell);
}

void TopicGridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    // Only a left press on the cell that is already current, with no editor open, can lead to a
    // click edit.
    pressedCurrentCell_ = event->button() == Qt::LeftButton && cell.isValid() &&
                          cell == currentIndex() && state() != EditingState;
    // Any new press cancels a click edit still waiting.
    clickEdit_.stop();
    QTableView::mousePressEvent(event);
}

void TopicGridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    // std::exchange clears the flag on every release. The release must also fall on the cell that
    // is still current, with no editor opened in between.
    if (!std::exchange(pressedCurrentCell_, false) || cell != currentIndex() ||
        state() == EditingState)
        return;
    switch (topicColumns(model_->list()).at(cell.column()).editor) {
    case TopicCellEditor::List:
        edit(cell); // a drop-down opens with the one click
        break;
    case TopicCellEditor::Text:
    case TopicCellEditor::Template:
        // Text and template cells wait one double-click interval, so a double click can stop the
        // timer and do its own action.
        clickEdit_.start(QApplication::doubleClickInterval());
        break;
    default:
        break; // check boxes toggle on the click itself
    }
}

void TopicGridView::editAfterClick() {
    if (state() != EditingState && currentIndex().isValid()) edit(currentIndex());
}

void TopicGridView::keyPressEvent(QKeyEvent* event) {
    // A key typed before the click's editor opens starts the edit itself, with that key.
    clickEdit_.stop();
    // Enter outside an edit moves by the jump rule; while a cell is being edited, the delegate's
    // jumpAfterEnter handles it instead.
    if (isEnterKey(event->key()) && state() != EditingState && jumpOnEnter(event->key())) {
        event->accept();
        return;
    }
    if (clearsListCell(*event)) {
        // Goes through setData and setCellText, so the emptied cell is recorded like a typed
        // change with an empty action name.
        model_->setData(currentIndex(), QString(), Qt::EditRole);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TopicGridView::clearsListCell(const QKeyEvent& key) const {
    // A drop-down cell has no text to edit: Delete and Backspace empty it, as they do
    // with its list open.
    const QModelIndex cell = currentIndex();
    // KeypadModifier is masked out so keypad Delete counts; Shift+Delete or Ctrl+Backspace does
    // not clear the cell.
    return state() != EditingState && cell.isValid() &&
           (key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           topicColumns(model_->list()).at(cell.column()).editor == TopicCellEditor::List;
}

void TopicGridView::mouseDoubleClickEvent(QMouseEvent* event) {
    clickEdit_.stop(); // a double click never leaves the click's editor behind
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (!cell.isValid() || event->button() != Qt::LeftButton) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    const int row = TopicGridModel::gridRow(cell);
    autoSizeOnDoubleClick(row, cell.column()); // a rule row: nothing to fit
    // Only the template column opens the dialog; any other cell gets QTableView's double click,
    // which opens its editor through the DoubleClicked trigger.
    if (cell.column() != templateColumn(model_->list())) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // The template dialog takes the place of the cell's own editor.
    setCurrentIndex(cell);
    event->accept();
    emit templateCellDoubleClicked(row, cell.column());
}

bool TopicGridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        // The corner above the row numbers carries the title of column 0 ("N").
        QStylePainter painter(corner_);
        QStyleOptionHeader option;
        option.initFrom(horizontalHeader());
        option.state = QStyle::State_Enabled | QStyle::State_Raised;
        option.rect = corner_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = cornerTitle_;
        option.textAlignment = Qt::AlignCenter;
        painter.drawControl(QStyle::CE_Header, option);
        // Returning true skips the button's own painting.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

QList<int> TopicGridView::shownColumns() const {
    QList<int> columns;
    const QHeaderView* titles = horizontalHeader();
    // Walks the visual order, so columns come in screen order even after they are dragged.
    for (int visual = 0; visual < titles->count(); ++visual) {
        const int column = titles->logicalIndex(visual);
        if (!isColumnHidden(column)) columns.append(column);
    }
    return columns;
}

QList<QPair<int, int>> TopicGridView::selectedCells() const {
    QList<QPair<int, int>> cells;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (!isColumnHidden(index.column()) && !isRowHidden(index.row()))
            cells.append({TopicGridModel::gridRow(index), index.column()});
    return cells;
}

QList<int> TopicGridView::selectedGridRows() const {
    QList<int> rows;
    for (const auto& [row, column] : selectedCells())
        rows.append(row);
    // With no selection, the current row is used. The result is ascending and has no duplicates,
    // for example cells (5,2), (3,1), (5,3) give [3, 5].
    if (rows.isEmpty()) rows.append(currentGridRow());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<int> TopicGridView::selectedColumns() const {
    QSet<int> selected;
    for (const auto& [row, column] : selectedCells())
        selected.insert(column);
    // The columns come back in screen order, through shownColumns, not in the order they were
    // selected.
    if (selected.isEmpty()) selected.insert(currentGridColumn());
    QList<int> columns;
    for (int column : shownColumns())
        if (selected.contains(column)) columns.append(column);
    return columns;
}

bool TopicGridView::wholeRowsSelected() const {
    const QList<QPair<int, int>> cells = selectedCells();
    if (cells.isEmpty()) return false;
    // Example: 2 rows with 6 shown columns each must give 12 selected cells to count as whole
    // rows.
    return cells.size() == selectedGridRows().size() * shownColumns().size();
}

void TopicGridView::selectGridRows(int firstRow, int count) {
    // The range runs from column 1 to the last model column, hidden ones included; selectedCells
    // filters them out later.
    const QModelIndex first = model_->cellIndex(firstRow, 1);
    const QModelIndex last = model_->cellIndex(firstRow + count - 1, model_->columnCount() - 1);
    // NoUpdate moves the current cell without touching the selection, which ClearAndSelect then
    // replaces.
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

void TopicGridView::showOnlyRows(const QList<int>& rows) {
    // Rows are given as grid numbers and the list is indexed by model row; an empty list shows
    // every row.
    QList<bool> shown(model_->rowCount(), rows.isEmpty());
    // Rows hidden while a range was selected are in it; they leave it before they show again.
    if (rows.isEmpty()) {
        const int last = model_->columnCount() - 1;
        // Each run of consecutive hidden rows is deselected as one range, not row by row.
        for (int row = 0; row < shown.size(); ++row) {
            if (!isRowHidden(row)) continue;
            int end = row;
            while (end + 1 < shown.size() && isRowHidden(end + 1))
                ++end;
            selectionModel()->select(
                QItemSelection(model_->index(row, 0), model_->index(end, last)),
                QItemSelectionModel::Deselect);
            row = end;
        }
    }
    // Example: rows {2, 4} with 5 model rows give [false, true, false, true, false], so only grid
    // rows 2 and 4 stay visible. Numbers outside the table are ignored.
    for (int row : rows)
        if (row >= 1 && row <= shown.size()) shown[row - 1] = true;
    // Only the rows that change: each change makes the header measure its rows again.
    setUpdatesEnabled(false);
    for (int row = 0; row < shown.size(); ++row)
        if (isRowHidden(row) == shown.at(row)) setRowHidden(row, !shown.at(row));
    // Turning updates back on repaints the table once for all the rows that changed.
    setUpdatesEnabled(true);
}

// Only a drag of exactly one local file whose name ends in ".csv", in any case, gives a path.
// Several files or a remote URL give an empty string.
QString droppedCsvFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
    const QString path = urls.first().toLocalFile();
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? path : QString();
}

void TopicGridView::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedCsvFile(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

void TopicGridView::dragMoveEvent(QDragMoveEvent* event) {
    // The drop is checked again during the move, so the cursor shows whether it will be accepted
    // over the whole table.
    if (droppedCsvFile(event->mimeData()).isEmpty()) return event->ignore();
    event->acceptProposedAction();
}

void TopicGridView::dropEvent(QDropEvent* event) {
    const QString path = droppedCsvFile(event->mimeData());
    if (path.isEmpty()) return event->ignore();
    event->acceptProposedAction();
    // Only the path is passed on; whoever receives the signal does the import.
    emit csvFileDropped(path);
}
