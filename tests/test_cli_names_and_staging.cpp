// Names and staging through the command-line tool: names that hide a configuration are
// refused by every command that makes one, a folder that cannot be made says why, every new
// configuration is its owner's only whatever the umask, a compile killed while it exchanged
// the images is finished by the next command that locks the configuration, and an archive
// without secrets says what it left out.
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "workspace/configurations.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <ctime>

namespace {

QStringList everything(const QString& dir) {
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QProcessEnvironment environmentWith(const QString& name, const QString& value) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

// The tool run through sh with a umask of 000.
CliRun runUnderUmask000(const QStringList& args) {
    QStringList shellArgs{"-c", "umask 000; exec \"$0\" \"$@\"", QStringLiteral(QS_CLI_PATH)};
    return runCli(shellArgs + args, QStringLiteral("/bin/sh"));
}

int modeOf(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

QString deadProcessId() {
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ended.waitForFinished();
    return QString::number(ended.processId());
}

QString openssl(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral("openssl"), args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return {};
}

} // namespace

class TestCliNamesAndStaging : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString configurations_;
    TextTable texts_;

private slots:
    void initTestCase() { texts_.loadDefaults(); }
    void init() {
        configurations_ = tmp_.filePath("PROJECTS");
        QDir(configurations_).removeRecursively();
        writeTestFile(configurations_ + "/Plant A/ParGen.xml", "<Par_Gen/>");
        writeTestFile(configurations_ + "/Plant A/Certificates/ca.crt", "ca");
    }

    // Every command that makes a configuration refuses a hidden name and the console devices
    // with New Configuration's message and its rule, and makes nothing, hidden or not.
    void hiddenAndConsoleNamesAreRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        for (const char* command : {"new", "duplicate", "rename", "import"})
            for (const char* name : {".copy-backup", ".import-2024ab", ".x.qs40283-999999-abcdef",
                                     "CONIN$", "conout$.txt", "CLOCK$"})
                QTest::addRow("%s %s", command, name) << command << name;
    }
    void hiddenAndConsoleNamesAreRefused() {
        QFETCH(QString, command);
        QFETCH(QString, name);
        const QString plant = configurations_ + "/Plant A";
        const QString archive = tmp_.filePath("plant.zip");
        if (command == "import") QCOMPARE(runCli({"export", plant, archive}).exitCode, 0);
        const QStringList before = everything(configurations_);
        QStringList args{command};
        if (command == "new") args << configurations_ + u'/' + name;
        if (command == "duplicate") args << plant << configurations_ + u'/' + name;
        if (command == "rename") args << plant << name;
        if (command == "import") args << archive << configurations_ + u'/' + name;
        const CliRun r = runCli(args);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(),
                 "qs40283-cli: " + refusalMessage(CreateConfigurationResult::InvalidName, texts_));
        // The rule names every device name that is refused.
        for (const char* named : {"may not begin with a dot", "CONOUT$", "CLOCK$", "COM0", "LPT0"})
            QVERIFY2(r.err.contains(QLatin1String(named)), qPrintable(r.err));
        QCOMPARE(everything(configurations_), before);
    }

    // One rule for a bare name, in every command and for sources and targets alike: it is
    // PROJECTS/NAME of the data folder unless the current folder holds a configuration of that
    // name; a new configuration made from one found in the current folder goes beside it; the
    // folder taken is said on standard error. Each command runs with a configuration of the
    // name in the current folder, a plain folder of the name there, and nothing there.
    void bareNamesFollowOneRule_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("here"); // configuration, folder or nothing
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("used"); // the folder the bare name stands for
        QTest::addColumn<QString>("made"); // what exists afterwards ("" nothing new)
        for (const char* here : {"configuration", "folder", "nothing"}) {
            const bool local = QLatin1String(here) == QLatin1String("configuration");
            const QString in = local ? "HERE/" : "PROJECTS/";
            // A new name that the current folder holds a configuration of is taken.
            QTest::addRow("new, %s here", here)
                << QStringList{"new", "Fresh"} << here << (local ? 1 : 0) << in + "Fresh"
                << (local ? "" : "PROJECTS/Fresh");
            QTest::addRow("import, %s here", here)
                << QStringList{"import", "ARCHIVE", "Fresh"} << here << (local ? 1 : 0)
                << in + "Fresh" << (local ? "" : "PROJECTS/Fresh");
            QTest::addRow("duplicate, %s here", here) << QStringList{"duplicate", "Plant", "Copy"}
                                                      << here << 0 << in + "Plant" << in + "Copy";
            QTest::addRow("rename, %s here", here) << QStringList{"rename", "Plant", "Renamed"}
                                                   << here << 0 << in + "Plant" << in + "Renamed";
            QTest::addRow("set, %s here", here) << QStringList{"set", "Plant", "NTP_Poll_Time=3333"}
                                                << here << 0 << in + "Plant" << in + "Plant";
            // PROJECTS/Other equals PROJECTS/Plant; the one here differs.
            QTest::addRow("diff, %s here", here)
                << QStringList{"diff", "Plant", "Other"} << here << (local ? 1 : 0) << in + "Plant"
                << "";
            QTest::addRow("export, %s here", here)
                << QStringList{"export", "Plant", "ARCHIVE"} << here << 0 << in + "Plant"
                << "";
        }
    }
    void bareNamesFollowOneRule() {
        QFETCH(QStringList, args);
        QFETCH(QString, here);
        QFETCH(int, exitCode);
        QFETCH(QString, used);
        QFETCH(QString, made);
        QTemporaryDir root;
        const QString data = root.filePath("data");
        const QString work = root.filePath("work");
        const QString projects = data + "/PROJECTS";
        const QString archive = root.filePath("plant.zip");
        const QByteArray poll = "<Par_Gen><NTP_Poll_Time>%1</NTP_Poll_Time></Par_Gen>";
        for (const char* name : {"Plant", "Other"}) {
            writeTestFile(projects + '/' + name + "/ParGen.xml",
                          QByteArray(poll).replace("%1", "2222"));
            QVERIFY(QDir().mkpath(projects + '/' + name + "/bin"));
        }
        QVERIFY(QDir().mkpath(work));
        const QString name = args.at(args.first() == "import" ? 2 : 1);
        if (here == "configuration") {
            writeTestFile(work + '/' + name + "/ParGen.xml",
                          QByteArray(poll).replace("%1", "1111"));
            QVERIFY(QDir().mkpath(work + '/' + name + "/bin"));
        } else if (here == "folder") {
            writeTestFile(work + '/' + name + "/notes.txt", "mine");
        }
        if (args.first() == "import")
            QCOMPARE(runCli({"export", projects + "/Plant", archive}).exitCode, 0);
        const QStringList beforeHere = everything(work);

        args.replaceInStrings("ARCHIVE", archive);
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const CliRun r = runCli(QStringList{"--data-dir", data} + args);
        QDir::setCurrent(previous);

        const auto absolute = [&](QString path) {
            return path.replace("HERE/", work + '/').replace("PROJECTS/", projects + '/');
        };
        QVERIFY2(r.exitCode == exitCode, qPrintable(r.err));
        const QString said = QStringLiteral("qs40283-cli: \"%1\" is the configuration folder %2")
                                 .arg(name, QDir::toNativeSeparators(absolute(used)));
        QVERIFY2(r.err.contains(said), qPrintable(r.err + "\nexpected: " + said));
        if (!made.isEmpty()) QVERIFY2(QFileInfo(absolute(made)).isDir(), qPrintable(made));
        if (args.first() == "set")
            QVERIFY(readTestFile(absolute(made) + "/ParGen.xml").contains("3333"));
        // A plain folder of the name is never touched, nor is anything here made or changed
        // unless the name stood for a configuration here.
        if (here == "folder") QCOMPARE(everything(work + '/' + name), QStringList{"notes.txt"});
        if (!used.startsWith("HERE/")) QCOMPARE(everything(work), beforeHere);
        if (args.first() == "new" || args.first() == "import")
            QCOMPARE(QFileInfo::exists(projects + "/Fresh"), here != "configuration");
    }

    // new on a name that is taken says what took it, and a parent that is no folder is named
    // as such; nothing is made.
    void newSaysWhatIsInTheWay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("a folder") << "Plant A"
                                  << "Error! Name project is not valid because directory "
                                     "already exists";
        QTest::newRow("a file") << "notes.txt"
                                << "Error! Name project is not valid because a file of that "
                                   "name already exists";
        QTest::newRow("a link") << "link"
                                << "Error! Name project is not valid because a link of that "
                                   "name already exists";
        QTest::newRow("a dangling link") << "dangling"
                                         << "Error! Name project is not valid because a link of "
                                            "that name already exists";
        QTest::newRow("parent is a file") << "notes.txt/Plant"
                                          << "PROJECTS/notes.txt: is not a folder";
        QTest::newRow("parent is missing") << "missing/Plant"
                                           << "PROJECTS/missing: no such folder";
    }
    void newSaysWhatIsInTheWay() {
        QFETCH(QString, target);
        QFETCH(QString, message);
        writeTestFile(configurations_ + "/notes.txt", "x");
        QVERIFY(QFile::link(configurations_ + "/Plant A", configurations_ + "/link"));
        QVERIFY(QFile::link(configurations_ + "/gone", configurations_ + "/dangling"));
        const QStringList before = everything(configurations_);
        const CliRun r = runCli({"new", configurations_ + u'/' + target});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(),
                 "qs40283-cli: " + QString(message).replace("PROJECTS/", configurations_ + u'/'));
        QCOMPARE(everything(configurations_), before);
    }

    // new in a folder the system does not let it write names the folder and the system's
    // reason, not the name rule.
    void newSaysWhyTheFolderCannotBeMade_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file system") << "read-only"
                                               << "read-only file system";
        QTest::newRow("immutable folder") << "immutable"
                                          << "operation not permitted";
        QTest::newRow("folder of another user") << "other user"
                                                << "permission denied";
        QTest::newRow("no inode left") << "full"
                                       << "no space left on device";
    }
    void newSaysWhyTheFolderCannotBeMade() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const QString folder = tmp_.filePath("fs");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray native = QFile::encodeName(folder);
        const char* options = fault == "full" ? "size=1m,nr_inodes=1" : "size=1m";
        if (::mount("tmpfs", native.constData(), "tmpfs", 0, options) != 0)
            QSKIP("cannot mount a small tmpfs here (the test must run as root)");
        const auto unmount = qScopeGuard([&] {
            setImmutable(folder, false);
            ::umount2(native.constData(), MNT_DETACH);
        });
        QStringList program{QStringLiteral(QS_CLI_PATH)};
        if (fault == "read-only")
            QCOMPARE(::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                     0);
        if (fault == "immutable" && !setImmutable(folder, true))
            QSKIP("the file system takes no immutable attribute here");
        if (fault == "other user") {
            // Run as nobody in a folder of root's that others may only read.
            QCOMPARE(::chmod(native.constData(), 0755), 0);
            QCOMPARE(::chmod(QFile::encodeName(tmp_.path()).constData(), 0755), 0);
            program = QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                  QStringLiteral(QS_CLI_PATH)};
        }
        const QString target = folder + "/Plant";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder); // nobody has no home of its own to read
        const CliRun r =
            runCli(program.mid(1) + QStringList{"new", target}, program.first(), environment);
        if (fault == "other user" && r.err.contains("setpriv"))
            QSKIP("cannot run a program as another user here");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(target)), qPrintable(r.err));
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        QVERIFY2(!r.err.contains(texts_.text(105)), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(target));
    }

    // Under a umask of 000, new, duplicate and import all make folders of one mode: the
    // owner's only.
    void foldersAreOwnerOnlyUnderUmask000() {
        const QString archive = tmp_.filePath("plant.zip");
        QCOMPARE(runCli({"export", configurations_ + "/Plant A", archive}).exitCode, 0);
        const QList<QStringList> runs = {
            {"new", configurations_ + "/New"},
            {"duplicate", configurations_ + "/Plant A", configurations_ + "/Copy"},
            {"import", archive, configurations_ + "/Imported"}};
        for (const QStringList& args : runs) {
            const CliRun r = runUnderUmask000(args);
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        }
        for (const char* name : {"New", "Copy", "Imported"}) {
            QCOMPARE(modeOf(configurations_ + u'/' + QLatin1String(name)), 0700);
            QCOMPARE(modeOf(configurations_ + u'/' + QLatin1String(name) + "/bin"), 0700);
        }
        QCOMPARE(modeOf(configurations_ + "/Copy/Certificates"), 0700);
        QCOMPARE(modeOf(configurations_ + "/Imported/Certificates"), 0700);
        QCOMPARE(modeOf(configurations_ + "/Imported/Certificates/ca.crt"), 0600);
    }

    // compile ended after each step of its writer in turn: the next duplicate (which locks
    // the configuration it reads) puts bin's sub-folders back, succeeds and leaves no hidden
    // folder, in the source or in the copy.
    void duplicateAfterACompileEndedAtEveryStep() {
        const QString plant = configurations_ + "/Plant A";
        writeTestFile(plant + "/ParGen.xml",
                      "<Par_Gen><NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>");
        writeTestFile(plant + "/MQTT_Set_Topic.xml",
                      "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/></MQTT_Set_Topic>");
        writeTestFile(plant + "/bin/sub/kept", "beside the images");
        writeTestFile(plant + "/bin/notes.txt", "notes");
        CliRun first = runCli({"compile", plant});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        int killed = 0;
        for (int step = 1; step <= 60; ++step) {
            const QString dir = tmp_.filePath(QStringLiteral("Kill%1/Plant").arg(step));
            QVERIFY(QDir().mkpath(dir));
            QCOMPARE(QProcess::execute("cp", {"-a", plant + "/.", dir}), 0);
            const CliRun run = runCli({"compile", dir, "--force"}, QStringLiteral(QS_CLI_PATH),
                                      environmentWith("QS_CRASH_AT_STEP", QString::number(step)));
            if (run.exitCode == 0) break;
            ++killed;
            const QString where = QStringLiteral("compile ended after step %1").arg(step);
            const QString copy = tmp_.filePath(QStringLiteral("Kill%1/Copy").arg(step));
            const CliRun again = runCli({"duplicate", dir, copy});
            QVERIFY2(again.exitCode == 0, qPrintable(where + u' ' + again.err));
            QCOMPARE(readTestFile(dir + "/bin/sub/kept"), QByteArray("beside the images"));
            QCOMPARE(readTestFile(dir + "/bin/notes.txt"), QByteArray("notes"));
            QVERIFY2(everything(dir).filter(".qs40283").isEmpty(),
                     qPrintable(where + u' ' + everything(dir).join(u' ')));
            QCOMPARE(everything(copy),
                     (QStringList{"Certificates", "MQTT_Set_Topic.xml", "ParGen.xml", "bin"}));
            QVERIFY(QDir(copy + "/bin").isEmpty());
        }
        qInfo("compile ended after each of its %d steps; each time duplicate finished its work",
              killed);
        QVERIFY(killed >= 4);
    }

    // duplicate and import ended after each step in turn: the next one removes the staging
    // folder the killed run left (it is marked as the program's own), never a folder of the
    // user's that only looks like one, and a copy that was renamed into place is whole.
    void stagingLeftOversOfKilledRunsGoUsersFoldersStay_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("duplicate") << "duplicate";
        QTest::newRow("import") << "import";
    }
    void stagingLeftOversOfKilledRunsGoUsersFoldersStay() {
        QFETCH(QString, command);
        const QString archive = tmp_.filePath("plant.zip");
        QCOMPARE(runCli({"export", configurations_ + "/Plant A", archive}).exitCode, 0);
        const QString lookalike = ".Copy.qs40283-" + deadProcessId() + "-Ab12Cd";
        int killed = 0;
        for (int step = 1; step <= 60; ++step) {
            const QString configurations =
                tmp_.filePath(QStringLiteral("%1-%2").arg(command).arg(step));
            writeTestFile(configurations + "/Plant A/ParGen.xml", "<Par_Gen/>");
            writeTestFile(configurations + "/Plant A/Certificates/ca.crt", "ca");
            writeTestFile(configurations + u'/' + lookalike + "/ParGen.xml", "the user's");
            const QString source = command == "duplicate" ? configurations + "/Plant A" : archive;
            const CliRun run =
                runCli({command, source, configurations + "/Copy"}, QStringLiteral(QS_CLI_PATH),
                       environmentWith("QS_CRASH_AT_STEP", QString::number(step)));
            if (run.exitCode == 0) break;
            ++killed;
            const QString where = QStringLiteral("%1 ended after step %2").arg(command).arg(step);
            const CliRun next = runCli({command, source, configurations + "/Next"});
            QVERIFY2(next.exitCode == 0, qPrintable(where + u' ' + next.err));
            QCOMPARE(readTestFile(configurations + u'/' + lookalike + "/ParGen.xml"),
                     QByteArray("the user's"));
            for (const QString& name : everything(configurations)) {
                const QString path = configurations + u'/' + name;
                if (name == "Plant A" || name == "Next" || name == lookalike) continue;
                if (name == "Copy") {
                    // Renamed into place before the kill: whole. Its lock and mark may still
                    // be there; the next command that locks it takes both away.
                    runCli({"check", path});
                    QCOMPARE(everything(path), everything(configurations + "/Next"));
                    continue;
                }
                // Even a folder made but killed before it was marked is gone.
                QFAIL(qPrintable(where + ": left " + name + ": " + everything(path).join(u' ')));
            }
        }
        qInfo("%s ended after each of its %d steps", qPrintable(command), killed);
        QVERIFY(killed >= 4);
    }

    // The removal of a staging folder that a killed run left is killed in turn at each of its
    // steps, around the mark too (before, between and after the entries, the mark and the
    // folder): whatever is left, the next command removes it. A folder of the staging form
    // that holds the user's files and no mark stays.
    void killedStagingCleanupsAreFinishedLater() {
        const QString lookalike = ".Copy.qs40283-" + deadProcessId() + "-Ab12Cd";
        const QString stale = ".Old.qs40283-" + deadProcessId() + "-Zz98Yy";
        int killed = 0;
        for (int step = 1; step <= 30; ++step) {
            const QString configurations = tmp_.filePath(QStringLiteral("cleanup-%1").arg(step));
            writeTestFile(configurations + "/Plant A/ParGen.xml", "<Par_Gen/>");
            writeTestFile(configurations + u'/' + lookalike + "/ParGen.xml", "the user's");
            // Left by a run killed while it copied: the mark, files and a folder.
            writeTestFile(configurations + u'/' + stale + "/.qs40283-staging", "");
            writeTestFile(configurations + u'/' + stale + "/ParGen.xml", "<Par_Gen/>");
            writeTestFile(configurations + u'/' + stale + "/MQTT_Set_Topic.xml", "<x/>");
            writeTestFile(configurations + u'/' + stale + "/Certificates/ca.crt", "ca");
            writeTestFile(configurations + u'/' + stale + "/bin/bank1.bin", "image");
            const CliRun run =
                runCli({"duplicate", configurations + "/Plant A", configurations + "/Copy"},
                       QStringLiteral(QS_CLI_PATH),
                       environmentWith("QS_CRASH_AT_STEP", QString::number(step)));
            if (run.exitCode == 0) break;
            ++killed;
            const QString where = QStringLiteral("killed at step %1").arg(step);
            const CliRun next =
                runCli({"duplicate", configurations + "/Plant A", configurations + "/Next"});
            QVERIFY2(next.exitCode == 0, qPrintable(where + u' ' + next.err));
            QStringList expected{"Next", "Plant A", lookalike};
            if (QFileInfo::exists(configurations + "/Copy")) expected.append("Copy");
            expected.sort();
            QCOMPARE(everything(configurations), expected);
            QCOMPARE(readTestFile(configurations + u'/' + lookalike + "/ParGen.xml"),
                     QByteArray("the user's"));
        }
        // The stale folder's four entries, its mark and the folder are steps of their own.
        QVERIFY2(killed >= 6, qPrintable(QString::number(killed)));
    }

    // Each folder sync of a write fails in turn (the test build's fault point, as an I/O
    // error): the message says what is true. Before the last rename nothing new is in place
    // and the message says it could not be written; at the final sync the new file or folder
    // is in place and the message says so: written, not confirmed on the disk.
    void aFailedLastSyncSaysTheFileIsInPlace_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("placed"); // relative to the configurations folder
        QTest::newRow("set: ParGen.xml") << "set"
                                         << "Plant A/ParGen.xml";
        QTest::newRow("compile: the images") << "compile"
                                             << "Plant A/bin/bank1.bin";
        QTest::newRow("duplicate: the copy") << "duplicate"
                                             << "Copy";
    }
    void aFailedLastSyncSaysTheFileIsInPlace() {
        QFETCH(QString, command);
        QFETCH(QString, placed);
        const QString confirmed = "but the system could not confirm that it reached the disk "
                                  "(input/output error)";
        int inPlace = 0;
        int notWritten = 0;
        for (int sync = 1; sync <= 12; ++sync) {
            const QString configurations =
                tmp_.filePath(QStringLiteral("sync-%1-%2").arg(command).arg(sync));
            const QString plant = configurations + "/Plant A";
            writeTestFile(plant + "/ParGen.xml",
                          "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time></Par_Gen>");
            QVERIFY(QDir().mkpath(plant + "/bin"));
            QStringList args{command, plant};
            if (command == "set") args << "NTP_Poll_Time=7200";
            if (command == "duplicate") args << configurations + "/Copy";
            const CliRun r = runCli(args, QStringLiteral(QS_CLI_PATH),
                                    environmentWith("QS_SYNC_FAULT_AT", QString::number(sync)));
            if (r.exitCode == 0) break; // past the last sync
            QCOMPARE(r.exitCode, 1);
            const QString target = configurations + u'/' + placed;
            const bool isNew = command == "set" ? readTestFile(target).contains("7200")
                                                : QFileInfo::exists(target);
            if (isNew) {
                ++inPlace;
                QVERIFY2(r.err.contains(QDir::toNativeSeparators(target) +
                                        ": was written and is in place, " + confirmed),
                         qPrintable(r.err));
            } else {
                ++notWritten;
                QVERIFY2(!r.err.contains(confirmed), qPrintable(r.err));
            }
        }
        QCOMPARE(inPlace, 1); // the last sync, and only it
        qInfo("%d earlier syncs said nothing was written", notWritten);
    }

    // A lock file left with a time in the future (a clock set back) is taken over without a
    // word on standard error.
    void aLockFromTheFutureIsTakenOverQuietly() {
        const QString lock = configurations_ + "/Plant A/.qs40283.lock";
        writeTestFile(lock, deadProcessId().toUtf8() + "\nqs40283-cli\n" +
                                QSysInfo::machineHostName().toUtf8() + "\n");
        const timeval future{::time(nullptr) + 3600, 0};
        const timeval times[2] = {future, future};
        QCOMPARE(::utimes(QFile::encodeName(lock).constData(), times), 0);
        const CliRun r = runCli({"set", configurations_ + "/Plant A", "NTP_Poll_Time=60"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
    }

    // An archive without secrets leaves out every key of Certificates/, told by its content:
    // PEM, encrypted PEM, DER (plain and encrypted PKCS#8, RSA's own form), PKCS#12, under
    // any name and whether the client-key parameter names it or not. What it left out is
    // listed on standard error; certificates and public keys travel.
    void exportWithoutSecretsLeavesOutEveryKey() {
        const QString certificates = configurations_ + "/Plant A/Certificates/";
        const QString key = tmp_.filePath("key.pem");
        const QStringList made[] = {
            {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", key},
            {"pkey", "-in", key, "-outform", "DER", "-out", certificates + "device.crt"},
            {"pkcs8", "-topk8", "-in", key, "-outform", "DER", "-passout", "pass:pw", "-v2",
             "aes-128-cbc", "-out", certificates + "backup.bin"},
            {"rsa", "-in", key, "-outform", "DER", "-traditional", "-out",
             certificates + "old.der"},
            {"pkey", "-in", key, "-aes128", "-passout", "pass:pw", "-out",
             certificates + "cipher.txt"},
            {"pkey", "-in", key, "-out", certificates + "plain"},
            {"req", "-x509", "-key", key, "-subj", "/CN=plant", "-days", "2", "-out",
             certificates + "client.pem"},
            {"x509", "-in", certificates + "client.pem", "-outform", "DER", "-out",
             certificates + "client.cer"},
            {"pkey", "-in", key, "-pubout", "-outform", "DER", "-out", certificates + "pub.der"},
            {"pkcs12", "-export", "-inkey", key, "-in", certificates + "client.pem", "-passout",
             "pass:pw", "-out", certificates + "bundle.dat"},
        };
        for (const QStringList& args : made) {
            const QString failed = openssl(args);
            if (!failed.isEmpty())
                QSKIP(qPrintable("openssl cannot make the key files: " + failed));
        }
        writeTestFile(configurations_ + "/Plant A/ParGen.xml",
                      "<Par_Gen><TLS_Client_Auth_Key>cipher.txt</TLS_Client_Auth_Key></Par_Gen>");
        const QString archive = tmp_.filePath("without.zip");
        const CliRun r =
            runCli({"export", configurations_ + "/Plant A", archive, "--without-secrets"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.trimmed(), QDir::toNativeSeparators(archive));
        QStringList expected{texts_.text(7002)};
        for (const char* name :
             {"backup.bin", "bundle.dat", "cipher.txt", "device.crt", "old.der", "plain"})
            expected << "  - " + texts_.text(1412).arg(QString::fromLatin1(name));
        QCOMPARE(r.err.trimmed(), expected.join(u'\n'));

        const QString back = configurations_ + "/Back";
        QCOMPARE(runCli({"import", archive, back}).exitCode, 0);
        QCOMPARE(everything(back + "/Certificates"),
                 (QStringList{"ca.crt", "client.cer", "client.pem", "pub.der"}));
        // With the secrets, nothing is left out and nothing is said.
        const CliRun whole = runCli({"export", configurations_ + "/Plant A", archive});
        QCOMPARE(whole.exitCode, 0);
        QCOMPARE(whole.err, QString());
    }

    // A configuration file that is a folder is named as one.
    void exportSaysAFolderIsAFolder() {
        QVERIFY(QFile::remove(configurations_ + "/Plant A/ParGen.xml"));
        QVERIFY(QDir().mkpath(configurations_ + "/Plant A/ParGen.xml"));
        const CliRun r = runCli({"export", configurations_ + "/Plant A", tmp_.filePath("x.zip")});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(),
                 "qs40283-cli: " +
                     texts_.text(7001).arg(QDir::toNativeSeparators(configurations_ + "/Plant A"),
                                           "ParGen.xml"));
    }
};

QTEST_GUILESS_MAIN(TestCliNamesAndStaging)
#include "test_cli_names_and_staging.moc"
