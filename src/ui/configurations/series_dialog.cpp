/*
 * Drives the series window for one template configuration. Picking a spreadsheet runs a SeriesJob
 * row by row on this thread as a preview and fills the SeriesResultModel. Run then hands the same
 * template and sheet to a SeriesRun, which reports each row through rowDone and the end through
 * finished. Buttons are enabled in step: Run only after a preview with rows, Save and Report only
 * after a run ends, and the sheet button is off while running. Each button's work goes through
 * runStep, so an error it throws shows in an error box and the dialog stays open.
 */
#include "ui/configurations/series_dialog.h"

#include "common/atomic_file.h"
#include "common/text_index.h"
#include "operations/series_run.h"
#include "report/series_report.h"
#include "series/series_job.h"
#include "texts/text_table.h"
#include "ui/configurations/series_result_model.h"
#include "ui/error_handler.h"
#include "ui/user_dialogs.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_session.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QThread>

namespace {

// Fills the summary text's placeholders in this order: rows, created, updated, unchanged, failed.
// For example, a tally of 10 rows with 4 created, 3 updated, 2 unchanged and 1 failed substitutes
// 10, 4, 3, 2, 1.
QString summaryOf(const SeriesTally& tally, const TextTable& texts) {
    return texts.text(TextSummary)
        .arg(tally.rows)
        .arg(tally.created)
        .arg(tally.updated)
        .arg(tally.unchanged)
        .arg(tally.failed);
}

} // namespace

SeriesDialog::SeriesDialog(AppSession& state, UserDialogs& dialogs, const QString& templateName,
                           QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs), templateName_(templateName) {
    setObjectName(QStringLiteral("SeriesDialog"));
    applyBaseFont(this);
    resize(760, 480);

    model_ = new SeriesResultModel(state_.texts, this);
    templateLabel_ = new QLabel(this);
    templateLabel_->setObjectName(QStringLiteral("templateLabel"));
    sheetButton_ = new QPushButton(this);
    sheetButton_->setObjectName(QStringLiteral("sheetButton"));
    // With auto-default off on the buttons, Enter in the dialog does not press whichever button
    // last had the focus.
    sheetButton_->setAutoDefault(false);
    sheetLabel_ = new QLabel(this);
    sheetLabel_->setObjectName(QStringLiteral("sheetLabel"));
    resultTable_ = new QTableView(this);
    resultTable_->setObjectName(QStringLiteral("resultTable"));
    resultTable_->setModel(model_);
    resultTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultTable_->verticalHeader()->hide();
    resultTable_->horizontalHeader()->setStretchLastSection(true);
    // The last section stretches, so Details takes whatever width the three fixed columns leave.
    resultTable_->setColumnWidth(SeriesResultModel::LineColumn, 50);
    resultTable_->setColumnWidth(SeriesResultModel::NameColumn, 160);
    resultTable_->setColumnWidth(SeriesResultModel::OutcomeColumn, 90);
    summaryLabel_ = new QLabel(this);
    summaryLabel_->setObjectName(QStringLiteral("summaryLabel"));
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setValue(0);
    runButton_ = new QPushButton(this);
    runButton_->setObjectName(QStringLiteral("runButton"));
    runButton_->setEnabled(false);
    runButton_->setAutoDefault(false);
    saveButton_ = new QPushButton(this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setEnabled(false);
    saveButton_->setAutoDefault(false);
    reportButton_ = new QPushButton(this);
    reportButton_->setObjectName(QStringLiteral("reportButton"));
    reportButton_->setEnabled(false);
    reportButton_->setAutoDefault(false);
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setAutoDefault(false);

    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(sheetButton_);
    sheetRow->addWidget(sheetLabel_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progressBar_, 1);
    buttons->addWidget(runButton_);
    buttons->addWidget(saveButton_);
    buttons->addWidget(reportButton_);
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(templateLabel_);
    layout->addLayout(sheetRow);
    layout->addWidget(resultTable_, 1);
    layout->addWidget(summaryLabel_);
    layout->addLayout(buttons);

    // Turns a member action into a click handler that runs it through runStep, so an exception
    // from pickSheet, run, saveResults or saveReport ends in an error box instead of leaving the
    // slot.
    const auto step = [this](void (SeriesDialog::*action)()) {
        return [this, action] { runStep(dialogs_, [this, action] { (this->*action)(); }); };
    };
    connect(sheetButton_, &QPushButton::clicked, this, step(&SeriesDialog::pickSheet));
    connect(runButton_, &QPushButton::clicked, this, step(&SeriesDialog::run));
    connect(saveButton_, &QPushButton::clicked, this, step(&SeriesDialog::saveResults));
    connect(reportButton_, &QPushButton::clicked, this, step(&SeriesDialog::saveReport));
    // While a run is going the same button cancels it instead of closing the dialog.
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        if (seriesRun_->isRunning())
            seriesRun_->cancel();
        else
            accept();
    });
    // The rows are made on workers; the table and the bar follow them here.
    seriesRun_ = new SeriesRun(state_.workspace, state_.texts, nullptr, this);
    // Each reported row replaces its slot in the table and moves the bar on by one; rowsDone_
    // counts only this run's rows because run() resets it.
    connect(seriesRun_, &SeriesRun::rowDone, this, [this](int row, const SeriesRowResult& result) {
        model_->setResult(row, result);
        progressBar_->setValue(++rowsDone_);
    });
    connect(seriesRun_, &SeriesRun::finished, this, &SeriesDialog::runFinished);
    // Comes after seriesRun_ is made, so the close button's text can ask whether a run is going;
    // none is yet, so it reads Close.
    applyTexts();
    keepOnScreen(this);
}

