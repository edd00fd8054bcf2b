#include "operations/series_run.h"

#include "common/atomic_file.h"
#include "common/ordered_parallel_runs.h"
#include "common/text_index.h"
#include "device/icmp_echo_client.h"
#include "images/image_compiler.h"
#include "operations/series_update.h"
#include "operations/update_operation.h"
#include "workspace/workspace.h"

#include <QDir>

#include <QSet>
#include <QThread>
#include <algorithm>

void SeriesTally::count(SeriesOutcome outcome) {
    switch (outcome) {
    case SeriesOutcome::Created:
        ++created;
        break;
    case SeriesOutcome::Updated:
        ++updated;
        break;
    case SeriesOutcome::Unchanged:
        ++unchanged;
        break;
    case SeriesOutcome::Failed:
        ++failed;
        break;
    }
}

// A row as its job left it, with its compile when one was asked for.
struct SeriesRun::RowDone {
    SeriesRowResult row;
    SeriesCompile compile;
};

SeriesRun::SeriesRun(const Workspace& workspace, const TextTable& texts, EchoClient* echo,
                     QObject* parent)
    : QObject(parent), workspace_(workspace), texts_(texts), echo_(echo) {}

SeriesRun::~SeriesRun() {
    // The rows under way finish (each writes its configuration whole or not at all); no other
    // starts.
    cancelled_ = true;
    if (rowsThread_) {
        rowsThread_->wait();
        delete rowsThread_;
    }
}

int SeriesRun::rowCount() const {
    return job_ ? job_->rowCount() : 0;
}

void SeriesRun::start(const SeriesRunRequest& request) {
    if (running_) return;
    // Refused as a whole (a template or spreadsheet that cannot be read, a placeholder without
    // a column) before anything is written.
    SeriesRequest series = request.series;
    series.updateAddressRequired = request.update.has_value();
    job_ = std::make_unique<SeriesJob>(series, texts_);
    request_ = request;
    cancelled_ = false;
    running_ = true;
    tally_ = {};
    tally_.rows = job_->rowCount();
    succeeded_.clear();
    compiles_.clear();
    records_ = request.previous;
    nextConverter_ = 0;
    end_ = {};
    for (const QString& text : job_->notices())
        emit notice(text);

    // The rows run on workers and arrive here, in row order, through queued calls.
    rowsThread_ = QThread::create([this] {
        const bool compile = request_.compile && !request_.series.dryRun;
        OrderedParallelRuns<RowDone> rows(job_->rowCount(), qMax(1, request_.jobs), [&](int row) {
            RowDone done;
            SeriesJob::UnderLock compileIt;
            if (compile)
                compileIt = [&](const ConfigurationLock& held, const QString& dir) {
                    done.compile.compiled = true;
                    try {
                        ImageCompiler compiler;
                        done.compile.outcome = checkAndCompile(
                            held, dir, CompileMode::WriteWhenChanged, texts_, compiler);
                    } catch (const AppError& error) {
                        done.compile.error = error;
                    }
                };
            done.compile.compiled = false;
            done.row = job_->runRow(row, compileIt);
            done.compile.name = done.row.name;
            return done;
        });
        for (int row = 0;; ++row) {
            // Cancelled: the rows begun are still reported (they are written), no other begins.
            if (cancelled_) rows.stop();
            const std::optional<RowDone> next = rows.next();
            if (!next) break;
            QMetaObject::invokeMethod(
                this,
                [this, row, result = next->row, compiled = next->compile] {
                    rowArrived(row, result, compiled);
                },
                Qt::QueuedConnection);
        }
    });
    connect(rowsThread_, &QThread::finished, this, &SeriesRun::rowsFinished, Qt::QueuedConnection);
    rowsThread_->start();
}

void SeriesRun::cancel() {
    if (!running_) return;
    cancelled_ = true;
    if (update_) update_->cancel();
}

void SeriesRun::rowArrived(int row, const SeriesRowResult& result, const SeriesCompile& compile) {
    tally_.count(result.outcome);
    emit rowDone(row, result);
    if (!result.succeeded()) return;
    succeeded_.append({result.name, QDir::cleanPath(result.dir), result.updateAddress});
    if (request_.compile) compiles_.append(compile);
}

