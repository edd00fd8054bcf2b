#pragma once

#include <QDialog>
#include <QString>

struct AppSession;
class UserDialogs;
class SeriesResultModel;
class SeriesRun;
struct SeriesRunEnd;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

// A series of configurations made from the selected one (the template) and a spreadsheet of
// sites: a preview of what each row creates or changes (and the rows that fail, with the
// reason), then the run with a progress bar and Cancel; the results can be saved as CSV. Thin
// over SeriesJob (the preview) and SeriesRun (operations/series_run.h), the run of
// `qs40283-cli series`.
class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    SeriesDialog(AppSession& state, UserDialogs& dialogs, const QString& templateName,
                 QWidget* parent = nullptr);

    // The spreadsheet shown in the preview ("" before one is picked).
    const QString& sheetPath() const { return sheetPath_; }
    // While the series runs, Escape and the close button cancel it instead.
    void reject() override;

private:
    void applyTexts();
    void pickSheet();
    void preview();
    void run();
    void runFinished();
    void saveResults();
    void saveReport();
    QString templateDir() const;

    AppSession& state_;
    UserDialogs& dialogs_;
    QString templateName_;
    QString sheetPath_;
    SeriesResultModel* model_ = nullptr;
    SeriesRun* seriesRun_ = nullptr;
    int rowsDone_ = 0;
    QLabel* templateLabel_ = nullptr;
    QLabel* sheetLabel_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QTableView* resultTable_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* sheetButton_ = nullptr;
    QPushButton* runButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
