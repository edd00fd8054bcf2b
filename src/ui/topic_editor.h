#pragma once

#include "common/file_stamp.h"
#include "topics/topic_checks.h"
#include "topics/topic_columns.h"
#include "topics/topic_table.h"

#include <QDialog>

#include <functional>

struct AppState;
class UserDialogs;
class TopicTemplateDialog;
class TopicGridModel;
class TopicGridView;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The editor of the MQTT publish and subscribe rules of the open configuration: two tables
// on two tabs, the row commands, the CR/LF option; OK checks the rules and writes
// MQTT_Set_Topic.xml. Created once; every opening rebuilds it from the project files.
class TopicEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 1100;
    static constexpr int ClientHeight = 337;

    TopicEditor(AppState& state, UserDialogs& dialogs, TopicTemplateDialog& templateDialog,
                QWidget* parent = nullptr);

    // The step "MQTT Set Topic": rebuild from the project files, then run modally. A file
    // that cannot be read throws AppError before anything is shown.
    int showEditor();
    // Rebuilds everything from ParGen.xml and MQTT_Set_Topic.xml (every opening). Throws
    // AppError when a file is not accepted; warns about rules the tables cannot hold.
    void FormShow();
    // Runs a dialog modally and gives its result (tests answer in its place).
    std::function<int(QDialog&)> runModal;

    void Set_Lang();

    void Btn_OKClick();
    void Btn_DeleteRowClick();
    void Btn_InsertRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // Opens the template dialog for one cell; OK stores its text in the cell.
    void Show_Form_Topic(TopicGridView* table, int gridRow, int column);

    // The rules of both tables, each up to its first blank topic, and the option.
    TopicTable topicTable() const;
    TopicGridView* activeTable() const;
    TopicGridView* table(TopicList list) const;
    TopicGridModel* model(TopicList list) const;

    TopicByteCounts bytes;
    bool Do_Copy_Pub = false;
    bool Do_Copy_Sub = false;

    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PageControl = nullptr;
    TopicGridView* ACG_Publish = nullptr;
    TopicGridView* ACG_Subscribe = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Delete_Row = nullptr;
    QPushButton* Btn_Insert_Row = nullptr;
    QPushButton* Btn_Copy_Row = nullptr;
    QPushButton* Btn_Paste_Row = nullptr;
    QCheckBox* CB_Allow_CR_LF = nullptr;

private:
    void buildControls();
    TopicGridView* addTable(TopicList list);
    void warnAboutLostRules(const TopicTable& loaded);
    void applyTableTitles(TopicList list);
    bool publishTabActive() const;
    // Runs a handler inside the general error handler.
    void handle(const std::function<void()>& step);

    AppState& state_;
    UserDialogs& dialogs_;
    TopicTemplateDialog& template_;
    // MQTT_Set_Topic.xml as loaded: OK never overwrites a change another program made since.
    FileStamp loadedStamp_;
};

// Asked at OK when MQTT_Set_Topic.xml changed on disk after the editor loaded it.
constexpr int TextTopicsChangedElsewhere = 5080;

// The texts of the warning about a list longer than the tables: "Warning! The list ",
// the list's name, " holds ", the count, and the rest of the sentence.
constexpr int TextTooManyRulesBegin = 762;
constexpr int TextTooManyRulesCount = 763;
constexpr int TextTooManyRulesEnd = 764;
