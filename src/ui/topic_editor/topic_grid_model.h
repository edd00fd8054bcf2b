#pragma once

#include "topics/cell_changes.h"
#include "topics/text_grid.h"
#include "topics/topic_columns.h"

#include <QAbstractTableModel>

#include <functional>

// One table of the topic editor over its TextGrid: grid row 0 holds the column titles,
// grid column 0 the row numbers, and model row r is grid row r + 1. Every column is a
// model column, hidden ones included; the view decides what it shows.
class TopicGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TopicGridModel(TopicList list, QObject* parent = nullptr);

    TopicList list() const { return list_; }
    const TopicColumn& columnDef(int column) const { return columns_.at(column); }
    const TextGrid& grid() const { return grid_; }

    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    QModelIndex cellIndex(int gridRow, int column) const { return index(gridRow - 1, column); }

    // Replaces the whole grid (a new opening of the editor); not an edit to undo.
    void setGrid(TextGrid grid);
    // Runs a change of the grid (a row command, a paste, a fill...), refreshes the cells it
    // wrote and reports them to the recorder under the action's name. A change that throws
    // leaves the grid as it was.
    template <class Change> void changeCells(const QString& action, Change change) {
        TextGrid changed = grid_;
        change(changed);
        CellChanges changes = cellChangesBetween(grid_, changed);
        replaceCells(action, std::move(changes), std::move(changed));
    }
    // Writes recorded changes back (undo) or again (redo), without recording them.
    void applyChanges(const CellChanges& changes, bool undo);
    // Told of every edit after it is made: the cells, and the action's name ("" for a cell
    // typed or toggled).
    std::function<void(const CellChanges&, const QString& action)> recorder;
    QString cellText(int gridRow, int column) const { return grid_.cell(gridRow, column); }
    void setCellText(int gridRow, int column, const QString& text);

    // The titles (into row 0) and their hints, by column; applyTexts fills them.
    void setTitles(const QStringList& titles, const QStringList& hints);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void replaceCells(const QString& action, CellChanges changes, TextGrid changed);
    void cellsChanged(const CellChanges& changes);

    TopicList list_;
    const QList<TopicColumn>& columns_;
    TextGrid grid_;
    QStringList hints_;
};

// A template's text as one line of a cell: each line break shown as a return sign.
QString oneLineTemplate(const QString& text);