// The close button reads Cancel while a run is going and Close otherwise, matching what its click
// does.
void SeriesDialog::applyTexts() {
    const TextTable& t = state_.texts;
    setWindowTitle(t.text(TextTitle));
    templateLabel_->setText(t.text(TextTemplate).arg(templateName_));
    sheetButton_->setText(t.text(TextSpreadsheet));
    sheetButton_->setToolTip(t.text(TextSpreadsheetHint));
    sheetLabel_->setText(t.text(TextNoSpreadsheet));
    runButton_->setText(t.text(TextRun));
    runButton_->setToolTip(t.text(TextRunHint));
    saveButton_->setText(t.text(TextSaveResults));
    saveButton_->setToolTip(t.text(TextSaveResultsHint));
    reportButton_->setText(t.text(TextReport));
    reportButton_->setToolTip(t.text(TextReportHint));
    closeButton_->setText(
        t.text(seriesRun_ && seriesRun_->isRunning() ? TextUpdateCancel : TextClose));
}

// The template is the folder of that name under the configurations folder: "Site A" under
// "/data/conf" gives "/data/conf/Site A".
QString SeriesDialog::templateDir() const {
    return QDir(state_.workspace.configurationsDir).filePath(templateName_);
}

void SeriesDialog::pickSheet() {
    const QString file =
        dialogs_.pickOpenFile(state_.texts.text(TextSpreadsheet), state_.workspace.dataDir,
                              state_.texts.text(TextSpreadsheetFilter));
    // A cancelled picker keeps the previous sheet and its preview.
    if (file.isEmpty()) return;
    sheetPath_ = file;
    sheetLabel_->setText(QDir::toNativeSeparators(file));
    preview();
}

// Everything is cleared before the job is built, so a refused spreadsheet leaves an empty table
// with Run, Save and Report off.
void SeriesDialog::preview() {
    model_->setResults({});
    runButton_->setEnabled(false);
    saveButton_->setEnabled(false);
    reportButton_->setEnabled(false);
    progressBar_->setValue(0);
    summaryLabel_->clear();
    SeriesRequest request;
    request.templateDir = templateDir();
    request.sheetPath = sheetPath_;
    request.dryRun = true;
    // A spreadsheet refused as a whole (a placeholder without a column) shows its message.
    const SeriesJob job(request, state_.texts);
    QList<SeriesRowResult> results;
    results.reserve(job.rowCount());
    SeriesTally tally;
    tally.rows = job.rowCount();
    // Rows are done one after another on this thread, and the tally counts each outcome for the
    // summary line.
    for (int row = 0; row < job.rowCount(); ++row) {
        results.append(job.runRow(row));
        tally.count(results.last().outcome);
    }
    model_->setResults(results);
    summaryLabel_->setText(state_.texts.text(TextPreviewNote) + QStringLiteral(" ") +
                           summaryOf(tally, state_.texts));
    // Run is offered only when the sheet has at least one row.
    runButton_->setEnabled(job.rowCount() > 0);
}

