#include "cli/parallel_compile.h"

#include "cli/command.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <memory>

namespace {

// What a `compile --stdin` line says of its folder ("<folder>\tcompiled" or
// "<folder>\tfailed\t<reason>").
CompileRunOutcome outcomeOfLine(const QString& line) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() == 2 && fields[1] == QLatin1String("compiled")) return {true, {}};
    if (fields.size() == 3 && fields[1] == QLatin1String("failed"))
        return {false, unescapedOneLine(fields[2])};
    return {false, QStringLiteral("unexpected answer of the compile process: %1").arg(line)};
}

// Hands out the folders to the worker processes and gathers their outcomes.
class CompileWorkers {
public:
    CompileWorkers(const QStringList& dirs, QList<CompileRunOutcome>& outcomes)
        : dirs_(dirs), outcomes_(outcomes) {}

    void run(int jobs) {
        for (int i = 0; i < jobs && next_ < dirs_.size(); ++i)
            startWorker();
        if (running_ > 0) loop_.exec();
    }

private:
    void startWorker() {
        auto* process = new QProcess;
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({QStringLiteral("compile"), QStringLiteral("--stdin")});
        const auto inFlight = std::make_shared<qsizetype>(-1);
        QObject::connect(process, &QProcess::readyReadStandardOutput,
                         [this, process, inFlight] { takeAnswers(process, *inFlight); });
        QObject::connect(process, &QProcess::finished, [this, process, inFlight] {
            takeAnswers(process, *inFlight);
            ended(process, *inFlight);
        });
        QObject::connect(process, &QProcess::errorOccurred,
                         [this, process, inFlight](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) ended(process, *inFlight);
                         });
        ++running_;
        process->start();
        handNext(process, *inFlight);
    }

    // The worker's answer for the folder in its hand, then the next folder.
    void takeAnswers(QProcess* process, qsizetype& inFlight) {
        while (inFlight >= 0 && process->canReadLine()) {
            QString line = QString::fromUtf8(process->readLine());
            while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            outcomes_[inFlight] = outcomeOfLine(line);
            handNext(process, inFlight);
        }
    }

    // Sends the worker the next folder, or ends its input when there is none.
    void handNext(QProcess* process, qsizetype& inFlight) {
        if (next_ >= dirs_.size()) {
            inFlight = -1;
            process->closeWriteChannel();
            return;
        }
        inFlight = next_++;
        process->write(dirs_.at(inFlight).toUtf8() + '\n');
    }

    // A worker that ends with a folder in hand failed that folder; a new one takes the rest.
    void ended(QProcess* process, qsizetype inFlight) {
        if (inFlight >= 0) {
            QString reason = QString::fromUtf8(process->readAllStandardError()).trimmed();
            if (reason.isEmpty()) reason = process->errorString();
            outcomes_[inFlight] = {false, reason};
        }
        process->disconnect();
        process->deleteLater();
        --running_;
        if (inFlight >= 0 && next_ < dirs_.size()) startWorker();
        if (running_ == 0) loop_.quit();
    }

    const QStringList& dirs_;
    QList<CompileRunOutcome>& outcomes_;
    qsizetype next_ = 0;
    int running_ = 0;
    QEventLoop loop_;
};

} // namespace

QList<CompileRunOutcome> compileInProcesses(const QStringList& dirs, int jobs) {
    QList<CompileRunOutcome> outcomes(dirs.size());
    CompileWorkers(dirs, outcomes).run(jobs);
    return outcomes;
}
