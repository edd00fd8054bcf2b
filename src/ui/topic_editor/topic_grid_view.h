#pragma once

#include "ui/topic_editor/topic_grid_model.h"

#include <QTableView>

class QMimeData;
#include <QTimer>

struct AppSettings;
class QAbstractButton;
class TopicCellDelegate;

// One table of the topic editor: the row numbers in a fixed column at the left (the
// vertical header, titled like column 0), the hidden columns left out, an editor per column,
// and the two conveniences of the options dialog: Enter moves on (enable_jump_field_tables)
// and a double click on a column title fits the column (Double_Click_Auto_Size), both
// read at every event.
class TopicGridView : public QTableView {
    Q_OBJECT
public:
    TopicGridView(TopicGridModel* model, const AppSettings& settings, QWidget* parent = nullptr);

    TopicGridModel* topicModel() const { return model_; }

    // The current cell in grid coordinates; row 1, column 1 when there is none.
    int currentGridRow() const;
    int currentGridColumn() const;
    void setCurrentCell(int gridRow, int column);
    // Whether a cell's editor is open.
    bool isEditing() const { return state() == EditingState; }

    // applyTexts: the column titles, hints and the title of the row-number column.
    void applyTitles(const QStringList& titles, const QStringList& hints);
    QString cornerTitle() const { return cornerTitle_; }

    // Fits a column when the double click was on the title row and the option is on.
    void autoSizeOnDoubleClick(int gridRow, int column);
    // The Enter jump from the current cell; true when the key was consumed.
    bool jumpOnEnter(int key);
    // The hint a cell shows: its whole text when it does not fit its column, else "".
    QString cellHint(int gridRow, int column) const;

    // The selection in grid terms: the rows shown that hold a selected cell (the current row
    // when none does), ascending; the columns shown that hold one (the current column when
    // none does), in the order shown; whether every shown cell of those rows is selected.
    QList<int> selectedGridRows() const;
    QList<int> selectedColumns() const;
    bool wholeRowsSelected() const;
    QList<QPair<int, int>> selectedCells() const;
    // The columns the table shows, in their order.
    QList<int> shownColumns() const;
    // Selects whole rows (as a click on their numbers would) and makes the first current.
    void selectGridRows(int firstRow, int count);
    // Shows only the rows given (ascending), hides the others; an empty filter shows all.
    void showOnlyRows(const QList<int>& rows);

signals:
    // A double click on a template cell (the cell is current by then).
    void templateCellDoubleClicked(int gridRow, int column);
    // A row number dragged to another row: the row and the row it lands on.
    void rowDragged(int fromGridRow, int toGridRow);
    // A single click on a column title (not the first of a double click).
    void columnTitleClicked(int column);
    // A CSV file dropped on the table.
    void csvFileDropped(const QString& path);
    // The context menu asked for at a point of the view (global position).
    void menuRequested(const QPoint& globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void installDelegates();
    void applyColumnLayout();
    TopicCellDelegate* delegateOf(int column) const;
    void editAfterClick();
    bool clearsListCell(const QKeyEvent& key) const;

    TopicGridModel* model_;
    const AppSettings& settings_;
    QAbstractButton* corner_ = nullptr;
    // A click on the current cell opens its editor once no double click can follow. The
    // view's own way of doing so refuses every key typed while it waits, so it is not used.
    QTimer clickEdit_;
    bool pressedCurrentCell_ = false;
    QString cornerTitle_;
    // A click on a title sorts once no double click (which fits the column) can follow.
    QTimer titleClick_;
    int clickedTitle_ = -1;
};

// The local CSV file a drop carries, or "".
QString droppedCsvFile(const QMimeData* data);