void SeriesDialog::run() {
    SeriesRunRequest request;
    request.series.templateDir = templateDir();
    request.series.sheetPath = sheetPath_;
    request.series.withChanges = true;
    // At least one worker even if the thread count reported is lower; eight cores give eight jobs.
    request.jobs = qMax(1, QThread::idealThreadCount());
    // A spreadsheet refused as a whole (changed since the preview) shows its message.
    seriesRun_->start(request);
    // These steps follow start(), so when start throws, the buttons and table stay as the preview
    // left them.
    runButton_->setEnabled(false);
    sheetButton_->setEnabled(false);
    saveButton_->setEnabled(false);
    reportButton_->setEnabled(false);
    closeButton_->setText(state_.texts.text(TextUpdateCancel));
    // The preview's rows stay when their count matches the run's. Otherwise the table becomes that
    // many blank results, so setResult's range check accepts every reported row. For example, a
    // preview of 12 rows and a sheet now of 15 gives 15 blank rows.
    if (model_->results().size() != seriesRun_->rowCount())
        model_->setResults(QList<SeriesRowResult>(seriesRun_->rowCount()));
    rowsDone_ = 0;
    // The range is the row count, so the bar is full once every row has reported.
    progressBar_->setRange(0, seriesRun_->rowCount());
    progressBar_->setValue(0);
}

// Run stays off after a run and is offered again only by a new preview.
void SeriesDialog::runFinished() {
    summaryLabel_->setText(state_.texts.text(TextDone) +
                           summaryOf(seriesRun_->tally(), state_.texts));
    closeButton_->setText(state_.texts.text(TextClose));
    sheetButton_->setEnabled(true);
    saveButton_->setEnabled(true);
    reportButton_->setEnabled(true);
}

void SeriesDialog::reject() {
    // Escape and the window's close button come here too; while running they only cancel.
    if (seriesRun_->isRunning()) return seriesRun_->cancel();
    QDialog::reject();
}

void SeriesDialog::saveResults() {
    const TextTable& t = state_.texts;
    // Suggests a name beside the sheet: "/data/sites.xlsx" gives "/data/sites results.csv", and
    // "sites.v2.xlsx" keeps "sites.v2" as its base.
    const QString suggested =
        QFileInfo(sheetPath_)
            .dir()
            .filePath(QFileInfo(sheetPath_).completeBaseName() + QStringLiteral(" results.csv"));
    QString file =
        dialogs_.pickSaveFile(t.text(TextSaveResults), suggested, t.text(TextResultsFilter));
    if (file.isEmpty()) return;
    // The extension is checked without regard to case: "out" becomes "out.csv" and "OUT.CSV" stays
    // as it is.
    if (!file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) file += QStringLiteral(".csv");
    // Answering no to the overwrite question leaves the existing file alone.
    if (QFileInfo::exists(file) && !dialogs_.askYesNo(t.text(TextFileExists))) return;
    // Writes the rows as the table holds them now, the run's results after a finished run.
    writeFileAtomically(file, seriesRowResultsCsv(model_->results(), t));
}

void SeriesDialog::saveReport() {
    const TextTable& t = state_.texts;
    const QString suggested =
        QFileInfo(sheetPath_)
            .dir()
            .filePath(QFileInfo(sheetPath_).completeBaseName() + QStringLiteral(".pdf"));
    QString file = dialogs_.pickSaveFile(t.text(TextReport), suggested, t.text(TextPdfFilter));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    if (QFileInfo::exists(file) && !dialogs_.askYesNo(t.text(TextFileExists))) return;
    // The report is built from the sheet path and the configurations folder, not from the table's
    // results.
    writeSeriesReport(sheetPath_, state_.workspace.configurationsDir, file, t);
}
