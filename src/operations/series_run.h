#pragma once

#include "common/app_error.h"
#include "device/update_road.h"
#include "operations/compile_operation.h"
#include "series/series_job.h"
#include "series/series_results.h"

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class EchoClient;
class QThread;
class TextTable;
class UpdateOperation;
struct UpdateOutcome;
struct Workspace;

struct SeriesRunRequest {
    SeriesRequest series;
    int jobs = 1;                       // rows made side by side, on as many threads
    bool compile = false;               // each row's configuration compiled under its lock
    std::optional<UpdateOption> update; // then each converter updated, in row order
    bool keepGoing = false;             // updates despite failed rows, and past failures
    QString
        resultsPath; // SITES.results.csv: every row, written before the first update and after each
    QList<SeriesResultRecord> previous; // a resumed series: converters done are skipped
};

// How the rows of a series ended.
struct SeriesTally {
    int rows = 0;
    int created = 0;
    int updated = 0;
    int unchanged = 0;
    int failed = 0;
    void count(SeriesOutcome outcome);
};

// One converter's compile in a series.
struct SeriesCompile {
    QString name;
    CompileOutcome outcome;        // outcome.failure: a check failed, nothing written
    std::optional<AppError> error; // it could not be compiled at all (a file, the lock)
    bool compiled = true;          // false: the row was never compiled (it should always be)
    bool ok() const { return compiled && !error && outcome.imagesBuilt; }
};

struct SeriesRunEnd {
    bool ok = false;               // every row made, compiled and updated as asked
    bool cancelled = false;        // Cancel stopped it: the rows and updates not begun are left
    std::optional<AppError> error; // the results file could not be written: the series stopped
};

// A whole series, the one run of the series dialog and `qs40283-cli series`: the rows of
// SeriesJob on `jobs` worker threads (each row's configuration made or brought up to date under
// its lock, and compiled there when asked), reported in row order; then the converters of the
// rows that succeeded updated one after the other with UpdateOperation, the results file written
// after each one so that an interrupted series can be resumed. Each step is signalled from the
// thread that called start(); the end is always `finished`, once. Cancel lets the rows under way
// finish and starts no other, and stops waiting for the updater of the converter being updated.
// No event loop of its own: the window's, or the command-line tool's.
class SeriesRun : public QObject {
    Q_OBJECT
public:
    // `echo` sends the updates' echo requests; null: the platform's ICMP echo.
    SeriesRun(const Workspace& workspace, const TextTable& texts, EchoClient* echo = nullptr,
              QObject* parent = nullptr);
    ~SeriesRun() override;

    // Reads the template and the spreadsheet and starts the rows. Throws AppError, before
    // anything is written or signalled, as SeriesJob does.
    void start(const SeriesRunRequest& request);
    void cancel();
    bool isRunning() const { return running_; }
    int rowCount() const;
    const SeriesTally& tally() const { return tally_; }

signals:
    // Said before the rows (from within start()): a column ignored, addresses rows share.
    void notice(const QString& text);
    void rowDone(int row, const SeriesRowResult& result);
    void rowsDone(const SeriesTally& tally);
    // The compiles of the rows that succeeded, in row order (only when asked for).
    void compilesDone(const QList<SeriesCompile>& compiles);
    // The updates are not begun: rows failed or did not compile, and keepGoing is off.
    void updatesNotStarted();
    void updateSkipped(const QString& name); // updated already by the series resumed
    void converterUpdated(const SeriesResultRecord& record);
    // A converter failed and keepGoing is off: the others are not updated.
    void updatesStopped();
    void finished(const SeriesRunEnd& end);

private:
    struct Converter {
        QString name;
        QString dir;
        QString address;
    };
    struct RowDone;

    void rowArrived(int row, const SeriesRowResult& result, const SeriesCompile& compile);
    void rowsFinished();
    void updateNext();
    void converterFinished(const Converter& converter, const UpdateOutcome& outcome);
    void record(const SeriesResultRecord& record);
    bool writeResults();
    void finish();

    const Workspace& workspace_;
    const TextTable& texts_;
    EchoClient* echo_;
    std::unique_ptr<EchoClient> ownEcho_;
    SeriesRunRequest request_;
    std::unique_ptr<SeriesJob> job_;
    QThread* rowsThread_ = nullptr;
    std::atomic<bool> cancelled_ = false;
    bool running_ = false;
    SeriesTally tally_;
    QList<Converter> succeeded_;
    QList<SeriesCompile> compiles_;
    QList<SeriesResultRecord> records_;
    qsizetype nextConverter_ = 0;
    UpdateOperation* update_ = nullptr;
    SeriesRunEnd end_;
};
