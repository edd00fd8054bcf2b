// README.md runs as written: every shell block marked `<!-- example: linux -->` is run, all of
// them in order in one shell, as on a fresh clone after `make run` (the tool in build/bin, the
// folders the first start makes), with device addresses replaced by 127.0.0.1 and a stand-in
// updater where the README puts the updater. A README change that breaks one fails here.
#include "device/icmp_echo_client.h"
#include "support/stand_in_updater.h"
#include "support/test_support.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Marker = QStringLiteral("<!-- example: linux -->");

struct Example {
    int line = 0; // of the block's first command in README.md
    QString commands;
};

// The marked blocks: the marker line, then a fence opening a shell block, then the
// commands up to the closing fence.
QList<Example> examplesOf(const QString& readme) {
    QList<Example> examples;
    const QStringList lines = readme.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].trimmed() != Marker) continue;
        if (lines[i + 1].trimmed() != QLatin1String("```sh")) {
            examples.append({int(i + 1), QStringLiteral("echo 'the marker is not followed by a "
                                                        "```sh block'; exit 1")});
            continue;
        }
        Example example{int(i + 3), QString()};
        qsizetype j = i + 2;
        for (; j < lines.size() && lines[j].trimmed() != QLatin1String("```"); ++j)
            example.commands += lines[j] + QLatin1Char('\n');
        examples.append(example);
        i = j;
    }
    return examples;
}

// Every IPv4 address but those of this machine's loopback: tests send nothing outside it.
QString onLoopback(QString commands) {
    static const QRegularExpression address(
        QStringLiteral("\\b(?!127\\.)\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\b"));
    return commands.replace(address, QStringLiteral("127.0.0.1"));
}

// One shell for every block; after each, a block whose last command failed (as `a && b` does
// without ending a `set -e` shell) ends the run naming its line.
QString scriptOf(const QList<Example>& examples) {
    QString script = QStringLiteral("set -e\n");
    for (const Example& example : examples)
        script += QStringLiteral("echo '### README.md line %1'\n").arg(example.line) +
                  onLoopback(example.commands) +
                  QStringLiteral("[ $? -eq 0 ] || { echo 'README.md block at line %1 failed' "
                                 ">&2; exit 1; }\n")
                      .arg(example.line);
    return script;
}

struct ScriptRun {
    int exitCode = -1;
    QString output;
    QByteArray updaterRuns;
};

// A fresh clone after `make run`: build/bin holds the tool, the folders the configurator
// makes at its first start and, where the README says, the updater.
ScriptRun runAsOnAFreshClone(const QString& readme) {
    QTemporaryDir clone;
    const QString bin = clone.filePath(QStringLiteral("build/bin"));
    QDir().mkpath(bin);
    QFile::copy(QStringLiteral(QS_CLI_PATH), bin + QStringLiteral("/qs40283-cli"));
    Workspace::at(bin).createDirectories();
    const QString updater = Workspace::at(bin).updaterProgram();
    writeStandInUpdater(updater);

    QProcess shell;
    shell.setWorkingDirectory(clone.path());
    shell.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QS40283_TEST_ECHO"));
    shell.setProcessEnvironment(env);
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), scriptOf(examplesOf(readme))});
    ScriptRun run;
    if (!shell.waitForFinished(240000)) {
        shell.kill();
        shell.waitForFinished();
    } else if (shell.exitStatus() == QProcess::NormalExit) {
        run.exitCode = shell.exitCode();
    }
    run.output = QString::fromUtf8(shell.readAll());
    run.updaterRuns = standInUpdaterRuns(updater);
    return run;
}

QString readme() {
    return QString::fromUtf8(readTestFile(QStringLiteral(QS_TEST_DATA "/../../README.md")));
}

} // namespace

class TestReadmeExamples : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!IcmpEchoClient::canOpen(IcmpEchoClient::SocketKind::Any))
            QSKIP("This system grants no ICMP socket to this user (the update step tests that "
                  "the device answers)");
    }

    void everyMarkedExampleRuns() {
        const QString text = readme();
        QVERIFY2(!text.isEmpty(), "README.md not found");
        const QList<Example> examples = examplesOf(text);
        QVERIFY2(!examples.isEmpty(), "README.md marks no example");
        const ScriptRun run = runAsOnAFreshClone(text);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // The typical script ends with the update step's outcome: the updater ran.
        if (text.contains(QStringLiteral(" update ")))
            QVERIFY2(!run.updaterRuns.isEmpty(), qPrintable(run.output));
    }

    // The runner fails a README whose example does not run: here the script as it stood
    // before `new`, copying a configuration that a fresh clone does not have.
    void aBrokenExampleFails() {
        const QString broken =
            Marker + QStringLiteral("\n```sh\ncli=build/bin/qs40283-cli\n"
                                    "cp -r \"build/bin/PROJECTS/Template\" "
                                    "\"build/bin/PROJECTS/Line 7\"\n"
                                    "$cli check \"build/bin/PROJECTS/Line 7\" && $cli "
                                    "update \"build/bin/PROJECTS/Line 7\" --ip "
                                    "192.168.0.57 --option 2\necho done\n```\n");
        const ScriptRun run = runAsOnAFreshClone(broken);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(QStringLiteral("README.md")), qPrintable(run.output));
        QVERIFY(!run.output.contains(QStringLiteral("done")));
        // A failing last command of a block is caught too.
        const ScriptRun last = runAsOnAFreshClone(
            Marker + QStringLiteral("\n```sh\nbuild/bin/qs40283-cli check nowhere && true\n```\n"));
        QCOMPARE(last.exitCode, 1);
        QVERIFY2(last.output.contains(QStringLiteral("README.md block at line 3 failed")),
                 qPrintable(last.output));
        QVERIFY(scriptOf(examplesOf(broken)).contains(QStringLiteral("--ip 127.0.0.1")));
    }
};

QTEST_GUILESS_MAIN(TestReadmeExamples)
#include "test_readme_examples.moc"