void SeriesRun::rowsFinished() {
    rowsThread_->deleteLater();
    rowsThread_ = nullptr;
    emit rowsDone(tally_);
    end_.cancelled = cancelled_;
    end_.ok = tally_.failed == 0 && !end_.cancelled;
    if (request_.compile && !succeeded_.isEmpty()) {
        emit compilesDone(compiles_);
        for (const SeriesCompile& c : std::as_const(compiles_))
            if (!c.ok()) end_.ok = false;
    }
    if (!request_.update || end_.cancelled) return finish();
    // A converter is updated only from a series that was made as asked, unless told to go on
    // with the rows that succeeded.
    if (!end_.ok && !request_.keepGoing) {
        emit updatesNotStarted();
        return finish();
    }
    // Every row of the sheet in the results file, those not updated yet marked so, written
    // before the first converter is touched: a file that cannot be written stops the series
    // here, not after an update whose record would be lost.
    const SeriesSheet& sheet = job_->sheet();
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QString name = sheet.value(r, SeriesNameColumn);
        const bool known = std::any_of(records_.cbegin(), records_.cend(),
                                       [&](const SeriesResultRecord& x) { return x.name == name; });
        if (!known)
            records_.append(SeriesResultRecord{name,
                                               sheet.value(r, SeriesUpdateAddressColumn).trimmed(),
                                               {},
                                               SeriesNotAttempted,
                                               {},
                                               {}});
    }
    if (!writeResults()) return finish();
    if (!echo_) {
        ownEcho_ = std::make_unique<IcmpEchoClient>();
        echo_ = ownEcho_.get();
    }
    updateNext();
}

void SeriesRun::updateNext() {
    QSet<QString> done;
    for (const SeriesResultRecord& r : std::as_const(request_.previous))
        if (r.done()) done.insert(r.name);
    while (nextConverter_ < succeeded_.size()) {
        if (cancelled_) {
            end_.cancelled = true;
            end_.ok = false;
            return finish();
        }
        const Converter converter = succeeded_.at(nextConverter_++);
        if (done.contains(converter.name)) {
            emit updateSkipped(converter.name);
            continue;
        }
        UpdateRoadRequest road;
        road.configurationDir = converter.dir;
        road.address = converter.address.trimmed();
        road.option = *request_.update;
        QString notBegun;
        try {
            if (road.address.isEmpty()) throw AppError(TextRowHasNoUpdateAddress);
            // The operation holds the configuration's lock from its checks until the updater
            // has read the images.
            update_ = new UpdateOperation(workspace_, texts_, *echo_, this);
            connect(update_, &UpdateOperation::finished, this,
                    [this, converter](const UpdateOutcome& outcome) {
                        converterFinished(converter, outcome);
                    });
            update_->start(road);
            return; // on with the next when this one has finished
        } catch (const AppError& error) {
            notBegun = error.message();
        }
        if (update_) {
            update_->deleteLater();
            update_ = nullptr;
        }
        record(seriesUpdateRecord(converter.name, converter.dir, converter.address, std::nullopt,
                                  notBegun, workspace_, texts_));
        if (!running_) return;
    }
    finish();
}

void SeriesRun::converterFinished(const Converter& converter, const UpdateOutcome& outcome) {
    update_->deleteLater();
    update_ = nullptr;
    record(seriesUpdateRecord(converter.name, converter.dir, converter.address, outcome, {},
                              workspace_, texts_));
    // The next from the loop, not from within this one's end (which may come inside start()).
    if (running_) QMetaObject::invokeMethod(this, &SeriesRun::updateNext, Qt::QueuedConnection);
}

bool SeriesRun::writeResults() {
    try {
        writeFileAtomically(request_.resultsPath, seriesResultsCsv(records_));
        return true;
    } catch (const AppError& error) {
        end_.error = error;
        end_.ok = false;
        return false;
    }
}

void SeriesRun::record(const SeriesResultRecord& record) {
    bool placed = false;
    for (qsizetype i = records_.size() - 1; i >= 0; --i) {
        if (records_[i].name != record.name) continue;
        if (placed) {
            records_.removeAt(i);
        } else {
            records_[i] = record;
            placed = true;
        }
    }
    if (!placed) records_.append(record);
    if (!writeResults()) return finish();
    emit converterUpdated(record);
    if (record.done()) return;
    end_.ok = false;
    if (request_.keepGoing) return;
    emit updatesStopped();
    finish();
}

void SeriesRun::finish() {
    if (!running_) return;
    running_ = false;
    emit finished(end_);
}
