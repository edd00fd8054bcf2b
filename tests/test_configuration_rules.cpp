// The rules every command keeps when it names, makes or changes a configuration: one path
// rule (relative, absolute, trailing separator, "." and "..", a link), one lock for every
// writer, one name rule with one message, and staging folders that a later run recognises.
#include "archive/archive_manifest.h"
#include "support/cli_run.h"
#include "support/hand_made_zip.h"
#include "support/test_support.h"
#include "support/topic_files.h"
#include "texts/text_table.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"
#include "workspace/configuration_lock.h"
#include "workspace/configuration_staging.h"
#include "workspace/configurations.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <ctime>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every entry under dir with its bytes ("<dir>" for a folder, "<link>" for a link).
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        files.insert(QDir(dir).relativeFilePath(path), info.isSymLink() ? QByteArray("<link>")
                                                       : info.isDir()   ? QByteArray("<dir>")
                                                                        : readTestFile(path));
    }
    return files;
}

// A run of the tool from another current folder.
CliRun runIn(const QString& workingDir, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(QS_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A process id that no process holds: a child that has ended.
qint64 deadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

const QByteArray PassingParGen = "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                                 "<PROFINET_NB_IN>8</PROFINET_NB_IN>"
                                 "<PROFINET_NB_OUT>8</PROFINET_NB_OUT></Par_Gen>";

QByteArray rulesCsvOf(int first, int count) {
    QByteArray csv = "Topic,Retained,QoS,DataType,Dimension,Position,Mnemonic\r\n";
    for (int i = first; i < first + count; ++i)
        csv += "t/" + QByteArray::number(i) + ",N,0,Int,1," + QByteArray::number(i % 8) + ",m" +
               QByteArray::number(i) + "\r\n";
    return csv;
}

} // namespace

class TestConfigurationRules : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString root_;           // the "current folder" of the relative forms
    QString configurations_; // root_/PROJECTS
    QString plant_;          // projects_/Plant A
    TextTable texts_;

    QString refusedNameMessage() const {
        return refusalMessage(CreateConfigurationResult::InvalidName, texts_);
    }

private slots:
    void initTestCase() { texts_.loadDefaults(); }

    void init() {
        root_ = tmp_.filePath(QStringLiteral("work"));
        QDir(root_).removeRecursively();
        configurations_ = root_ + QStringLiteral("/PROJECTS");
        plant_ = configurations_ + QStringLiteral("/Plant A");
        writeTestFile(plant_ + QStringLiteral("/ParGen.xml"), PassingParGen);
        writeTestFile(plant_ + QStringLiteral("/MQTT_Set_Topic.xml"),
                      topicFile(QByteArray(), QByteArray()));
        writeTestFile(plant_ + QStringLiteral("/Certificates/ca.crt"), "ca");
        QVERIFY(QDir().mkpath(plant_ + QStringLiteral("/bin")));
        QVERIFY(QFile::link(plant_, root_ + QStringLiteral("/link to plant")));
        writeTestFile(root_ + QStringLiteral("/rules.csv"), rulesCsvOf(1, 3));
        QVERIFY(QDir().mkpath(root_ + QStringLiteral("/elsewhere")));
    }

    // Each command, with the configuration named in each form, from the current folder root_
    // (or PROJECTS for "inside"): it works on Plant A itself, and what it makes lands where
    // the same form names it.
    void pathForms_data() {
        QTest::addColumn<QString>("cwd");     // relative to root_
        QTest::addColumn<QString>("plant");   // Plant A as given
        QTest::addColumn<QString>("newPath"); // a new configuration "Plant B" as given
        const QString abs = QStringLiteral("%ABS%");
        const QList<std::tuple<const char*, QString, QString, QString>> forms = {
            {"relative", QString(), "PROJECTS/Plant A", "PROJECTS/Plant B"},
            {"relative inside", "PROJECTS", "Plant A", "Plant B"},
            {"relative from elsewhere", "elsewhere", "../PROJECTS/Plant A", "../PROJECTS/Plant B"},
            {"trailing separator", QString(), abs + "/PROJECTS/Plant A/",
             abs + "/PROJECTS/Plant B/"},
            {"dot and dot-dot", "elsewhere", "./../PROJECTS/./Plant A",
             "../elsewhere/../PROJECTS/Plant B"},
            {"link", QString(), "link to plant", "PROJECTS/Plant B"},
            {"link, trailing separator", QString(), abs + "/link to plant/",
             abs + "/PROJECTS/Plant B"},
        };
        for (const auto& [name, cwd, plant, newPath] : forms)
            QTest::newRow(name) << cwd << plant << newPath;
    }
    void pathForms() {
        QFETCH(QString, cwd);
        QFETCH(QString, plant);
        QFETCH(QString, newPath);
        plant.replace(QStringLiteral("%ABS%"), root_);
        newPath.replace(QStringLiteral("%ABS%"), root_);
        const QString in = QDir(root_).filePath(cwd);
        const QString plantB = configurations_ + QStringLiteral("/Plant B");
        const auto ok = [&](const QStringList& args) {
            // The data folder is root_, so that a bare name of a configuration to be made
            // lands in its PROJECTS, which is where the rows expect it.
            const CliRun r = runIn(in, QStringList{"--data-dir", root_} + args);
            return r.exitCode == 0 ? QString() : args.join(u' ') + QStringLiteral(": ") + r.err;
        };
        const auto expectOk = [&](const QStringList& args) {
            const QString failure = ok(args);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        };

        expectOk({"get", plant, "NTP_Poll_Time"});
        expectOk({"set", plant, "NTP_Poll_Time=61"});
        QVERIFY(readTestFile(plant_ + "/ParGen.xml").contains("<NTP_Poll_Time>61<"));
        expectOk({"check", plant});
        expectOk({"map", plant});
        expectOk({"compile", plant});
        QVERIFY(QFileInfo::exists(plant_ + "/bin/bank1.bin"));
        expectOk({"gsd", plant, "out.gsd"});
        QVERIFY(QFileInfo::exists(in + "/out.gsd"));
        expectOk(
            {"rules", "import", plant, "publish", QDir(in).relativeFilePath(root_ + "/rules.csv")});
        QCOMPARE(readTopicFile(plant_ + "/MQTT_Set_Topic.xml").table.publish.size(), 3);
        expectOk({"rules", "export", plant, "publish", "out.csv"});
        QVERIFY(QFileInfo::exists(in + "/out.csv"));
        expectOk({"export", plant, "out.zip"});
        QVERIFY(QFileInfo::exists(in + "/out.zip"));
        expectOk({"diff", plant, plant});

        // A copy lands beside, whole: ParGen.xml at its top, no copy of the source inside it.
        expectOk({"duplicate", plant, newPath});
        QCOMPARE(readTestFile(plantB + "/ParGen.xml"), readTestFile(plant_ + "/ParGen.xml"));
        QCOMPARE(readTestFile(plantB + "/Certificates/ca.crt"), QByteArray("ca"));
        QCOMPARE(QDir(plantB).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name),
                 (QStringList{"Certificates", "MQTT_Set_Topic.xml", "ParGen.xml", "bin"}));
        QVERIFY(QDir(plantB).removeRecursively());

        expectOk({"import", QDir(in).relativeFilePath(in + "/out.zip"), newPath});
        QCOMPARE(readTestFile(plantB + "/ParGen.xml"), readTestFile(plant_ + "/ParGen.xml"));
        QVERIFY(QDir(plantB).removeRecursively());

        expectOk({"new", newPath});
        QCOMPARE(snapshot(plantB), (QMap<QString, QByteArray>{{"bin", "<dir>"}}));
        QVERIFY(QDir(plantB).removeRecursively());

        // The configuration itself is renamed (through a link: the folder it leads to).
        expectOk({"rename", plant, "Plant C"});
        QVERIFY(QFileInfo(configurations_ + "/Plant C/ParGen.xml").isFile());
        QVERIFY(!QFileInfo::exists(plant_));
        // No lock file is left behind in either place.
        QVERIFY(!QFileInfo::exists(configurations_ + "/Plant C/.qs40283.lock"));
        QCOMPARE(QDir(configurations_).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"Plant C"});
    }

    // A bare name names a configuration in the data folder's PROJECTS from any current
    // folder; `new` makes PROJECTS when it is missing. A configuration of that name in the
    // current folder comes first.
    void bareNamesLiveInTheDataFolder() {
        const QString data = root_ + "/data";
        QVERIFY(QDir().mkpath(data)); // a data folder without PROJECTS
        const QString elsewhere = root_ + "/elsewhere";
        const auto run = [&](const QStringList& args) {
            return runIn(elsewhere, QStringList{"--data-dir", data} + args);
        };
        CliRun r = run({"new", "Line 7"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), data + "/PROJECTS/Line 7");
        QVERIFY(QFileInfo(data + "/PROJECTS/Line 7/bin").isDir());
        QVERIFY(!QFileInfo::exists(elsewhere + "/Line 7"));
        r = run({"set", "Line 7", "NTP_Poll_Time=3600"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(readTestFile(data + "/PROJECTS/Line 7/ParGen.xml").contains("3600"));
        r = run({"check", "Line 7"});
        QCOMPARE(r.out, QStringLiteral("OK\n"));
        r = run({"duplicate", "Line 7", "Line 8"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(data + "/PROJECTS/Line 8/ParGen.xml").isFile());
        r = run({"compile", "Line 8"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(data + "/PROJECTS/Line 8/bin/bank1.bin").isFile());
        // A name that is in neither place is named in PROJECTS.
        r = run({"get", "Line 9"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(data + "/PROJECTS/Line 9: no such configuration directory"),
                 qPrintable(r.err));
        // The current folder's own folder of that name first.
        QVERIFY(QDir().mkpath(elsewhere + "/Line 8"));
        writeTestFile(elsewhere + "/Line 8/ParGen.xml", PassingParGen);
        r = run({"set", "Line 8", "NTP_Poll_Time=62"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(readTestFile(elsewhere + "/Line 8/ParGen.xml").contains(">62<"));
        QVERIFY(!readTestFile(data + "/PROJECTS/Line 8/ParGen.xml").contains(">62<"));
    }

    // While another program holds the lock, every writer waits, then fails naming the
    // holder, and nothing changes. The writers run at once: one wait for all.
    void heldLock() {
        const QString zip = root_ + "/plant.zip";
        QCOMPARE(runCli({"export", plant_, zip}).exitCode, 0);
        QLockFile holder(plant_ + "/.qs40283.lock");
        QVERIFY(holder.tryLock(0));
        const auto before = snapshot(root_);
        const QList<QStringList> writers = {
            {"set", plant_, "NTP_Poll_Time=62"},
            {"compile", plant_},
            {"gsd", plant_, root_ + "/out.gsd"},
            {"update", plant_, "--ip", "127.0.0.1", "--option", "2"},
            {"rules", "import", plant_, "publish", root_ + "/rules.csv"},
            {"rules", "import", plant_, "subscribe", root_ + "/rules.csv", "--append"},
            {"rename", plant_, "Plant C"},
            {"duplicate", plant_, configurations_ + "/Plant B"},
        };
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QStringList& args : writers) {
            runs.push_back(std::make_unique<QProcess>());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QS40283_TEST_ECHO", "noreply");
            env.insert("QS_LOCK_WAIT_MS", "300"); // the wait is the same, only shorter
            runs.back()->setProcessEnvironment(env);
            runs.back()->start(QStringLiteral(QS_CLI_PATH), args);
        }
        const QString pid = QString::number(QCoreApplication::applicationPid());
        for (qsizetype i = 0; i < writers.size(); ++i) {
            QProcess& run = *runs[size_t(i)];
            QVERIFY(run.waitForFinished(60000));
            const QString err = QString::fromUtf8(run.readAllStandardError());
            QVERIFY2(run.exitCode() == 1, qPrintable(writers[i].join(u' ') + ": " + err));
            QVERIFY2(err.contains("process " + pid),
                     qPrintable(writers[i].join(u' ') + ": " + err));
        }
        QCOMPARE(snapshot(root_), before);
    }

    // Two imports that extend one list at once: the second waits for the first, no rule is lost.
    void concurrentAppendsLoseNothing() {
        writeTestFile(root_ + "/a.csv", rulesCsvOf(1, 100));
        writeTestFile(root_ + "/b.csv", rulesCsvOf(101, 100));
        for (int round = 0; round < 5; ++round) {
            writeTestFile(plant_ + "/MQTT_Set_Topic.xml", topicFile(QByteArray(), QByteArray()));
            QProcess a;
            QProcess b;
            a.start(QS_CLI_PATH,
                    {"rules", "import", plant_, "publish", root_ + "/a.csv", "--append"});
            b.start(QS_CLI_PATH,
                    {"rules", "import", plant_, "publish", root_ + "/b.csv", "--append"});
            QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
            QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
            QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
            const QList<PublishRule> rules =
                readTopicFile(plant_ + "/MQTT_Set_Topic.xml").table.publish;
            QCOMPARE(rules.size(), 200);
            QSet<QString> topics;
            for (const PublishRule& rule : rules)
                topics.insert(rule.topic);
            QCOMPARE(topics.size(), 200);
            QVERIFY(!QFileInfo::exists(plant_ + "/.qs40283.lock"));
        }
    }

    // Every way a configuration comes to be refuses the same names with the same message.
    void refusedNames_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"CON", "PRN", "aux", "nul.txt", "COM1", "lpt9.log", "a:b", "q?", "a<b", "a>b", "a|b",
              "a*b", "a\"b", "\x1b[31mred", "tab\there", "del\x7f", "dot.", "blank ", ".."})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void refusedNames() {
        QFETCH(QString, name);
        const QString zip = root_ + "/plant.zip";
        QCOMPARE(runCli({"export", plant_, zip}).exitCode, 0);
        const auto before = snapshot(configurations_);
        const QString target = configurations_ + u'/' + name;
        const QList<QStringList> ways = {{"new", target},
                                         {"duplicate", plant_, target},
                                         {"import", zip, target},
                                         {"rename", plant_, name}};
        for (const QStringList& args : ways) {
            const CliRun r = runCli(args);
            QVERIFY2(r.exitCode == 1, qPrintable(args.first() + ": " + r.err));
            QVERIFY2(r.err.contains(refusedNameMessage()), qPrintable(args.first() + ": " + r.err));
        }
        QCOMPARE(snapshot(configurations_), before);
    }

    void newMakesWhatNewConfigurationMakes() {
        const QString gui = tmp_.filePath("gui");
        QVERIFY(QDir().mkpath(gui));
        QCOMPARE(createConfiguration(gui, "Line 7"), CreateConfigurationResult::Created);
        const CliRun r = runCli({"new", configurations_ + "/Line 7"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), QDir::toNativeSeparators(configurations_ + "/Line 7"));
        QCOMPARE(snapshot(configurations_ + "/Line 7"), snapshot(gui + "/Line 7"));
        // An existing folder is refused with New Configuration's message; a file or a link is
        // called what it is.
        const QList<std::pair<QString, int>> taken{{configurations_ + "/Line 7", 106},
                                                   {plant_, 106},
                                                   {root_ + "/rules.csv", 7580},
                                                   {root_ + "/link to plant", 7581}};
        for (const auto& [path, text] : taken) {
            const CliRun again = runCli({"new", path});
            QCOMPARE(again.exitCode, 1);
            QVERIFY2(again.err.contains(texts_.text(text)), qPrintable(again.err));
        }
        // A new configuration needs its poll time: `set` says which parameters to give.
        const CliRun set =
            runCli({"set", configurations_ + "/Line 7", "Eth_Conn_Device_Name=line7"});
        QCOMPARE(set.exitCode, 1);
        QVERIFY2(set.err.contains(texts_.text(1710).arg("NTP_Poll_Time")), qPrintable(set.err));
        QCOMPARE(runCli({"set", configurations_ + "/Line 7", "NTP_Poll_Time=3600"}).exitCode, 0);
    }

    // A copy or import killed half way leaves a staging folder that names its dead writer;
    // the next run that makes a configuration there removes it. A live writer's stays.
    void stagingLeftoversAreRemoved() {
        // A real writer dies after building its staging folder, before renaming it.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            TextTable texts;
            ConfigurationStaging staging(configurations_, "Half", texts, 1152, "x");
            writeTestFile(staging.path() + "/Certificates/client.key", "private");
            ::_exit(0); // killed: no destructor runs
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QStringList leftovers =
            QDir(configurations_).entryList({".Half.qs40283-*"}, QDir::Dirs | QDir::Hidden);
        QCOMPARE(leftovers.size(), 1);
        QVERIFY(leftovers.first().contains(QString::number(child)));
        const QString live =
            QStringLiteral(".Busy.qs40283-%1-abcdef").arg(QCoreApplication::applicationPid());
        const QString dead = QStringLiteral(".Other.qs40283-%1-abcdef").arg(deadProcessId());
        // Made by a writer killed before it could mark it: empty, so nothing is lost.
        const QString deadEmpty = QStringLiteral(".Empty.qs40283-%1-abcdef").arg(deadProcessId());
        QVERIFY(QDir(configurations_).mkdir(live));
        writeTestFile(configurations_ + u'/' + dead + "/notes.txt", "the user's");
        QVERIFY(QDir(configurations_).mkdir(deadEmpty));
        // Earlier versions' staging folders name no process: one untouched for an hour is
        // left over, a fresh one may be in use.
        const QString earlierOld = QStringLiteral(".copy-Ab12Cd");
        const QString earlierFresh = QStringLiteral(".import-Xy34Zw");
        writeTestFile(configurations_ + u'/' + earlierOld + "/Certificates/client.key", "private");
        QVERIFY(QDir(configurations_).mkdir(earlierFresh));
        const time_t anHourAgo = ::time(nullptr) - 3600;
        const struct timeval times[2] = {{anHourAgo, 0}, {anHourAgo, 0}};
        QCOMPARE(
            ::utimes(QFile::encodeName(configurations_ + u'/' + earlierOld).constData(), times), 0);

        const QString zip = root_ + "/plant.zip";
        QCOMPARE(runCli({"export", plant_, zip}).exitCode, 0);
        const CliRun r = runCli({"import", zip, configurations_ + "/Imported"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Only what a writer of this program marked as its staging is removed, and an empty
        // one: the killed writers' folders go, folders that merely look like staging (of a dead
        // process, of an earlier version) and hold anything may be a user's and stay.
        QCOMPARE(QDir(configurations_)
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{live, dead, earlierOld, earlierFresh, "Imported", "Plant A"}));
        QVERIFY(!QFileInfo::exists(configurations_ + "/Imported/.qs40283.lock"));
    }

    // A failure inside the staging folder (a full disk) names the configuration being made,
    // never the staging folder, and leaves nothing behind.
    void stagingFailuresNameTheTarget() {
        const QString small = root_ + "/small";
        QVERIFY(QDir().mkpath(small));
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", small}) != 0)
            QSKIP("cannot mount a small tmpfs here (the test must run as root for a full disk)");
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {small}); });
        writeTestFile(plant_ + "/Certificates/big.pem", QByteArray(200 * 1024, 'x'));
        const CliRun r = runCli({"duplicate", plant_, small + "/Copy"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(small + "/Copy")), qPrintable(r.err));
        QVERIFY2(r.err.contains("no space left on device"), qPrintable(r.err));
        QVERIFY2(!r.err.contains(".qs40283-"), qPrintable(r.err));
        QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A lock file that is a folder is named as such, not as "process 0 on an unknown host".
    void lockFileThatIsAFolder() {
        QVERIFY(QDir().mkpath(plant_ + "/.qs40283.lock"));
        const CliRun r = runCli({"set", plant_, "NTP_Poll_Time=63"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("is a folder where the configuration's lock file belongs"),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains("process 0"), qPrintable(r.err));
    }

    // A configuration file made read-only is not replaced: the save fails naming it and the reason.
    void readOnlyFilesAreKept_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("set") << "ParGen.xml" << QStringList{"set", "%P", "NTP_Poll_Time=64"};
        QTest::newRow("rules import")
            << "MQTT_Set_Topic.xml" << QStringList{"rules", "import", "%P", "publish", "%R"};
    }
    void readOnlyFilesAreKept() {
        QFETCH(QString, file);
        QFETCH(QStringList, args);
        args.replaceInStrings("%P", plant_);
        args.replaceInStrings("%R", root_ + "/rules.csv");
        const QString path = plant_ + u'/' + file;
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        const QByteArray before = readTestFile(path);
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(path)), qPrintable(r.err));
        QVERIFY2(r.err.contains("the file is read-only"), qPrintable(r.err));
        QCOMPARE(readTestFile(path), before);
        QCOMPARE(QFile::permissions(path) & QFileDevice::WriteOwner, QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestConfigurationRules)
#include "test_configuration_rules.moc"
