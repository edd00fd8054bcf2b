#include "cli/parallel_compile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

#include <functional>

QList<CompileRunOutcome> compileInProcesses(const QStringList& dirs, int jobs) {
    QList<CompileRunOutcome> outcomes(dirs.size());
    if (dirs.isEmpty()) return outcomes;
    qsizetype next = 0;
    int running = 0;
    QEventLoop loop;
    std::function<void()> startMore;
    const auto finish = [&](QProcess* process, qsizetype i, bool ok) {
        QString message = QString::fromUtf8(process->readAllStandardError()).trimmed();
        if (!ok && message.isEmpty()) message = process->errorString();
        outcomes[i] = {ok, message};
        process->disconnect();
        process->deleteLater();
        --running;
        startMore();
        if (running == 0 && next >= dirs.size()) loop.quit();
    };
    startMore = [&] {
        while (running < jobs && next < dirs.size()) {
            const qsizetype i = next++;
            auto* process = new QProcess;
            process->setProgram(QCoreApplication::applicationFilePath());
            process->setArguments({QStringLiteral("compile"), dirs.at(i)});
            process->setStandardOutputFile(QProcess::nullDevice());
            QObject::connect(process, &QProcess::finished,
                             [&, process, i](int code, QProcess::ExitStatus status) {
                                 finish(process, i, status == QProcess::NormalExit && code == 0);
                             });
            QObject::connect(process, &QProcess::errorOccurred,
                             [&, process, i](QProcess::ProcessError error) {
                                 if (error == QProcess::FailedToStart) finish(process, i, false);
                             });
            ++running;
            process->start();
        }
    };
    startMore();
    if (running > 0) loop.exec();
    return outcomes;
}
