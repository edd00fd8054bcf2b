#pragma once

#include "common/file_stamp.h"
#include "topics/byte_map.h"
#include "topics/text_grid.h"
#include "topics/topic_checks.h"
#include "topics/topic_columns.h"
#include "topics/topic_table.h"

#include <QDialog>

#include <functional>

struct AppState;
class UserDialogs;
class TopicTemplateDialog;
class ByteMapView;
class RuleCsvBar;
class QTimer;
class TopicGridModel;
class TopicGridView;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTabWidget;
class QLineEdit;
class QUndoStack;
class TopicEditorActions;
struct CellChanges;

// The editor of the MQTT publish and subscribe rules of the open configuration: two tables
// on two tabs, the row commands, the CR/LF option; OK checks the rules and writes
// MQTT_Set_Topic.xml. Created once; every opening rebuilds it from the configuration files.
class TopicEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1100;
    static constexpr int ClientHeight = 337; // at least
    // The rows the tables show at the first opening, where the screen has room.
    static constexpr int RowsShownAtFirst = 20;

    TopicEditor(AppState& state, UserDialogs& dialogs, TopicTemplateDialog& templateDialog,
                QWidget* parent = nullptr);
    // The history goes first: emptying it must not reach a half-destroyed editor.
    ~TopicEditor() override;

    // The step "MQTT Set Topic": rebuild from the configuration files, then run modally. A file
    // that cannot be read throws AppError before anything is shown.
    int showEditor();
    // Rebuilds everything from ParGen.xml and MQTT_Set_Topic.xml (every opening). Throws
    // AppError when a file is not accepted; warns about rules the tables cannot hold.
    void prepareShowing();
    // Runs a dialog modally and gives its result (tests answer in its place).
    std::function<int(QDialog&)> runModal;

    void applyTexts();

    void okClicked();
    // True when a cell or the option differs from what was loaded.
    bool hasUnsavedChanges() const;
    // Cancel and the close box: with unsaved changes, asks Save / Discard / Keep editing.
    void reject() override;
    void deleteRowClicked();
    void insertRowClicked();
    void copyRowClicked();
    void pasteRowClicked();
    // CSV files of one table: Export writes the table as shown; Import fills it from a
    // file (nothing is saved until OK; Cancel leaves the configuration as it was).
    void exportRules(TopicList list);
    void importRules(TopicList list);
    // Redraws the byte map from the tables as they are; a click on it selects the rule.
    void refreshByteMap();
    void selectRule(TopicList list, int rule);
    // Opens the template dialog for one cell; OK stores its text in the cell.
    void editTemplateCell(TopicGridView* table, int gridRow, int column);

    // The selection and the system clipboard: tab-separated text, whole rows with the CSV
    // export's column names (see topics/rule_clipboard.h). A refused paste changes nothing.
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    // Fill down and fill series over the selection (topics/grid_commands.h).
    void fillDownSelection();
    void fillSeriesSelection();
    // The selected rules (the current one when one cell is selected) at the next free bytes;
    // the rules that do not fit are named.
    void placeSelection();
    // Moves the selected rows (one block) up (-1) or down (+1).
    void moveSelection(int step);
    void moveRow(TopicList list, int fromRow, int toRow);
    // Sorts the table by a column, asked first (it changes the rules' order in the file).
    void sortByColumn(TopicList list, int column);
    // Ctrl+F: shows the filter field; the table shows only the rows that match.
    void showFilter();
    void applyFilter(const QString& filter);
    // Ctrl+S: OK's checks and save, the editor stays open.
    void applyWithoutClosing();
    // Ctrl+Tab / Ctrl+PgUp: the next or previous tab.
    void switchTable(int step);
    // A CSV file dropped on a table: the CSV bar's import of that file.
    void importRulesFile(TopicList list, const QString& path);
    // The keys of the editor, in the user's language.
    void showKeyboardHelp();
    QString keyboardHelpText() const;

    QUndoStack* undoStack() const { return undoStack_; }
    TopicEditorActions* actions() const { return actions_; }

    // The rules of both tables (their filled rows, blank rows skipped) and the option.
    TopicTable topicTable() const;
    TopicGridView* activeTable() const;
    TopicGridView* table(TopicList list) const;
    TopicGridModel* model(TopicList list) const;

    TopicByteCounts bytes;
    bool publishRowCopied = false;
    bool subscribeRowCopied = false;

protected:
    // Escape ends a cell edit in the table; outside one it is Cancel.
    void keyPressEvent(QKeyEvent* event) override;
    // The window title with the configuration's name.
    void applyTitle();

private:
    QTabWidget* pages_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    TopicGridView* publishGrid_ = nullptr;
    TopicGridView* subscribeGrid_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* deleteRowButton_ = nullptr;
    QPushButton* insertRowButton_ = nullptr;
    QPushButton* copyRowButton_ = nullptr;
    QPushButton* pasteRowButton_ = nullptr;
    QCheckBox* allowLineBreaksCheckBox_ = nullptr;
    RuleCsvBar* publishCsvBar_ = nullptr;
    RuleCsvBar* subscribeCsvBar_ = nullptr;
    ByteMapView* byteMap_ = nullptr;
    QWidget* filterBar_ = nullptr;
    QLineEdit* filterEdit_ = nullptr;
    QLabel* filterCount_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    TopicEditorActions* actions_ = nullptr;
    void buildControls();
    int heightShowingRows(int rows) const;
    TopicGridView* addTable(TopicList list);
    void addByteMap();
    void warnAboutLostRules(const TopicTable& loaded);
    // Brings the user to the cell of a failed check: its tab, row and column.
    void showFailedCell(const TopicFailure& failure);
    void applyTableTitles(TopicList list);
    // When two publish rules are the same in every field: asks whether to save anyway; No
    // shows the second of them.
    bool identicalPublishRulesAccepted(const TopicTable& rules, const TopicRowNumbers& rows);
    // After a save: overlapping subscribe rules (rows as saved) named by the editor's rows.
    void showOverlapWarning(QList<RuleOverlap> overlaps, const QList<int>& rows);
    bool publishTabActive() const;
    // OK's checks and the save; true when the file was written.
    bool saveRules();
    // kept: the rules the table held before that the imported ones follow (0 when replaced).
    void installImportedRules(TopicList list, const TopicTable& imported, const QString& action,
                              qsizetype kept = 0);
    void recordEdit(TopicGridModel& model, const CellChanges& changes, const QString& action);
    void showChanges(TopicGridModel& model, const CellChanges& changes);
    void updateUndoTexts();
    void showContextMenu(const QPoint& globalPosition);
    QString filterText() const;
    void buildFilter();
    void refilter(TopicList list);
    TopicList activeList() const;

    AppState& state_;
    UserDialogs& dialogs_;
    TopicTemplateDialog& template_;
    QTimer* mapRefresh_ = nullptr;
    bool mapOutOfDate_ = true; // the map misses edits made while its tab was not shown
    // The tables and the option as loaded, to tell whether anything changed.
    TextGrid loadedPublish_;
    TextGrid loadedSubscribe_;
    bool loadedAllowCrLf_ = false;
    // MQTT_Set_Topic.xml as loaded: OK never overwrites a change another program made since.
    FileStamp loadedStamp_;
};
