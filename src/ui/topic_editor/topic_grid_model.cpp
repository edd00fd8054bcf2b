/*
 * Holds one table of the editor as a TextGrid and presents it to Qt's item views: grid row 0
 * becomes the horizontal header and grid column 0 the vertical one. Edits arrive three ways.
 * setCellText handles one cell typed in a view through setData. changeCells and replaceCells
 * handle a change computed on a copy of the whole grid. applyChanges replays undo and redo. All
 * three end in cellsChanged, which turns the changed rectangle into a single dataChanged signal.
 * Only the first two call the recorder, so replaying history never records it again.
 */
#include "ui/topic_editor/topic_grid_model.h"

#include "topics/topic_grid_rules.h"

TopicGridModel::TopicGridModel(TopicList list, QObject* parent)
    : QAbstractTableModel(parent), list_(list), columns_(topicColumns(list)),
      grid_(emptyTopicGrid(list)) {}

// Row 0 of the incoming grid is overwritten with the current titles, one cell per column of the
// incoming grid. The model reset makes the views drop their indexes and read everything again.
void TopicGridModel::setGrid(TextGrid grid) {
    beginResetModel();
    // The titles belong to the language, not to the loaded rules.
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setCell(0, c, grid_.cell(0, c));
    grid_ = std::move(grid);
    endResetModel();
}

void TopicGridModel::setCellText(int gridRow, int column, const QString& text) {
    // Grid row 0 holds the titles and is never edited here; cells outside the grid are ignored
    // without error.
    if (gridRow < 1 || !grid_.contains(gridRow, column)) return;
    // Unchanged text returns early, so no signal is sent and no empty undo entry is made.
    if (grid_.cell(gridRow, column) == text) return;
    CellChanges changes;
    changes.add(gridRow, column, grid_.cell(gridRow, column), text);
    grid_.setCell(gridRow, column, text);
    cellsChanged(changes);
    // The empty action name marks a cell that was typed or toggled, as opposed to a named command.
    if (recorder) recorder(changes, QString());
}

void TopicGridModel::replaceCells(const QString& action, CellChanges changes, TextGrid changed) {
    // Nothing differed, so the changed copy is dropped and nothing is recorded.
    if (changes.isEmpty()) return;
    grid_ = std::move(changed);
    cellsChanged(changes);
    if (recorder) recorder(changes, action);
}

void TopicGridModel::applyChanges(const CellChanges& changes, bool undo) {
    // The recorder is not called, so an undo or redo adds nothing to the history.
    applyCellChanges(grid_, changes, undo);
    cellsChanged(changes);
}

void TopicGridModel::cellsChanged(const CellChanges& changes) {
    if (changes.isEmpty()) return;
    // Model rows are grid rows - 1; the title row is not a model row.
    const int first = qMax(0, changes.firstRow - 1);
    const int last = qMax(first, changes.lastRow - 1);
    emit dataChanged(index(first, changes.firstColumn), index(last, changes.lastColumn));
}

void TopicGridModel::setTitles(const QStringList& titles, const QStringList& hints) {
    // Titles beyond the grid's column count are ignored. The hints are stored whole and are looked
    // up by column in headerData.
    for (int c = 0; c < grid_.columnCount() && c < titles.size(); ++c)
        grid_.setCell(0, c, titles.at(c));
    hints_ = hints;
    emit headerDataChanged(Qt::Horizontal, 0, grid_.columnCount() - 1);
}

int TopicGridModel::rowCount(const QModelIndex& parent) const {
    // The title row is not a model row; qMax keeps an empty grid at 0 rows rather than -1.
    return parent.isValid() ? 0 : qMax(0, grid_.rowCount() - 1);
}

int TopicGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid_.columnCount();
}

QVariant TopicGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QString& text = grid_.cell(gridRow(index), index.column());
    const TopicCellEditor editor = columns_.at(index.column()).editor;
    switch (role) {
    case Qt::EditRole:
        return text;
    case Qt::DisplayRole:
        // A check box column has no display text.
        if (editor == TopicCellEditor::CheckBox) return {}; // the delegate draws the box
        // Only the display is put on one line; EditRole above still gives the text with its line
        // breaks.
        if (editor == TopicCellEditor::Template) return oneLineTemplate(text);
        return text;
    case Qt::TextAlignmentRole:
        if (editor == TopicCellEditor::RowNumber || editor == TopicCellEditor::CheckBox)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool TopicGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Column 0 is refused. Any other column reports true even when setCellText ignored the value
    // or found it unchanged.
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0) return false;
    setCellText(gridRow(index), index.column(), value.toString());
    return true;
}

Qt::ItemFlags TopicGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Row numbers and check boxes get no Qt::ItemIsEditable, so no editor ever opens on them.
    switch (columns_.at(index.column()).editor) {
    case TopicCellEditor::RowNumber:
    case TopicCellEditor::CheckBox: // toggled by its delegate, it opens no editor
        return base;
    default:
        return base | Qt::ItemIsEditable;
    }
}

QVariant TopicGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The row label is the text in grid column 0 of the matching grid row.
        if (role == Qt::DisplayRole) return grid_.cell(section + 1, 0);
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return {};
    }
    if (section < 0 || section >= grid_.columnCount()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return grid_.cell(0, section);
    case Qt::ToolTipRole:
        // A hint that is only whitespace gives no tooltip.
        if (section < hints_.size() && !hints_.at(section).trimmed().isEmpty())
            return hints_.at(section);
        return {};
    default:
        return {};
    }
}

QString oneLineTemplate(const QString& text) {
    // Example: "a\r\nb\rc" becomes "a↵b↵c". "\r\n" is replaced first so that one break shows one
    // sign, not two.
    if (!text.contains(u'\n') && !text.contains(u'\r')) return text;
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\u21b5"));
    line.replace(u'\n', u'\u21b5');
    line.replace(u'\r', u'\u21b5');
    return line;
}
