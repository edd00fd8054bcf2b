/*
 * Compiles configuration folders in parallel by starting up to jobs_ copies of this program as
 * `compile --stdin` child processes and writing one folder per line to each child's standard
 * input. Each child answers on its standard output with one line per folder. add queues a folder,
 * and handOut gives every idle worker the next queued folder, starting another worker while
 * folders wait. finish marks the queue complete so that idle workers get their input closed and
 * end, then runs loop_ until every worker has ended. The outcomes keep the order in which folders
 * were added.
 */
#include "cli/compile_workers.h"

#include "cli/command.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// What a `compile --stdin` line says of its folder ("<folder>\tcompiled" or
// "<folder>\tfailed\t<reason>").
CompileRunOutcome outcomeOfLine(const QString& line) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Only these two line shapes count as answers; any other line still ends the folder in hand,
    // as a failure that quotes the line.
    if (fields.size() == 2 && fields[1] == QLatin1String("compiled")) return {true, {}};
    if (fields.size() == 3 && fields[1] == QLatin1String("failed"))
        return {false, unescapedOneLine(fields[2])};
    return {false, QStringLiteral("unexpected answer of the compile process: %1").arg(line)};
}

} // namespace

struct CompileWorkers::Worker {
    QProcess process;
    qsizetype inHand = -1; // the folder it compiles, -1 when it waits for one
    bool ended = false;
};

CompileWorkers::~CompileWorkers() {
    for (Worker* worker : std::as_const(workers_)) {
        // Disconnecting first keeps the finished and error handlers from calling answer or ended
        // on a worker that is about to be deleted.
        worker->process.disconnect();
        worker->process.kill();
        worker->process.waitForFinished();
        delete worker;
    }
}

void CompileWorkers::add(const QString& dir) {
    dirs_.append(dir);
    outcomes_.append(CompileRunOutcome{});
    handOut();
}

// For example, with jobs_ 2 and three folders added before any answer: the first add starts a
// worker and gives it folder 0, the second starts another for folder 1, and the third waits
// because running is 2.
void CompileWorkers::handOut() {
    for (Worker* worker : std::as_const(workers_)) {
        if (worker->ended || worker->inHand >= 0) continue;
        if (next_ < dirs_.size()) {
            worker->inHand = next_++;
            worker->process.write(dirs_.at(worker->inHand).toUtf8() + '\n');
        } else if (allAdded_) {
            // Closing standard input lets an idle child end once no folder is left and none will
            // be added.
            worker->process.closeWriteChannel();
        }
    }
    qsizetype running = 0;
    for (const Worker* worker : std::as_const(workers_))
        running += worker->ended ? 0 : 1;
    if (next_ < dirs_.size() && running < jobs_) {
        startWorker();
        // The recursive call hands the new worker its folder, or starts one more while the limit
        // allows.
        handOut();
    }
}

void CompileWorkers::startWorker() {
    auto* worker = new Worker;
    workers_.append(worker);
    QProcess& process = worker->process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(globalArguments() +
                         QStringList{QStringLiteral("compile"), QStringLiteral("--stdin")});
    QObject::connect(&process, &QProcess::readyReadStandardOutput,
                     [this, worker] { answer(*worker); });
    QObject::connect(&process, &QProcess::finished, [this, worker] {
        // The lines still buffered are read first, so an answer the child wrote just before
        // exiting is not counted as a failure.
        answer(*worker);
        ended(*worker);
    });
    QObject::connect(&process, &QProcess::errorOccurred,
                     [this, worker](QProcess::ProcessError error) {
                         // A process that fails to start never emits finished, so ended is called
                         // here instead.
                         if (error == QProcess::FailedToStart) ended(*worker);
                     });
    process.start();
}

void CompileWorkers::answer(Worker& worker) {
    bool answered = false;
    // One folder is in hand at a time, so each line answers that folder, and handOut may give the
    // worker its next folder inside this loop.
    while (worker.inHand >= 0 && worker.process.canReadLine()) {
        QString line = QString::fromUtf8(worker.process.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        outcomes_[worker.inHand] = outcomeOfLine(line);
        worker.inHand = -1;
        answered = true;
        handOut();
    }
    // Quitting the loop lets finish re-check whether any worker is still busy.
    if (answered) loop_.quit(); // finish() looks again whether all is done
}

// A worker that ends with a folder in hand failed that folder; another takes the rest.
void CompileWorkers::ended(Worker& worker) {
    if (worker.ended) return;
    worker.ended = true;
    // A worker that ends while a folder is in hand fails that folder with its standard error, or
    // with Qt's error text when standard error is empty.
    if (worker.inHand >= 0) {
        QString reason = QString::fromUtf8(worker.process.readAllStandardError()).trimmed();
        if (reason.isEmpty()) reason = worker.process.errorString();
        outcomes_[worker.inHand] = {false, reason};
        worker.inHand = -1;
    }
    handOut();
    loop_.quit();
}

void CompileWorkers::takeAnswers() {
    // The processes' pipes are watched by this thread's event loop; what is ready is taken.
    loop_.processEvents();
}

QList<CompileRunOutcome> CompileWorkers::finish() {
    allAdded_ = true;
    handOut();
    const auto busy = [this] {
        for (const Worker* worker : std::as_const(workers_))
            if (!worker->ended) return true;
        return false;
    };
    while (busy())
        loop_.exec();
    return outcomes_;
}
