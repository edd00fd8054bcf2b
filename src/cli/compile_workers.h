#pragma once

#include <QEventLoop>
#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

// One configuration's compile in a series.
struct CompileRunOutcome {
    bool ok = false;
    QString message; // why it failed, as compile DIR says it on standard error
};

// Compiles folders as this tool's `compile DIR` does (its checks, its images) on up to jobs
// processes of `compile --stdin`, each handed the next folder as it finishes one. Folders
// may be added while the caller goes on with other work (a series adds each configuration
// as its row is done), so that the compiles run beside it.
class CompileWorkers {
public:
    explicit CompileWorkers(int jobs) : jobs_(jobs) {}
    ~CompileWorkers();
    CompileWorkers(const CompileWorkers&) = delete;
    CompileWorkers& operator=(const CompileWorkers&) = delete;

    // Queues a folder and hands it out when a process is free.
    void add(const QString& dir);
    // Takes the answers that have come, without waiting.
    void takeAnswers();
    // Waits until every folder added is compiled; the outcomes in the order of add.
    QList<CompileRunOutcome> finish();

private:
    struct Worker;
    void startWorker();
    void handOut();
    void answer(Worker& worker);
    void ended(Worker& worker);

    const int jobs_;
    QStringList dirs_;
    QList<CompileRunOutcome> outcomes_;
    qsizetype next_ = 0;
    bool allAdded_ = false;
    QList<Worker*> workers_;
    QEventLoop loop_;
};
