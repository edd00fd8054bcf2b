#pragma once

#include "common/file_stamp.h"
#include "params/comm_params.h"
#include "params/param_checks.h"
#include "params/param_layout.h"
#include "ui/param_editor/certificate_import.h"
#include "ui/param_editor/pending_certificates.h"

#include <QApplication>
#include <QDialog>
#include <QHash>

#include <array>
#include <functional>

class QAction;

struct AppSession;
struct ParamRowDef;
struct TopicFailure;
class BrokerCheckButton;
class UserDialogs;
class ParamCategoryPanel;
class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWheelEvent;

// The communication-parameters editor behind the "Set Communication" step: the values of
// ParGen.xml in nine collapsible panels. Created once at program start and shown modally
// as often as needed; every opening starts again from the file.
class FieldHistory;

class ParamEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 460;
    static constexpr int ClientHeight = 700;

    ParamEditor(AppSession& state, UserDialogs& dialogs, QWidget* parent = nullptr);

    // The opening: loads ParGen.xml of the open configuration (the defaults without one)
    // and lays the panels out. A file that cannot be read throws AppError before anything
    // changes: the editor must not open then, or its OK would overwrite the damaged file with
    // whatever it shows.
    void prepareShowing();
    // The main window's step: prepareShowing, then the dialog runs modally through `run` (exec
    // when empty). A file that cannot be read throws AppError and the dialog does not run.
    int execFor(const std::function<int(QDialog&)>& run = {});

    void applyTexts();
    // Shows, hides, enables and disables the rows for the values on screen and forces the
    // Wi-Fi and mobile panels to follow the connection type.
    void arrangePanels();

    // The values on screen, and those this model never shows as they were loaded.
    CommParams values() const;

    ParamCategoryPanel* panel(ParamPanel which) const { return panels_[static_cast<int>(which)]; }
    QWidget* row(ParamRow which) const { return rows_[static_cast<int>(which)]; }
    // The field showing one value of ParGen.xml (QLineEdit, QCheckBox or QComboBox), or
    // nullptr for a value this model never shows.
    QWidget* field(const QString& element) const { return fields_.value(element); }
    QScrollArea* panelList() const { return panelList_; }
    // The elements whose fields are marked as to be filled in (a new configuration's fields
    // that have no usable default, or those a failed OK found empty); with forBroker, those
    // marked as needed to reach the broker, which saving does not wait for.
    QStringList fieldsMarkedToFill(bool forBroker = false) const;

    // The system's wheel setting: lines per notch. Below one, the wheel scrolls nothing.
    std::function<int()> wheelScrollLines = [] { return QApplication::wheelScrollLines(); };

    // True when the values on screen differ from those loaded or last saved.
    bool hasUnsavedChanges() const {
        return values() != values_ || !pendingCertificates_.isEmpty();
    }
    // Cancel and the close box: with unsaved changes, asks Save / Discard / Keep editing.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape is Cancel: the question about unsaved edits first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;
    struct RowWidgets {
        QLabel* caption = nullptr;         // rows captioned by a label
        QCheckBox* box = nullptr;          // CheckBox and BoxAddress rows
        QWidget* field = nullptr;          // the line edit or list of the row
        std::array<QLineEdit*, 4> bytes{}; // Address and BoxAddress rows
        QToolButton* pick = nullptr;       // the "..." of a certificate row
        QAction* show = nullptr;           // the eye of a password field
    };

    void buildPanels(QWidget* list);
    QWidget* buildRow(const ParamRowDef& def, QWidget* parent);
    QLineEdit* addLineEdit(const ParamRowDef& def, QWidget* parent);
    void addAddress(const ParamRowDef& def, QWidget* rowWidget, RowWidgets& widgets);
    void orderTabStops();
    void linkPointKeyChains();
    void watchWheel();
    void showValues(const CommParams& values);
    void refillTextLists();
    void layOutOnChange();

    void okClicked();
    // After a failed check: the panel opened, the field scrolled into view, focused and
    // selected.
    void showFailedField(const ParamFailure& failure);
    // Marks the fields of these elements (a frame and a hint) as to be filled in; unmarks
    // the others. The broker's fields get the same mark with a hint that saving is allowed.
    void markFieldsToFill(const QStringList& elements, const QStringList& brokerElements = {});
    // When the edited byte counts make a rule of step 3 fail: asks whether to save anyway.
    bool saveAnyway(const TopicFailure& brokenRule);
    void pickCertificate(CertificateField pressed, QLineEdit* target);
    CertificateTexts certificateTexts() const;
    // The certificate names the fields hold now.
    QStringList certificateNames() const;
    bool pointKey(QLineEdit* byteField);
    void scrollByWheel(const QWheelEvent* event);

    AppSession& state_;
    UserDialogs& dialogs_;
    // The values as loaded; the never-shown ones go back to the file unchanged.
    CommParams values_;
    // ParGen.xml as loaded: OK never overwrites a change another program made since.
    FileStamp loadedStamp_;
    // Certificates picked since the opening: copied at the save, forgotten at a discard.
    PendingCertificates pendingCertificates_;
    bool loading_ = false;
    // Ctrl+Z / Ctrl+Y across the fields while the window is open.
    FieldHistory* history_ = nullptr;
    int wheelRemainder_ = 0;

    QScrollArea* panelList_ = nullptr;
    std::array<ParamCategoryPanel*, ParamPanelCount> panels_{};
    std::array<QWidget*, ParamRowCount> rows_{};
    std::array<RowWidgets, ParamRowCount> rowWidgets_{};
    QHash<QString, QWidget*> fields_;
    // Each byte field of an IPv4 chain and the next one (nullptr after the last).
    QHash<QLineEdit*, QLineEdit*> nextByte_;
    BrokerCheckButton* brokerCheck_ = nullptr; // the last row of the MQTT panel
};
