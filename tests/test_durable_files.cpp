// Durable files: a full disk, a read-only file system, an immutable target, a folder or a
// link where a file is written, a kill at any moment and two writers at once never cost a
// file, and every failure says which file and why.

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_read.h"
#include "device/update_script.h"
#include "images/image_compiler.h"
#include "params/certificates.h"
#include "params/comm_params_file.h"
#include "support/cli_run.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "topics/topic_table.h"
#include "workspace/app_settings.h"
#include "workspace/configuration_lock.h"
#include "workspace/workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---- The configuration every case starts from ----

const QByteArray TopicsXml = "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/></MQTT_Set_Topic>";

// A configuration with both configuration files, both images of a first compile run, a
// certificate, Mendrel.xml, Ethernet_Update.xml and a GSD file: every file a writer replaces.
void makeConfiguration(const QString& dir) {
    QVERIFY(QDir().mkpath(dir));
    CommParams params;
    params.setText(QStringLiteral("MQTT_Server_URL"), QStringLiteral("broker.site"));
    params.setText(QStringLiteral("NTP_Poll_Time"), QStringLiteral("60"));
    saveCommParams(dir + QStringLiteral("/ParGen.xml"), params);
    writeTestFile(dir + QStringLiteral("/MQTT_Set_Topic.xml"), TopicsXml);
    ImageCompiler compiler;
    compiler.compileImages(dir);
    compiler.writeImageFiles();
    // The next compile run gives other images, so that a replaced image would show.
    params.setText(QStringLiteral("MQTT_Server_URL"), QStringLiteral("broker.changed"));
    saveCommParams(dir + QStringLiteral("/ParGen.xml"), params);
    writeTestFile(dir + QStringLiteral("/bin/notes.txt"), "kept beside the images");
    writeTestFile(dir + QStringLiteral("/Certificates/ca.pem"), "old certificate\n");
    writeTestFile(dir + QStringLiteral("/Mendrel.xml"), "<Conf_Settings/>");
    writeTestFile(dir + QStringLiteral("/Ethernet_Update.xml"), "<old/>");
    writeTestFile(dir + QStringLiteral("/Plant.gsd"), "old gsd");
}

// Every file below dir (links as their target's name), with its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(dir).relativeFilePath(path);
        if (info.isSymLink())
            files.insert(name, "-> " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            files.insert(name + u'/', QByteArray());
        else
            files.insert(name, readTestFile(path));
    }
    return files;
}

// ---- Faults ----

enum class Fault { FullDisk, ReadOnlyFileSystem, ImmutableTarget, TargetIsAFolder, LinkInside };

QString reasonFor(Fault fault) {
    switch (fault) {
    case Fault::FullDisk:
        return QStringLiteral("no space left on device");
    case Fault::ReadOnlyFileSystem:
        return QStringLiteral("read-only file system");
    case Fault::ImmutableTarget:
        return QStringLiteral("operation not permitted");
    case Fault::TargetIsAFolder:
        return QStringLiteral("is a directory");
    case Fault::LinkInside:
        return QStringLiteral("is a symbolic link");
    }
    return {};
}

// A small tmpfs mounted on a folder for one case, unmounted (and the immutable flag taken
// off) on the way out, whatever happens.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const QString& path, const char* size) : path_(path) {
        const QByteArray options = QByteArray("size=") + size;
        mounted_ = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0,
                           options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (!immutable_.isEmpty()) setImmutable(immutable_, false);
        if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

    bool remountReadOnly() {
        return ::mount(nullptr, QFile::encodeName(path_).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Fills the file system to the last byte.
    void fill() {
        QFile file(path_ + QStringLiteral("/fill"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (file.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (file.write(byte) == 1) {
        }
    }
    bool makeImmutable(const QString& file) {
        if (!setImmutable(file, true)) return false;
        immutable_ = file;
        return true;
    }

    static bool setImmutable(const QString& file, bool on) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

private:
    QString path_;
    bool mounted_ = false;
    QString immutable_;
};

// ---- Writers ----

struct Writer {
    QString target; // the file the fault is put on, inside the configuration
    QString named;  // a pattern the message must match to name it
    bool viaCli;    // run as qs40283-cli (then its exit status must not be 0)
    std::function<std::optional<QString>(const QString& dir, const QString& outside)> write;
};

std::optional<QString> failureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& e) {
        return e.message();
    }
    return std::nullopt;
}

std::optional<QString> cliFailure(const QStringList& args) {
    const CliRun run = runCli(args);
    if (run.exitCode == 0) return std::nullopt;
    return QStringLiteral("[exit %1] %2").arg(run.exitCode).arg(run.err);
}

QMap<QString, Writer> writers() {
    QMap<QString, Writer> w;
    w.insert(
        QStringLiteral("set"),
        {QStringLiteral("ParGen.xml"), QStringLiteral("ParGen\\.xml"), true,
         [](const QString& dir, const QString&) {
             return cliFailure({QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=61")});
         }});
    w.insert(QStringLiteral("compile"),
             {QStringLiteral("bin/bank2.bin"), QStringLiteral("bank[12]\\.bin"), true,
              [](const QString& dir, const QString&) {
                  return cliFailure({QStringLiteral("compile"), dir});
              }});
    w.insert(QStringLiteral("gsd --force"),
             {QStringLiteral("Plant.gsd"), QStringLiteral("Plant\\.gsd"), true,
              [](const QString& dir, const QString&) {
                  return cliFailure({QStringLiteral("gsd"), dir, dir + QStringLiteral("/Plant.gsd"),
                                     QStringLiteral("--force")});
              }});
    w.insert(QStringLiteral("SaveTopicTable"),
             {QStringLiteral("MQTT_Set_Topic.xml"), QStringLiteral("MQTT_Set_Topic\\.xml"), false,
              [](const QString& dir, const QString&) {
                  return failureOf([&] {
                      TopicTable table;
                      table.allowLineBreaks = true;
                      saveTopicTable(table, dir + QStringLiteral("/MQTT_Set_Topic.xml"));
                  });
              }});
    w.insert(QStringLiteral("Save_Setting"),
             {QStringLiteral("Mendrel.xml"), QStringLiteral("Mendrel\\.xml"), false,
              [](const QString& dir, const QString&) {
                  return failureOf([&] {
                      AppSettings settings;
                      settings.language = QStringLiteral("Deutsch");
                      saveSettings(dir + QStringLiteral("/Mendrel.xml"), settings);
                  });
              }});
    w.insert(QStringLiteral("update script"),
             {QStringLiteral("Ethernet_Update.xml"), QStringLiteral("Ethernet_Update\\.xml"), false,
              [](const QString& dir, const QString&) {
                  // Configuration only: the script of a firmware update is refused earlier,
                  // without a firmware file.
                  return failureOf([&] {
                      writeUpdateScript(QStringLiteral("192.168.0.5"), UpdateOption::Configuration,
                                        false, Workspace::at(dir), dir);
                  });
              }});
    w.insert(QStringLiteral("certificate copy"),
             {QStringLiteral("Certificates/ca.pem"), QStringLiteral("ca\\.pem"), false,
              [](const QString& dir, const QString& outside) -> std::optional<QString> {
                  const QString picked = outside + QStringLiteral("/picked/ca.pem");
                  return failureOf(
                      [&] { copyCertificate(picked, *planCertificateImport(picked, dir)); });
              }});
    return w;
}

struct FaultFigures {
    int tried = 0;
    int skipped = 0;
    int damaged = 0;
};
FaultFigures faultFigures;

// ---- Kill and concurrency helpers ----

struct Images {
    QByteArray bank1;
    QByteArray bank2;
    bool operator==(const Images&) const = default;
};

QString serverFor(int k) {
    return QStringLiteral("broker-%1.site").arg(k);
}
QString pollFor(int k) {
    return QString::number(100 + k);
}
QString stationFor(int k) {
    return QString::number(3 + k);
}

Images imagesIn(const QString& dir) {
    return {readTestFile(dir + QStringLiteral("/bin/bank1.bin")),
            readTestFile(dir + QStringLiteral("/bin/bank2.bin"))};
}

// The files a command changes, as they are after it.
struct WrittenState {
    QByteArray parGen;
    Images images;
    bool operator==(const WrittenState&) const = default;
};

WrittenState stateOf(const QString& dir) {
    return {readTestFile(dir + QStringLiteral("/ParGen.xml")), imagesIn(dir)};
}

// What the writers leave while they run: temporaries, new and old folders, the lock.
QStringList leftovers(const QString& dir) {
    QStringList left;
    for (const QString& folder : {dir, dir + QStringLiteral("/bin")})
        left += QDir(folder)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral(".qs40283"));
    return left;
}

QProcessEnvironment environmentWith(const QString& name, const QString& value) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

} // namespace

class TestDurableFiles : public QObject {
    Q_OBJECT
private slots:
    // Fault x writer: the writer fails (exit status not 0 / an error), its message names the
    // file and the reason, and every file that was there before is byte-identical.
    void faultTable_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("writer");
        const QList<std::pair<Fault, const char*>> faults = {
            {Fault::FullDisk, "full disk"},
            {Fault::ReadOnlyFileSystem, "read-only file system"},
            {Fault::ImmutableTarget, "immutable target"},
            {Fault::TargetIsAFolder, "target is a folder"},
            {Fault::LinkInside, "link inside the configuration"}};
        for (const auto& [fault, faultName] : faults)
            for (const QString& writer : writers().keys())
                QTest::addRow("%s x %s", faultName, qPrintable(writer)) << int(fault) << writer;
    }
    void faultTable() {
        QFETCH(int, fault);
        QFETCH(QString, writer);
        const Fault f = Fault(fault);
        const Writer w = writers().value(writer);
        QTemporaryDir tmp;
        const QString mountPoint = tmp.filePath(QStringLiteral("fs"));
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(mountPoint));
        writeTestFile(outside + QStringLiteral("/precious.txt"),
                      "a file outside the configuration");
        writeTestFile(outside + QStringLiteral("/picked/ca.pem"), "new certificate\n");

        SmallFileSystem fs(mountPoint, f == Fault::FullDisk ? "64k" : "4m");
        const bool needsMount = f == Fault::FullDisk || f == Fault::ReadOnlyFileSystem;
        if (needsMount && !fs.mounted()) {
            ++faultFigures.skipped;
            QSKIP("cannot mount a small tmpfs here (the test must run as root for a full disk and "
                  "a read-only file system)");
        }
        const QString dir = mountPoint + QStringLiteral("/Plant");
        makeConfiguration(dir);
        const QString target = dir + u'/' + w.target;

        switch (f) {
        case Fault::FullDisk:
            fs.fill();
            break;
        case Fault::ReadOnlyFileSystem:
            break; // remounted once the snapshot is taken
        case Fault::ImmutableTarget:
            if (!fs.makeImmutable(target)) {
                ++faultFigures.skipped;
                QSKIP("cannot set the immutable attribute here (needs root and chattr support)");
            }
            break;
        case Fault::TargetIsAFolder:
            QVERIFY(QFile::remove(target));
            writeTestFile(target + QStringLiteral("/keep"), "inside the folder");
            break;
        case Fault::LinkInside:
            QVERIFY(QFile::remove(target));
            QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), target));
            break;
        }
        const QMap<QString, QByteArray> before = snapshot(mountPoint);
        const QMap<QString, QByteArray> outsideBefore = snapshot(outside);
        if (f == Fault::ReadOnlyFileSystem) QVERIFY(fs.remountReadOnly());

        ++faultFigures.tried;
        const std::optional<QString> failure = w.write(dir, outside);
        const QMap<QString, QByteArray> after = snapshot(mountPoint);
        if (after != before || snapshot(outside) != outsideBefore) ++faultFigures.damaged;
        QVERIFY2(failure.has_value(), "the writer reported success");
        QVERIFY2(QRegularExpression(w.named).match(*failure).hasMatch(), qPrintable(*failure));
        QVERIFY2(failure->contains(reasonFor(f)), qPrintable(*failure));
        QVERIFY2(!failure->startsWith(QStringLiteral("[exit 0]")), qPrintable(*failure));
        QCOMPARE(after.keys(), before.keys());
        QCOMPARE(after, before);
        QCOMPARE(snapshot(outside), outsideBefore);
    }

    void faultTableFigures() {
        qInfo("fault table: %d cases tried, %d skipped, files damaged: %d", faultFigures.tried,
              faultFigures.skipped, faultFigures.damaged);
        QCOMPARE(faultFigures.damaged, 0);
    }

    // A temporary a killed writer left is removed by the next write in its folder; one of a
    // live process stays.
    void staleTemporariesAreRemoved() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Plant"));
        makeConfiguration(dir);
        // A process that has ended: its id is free (until reused, which a short test ignores).
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const QString deadPid = QString::number(ended.processId());
        QVERIFY(ended.waitForFinished());
        const QString live = QString::number(QCoreApplication::applicationPid());
        writeTestFile(dir + QStringLiteral("/.ParGen.xml.qs40283-") + deadPid + "-Ab12Cd", "cut");
        writeTestFile(dir + QStringLiteral("/.ParGen.xml.qs40283-") + live + "-Ab12Cd", "live");
        // A new bin a killed compile left, and an old one holding an entry not yet moved back.
        writeTestFile(dir + QStringLiteral("/.bin.qs40283-") + deadPid + "-Xy34Zw/bank1.bin",
                      "cut");
        writeTestFile(dir + QStringLiteral("/.bin.qs40283-") + deadPid + "-Qq56Rr/sub/kept",
                      "moved");
        writeTestFile(dir + QStringLiteral("/other.txt.backup"), "not ours");
        // The lock files QLockFile takes a dead holder's lock over with, as a kill left them;
        // one of a live process stays.
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        writeTestFile(dir + QStringLiteral("/.qs40283.lock.rmlock.rmlock"),
                      deadPid.toUtf8() + "\nqs40283-cli\n" + host + "\n");
        writeTestFile(dir + QStringLiteral("/.qs40283.lock.rmlock"),
                      deadPid.toUtf8() + "\nqs40283-cli\n" + host + "\n");

        QCOMPARE(runCli({QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=61")}).exitCode,
                 0);
        QCOMPARE(runCli({QStringLiteral("compile"), dir}).exitCode, 0);
        const QStringList left =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left.filter(QStringLiteral("qs40283-") + deadPid), QStringList());
        QCOMPARE(left.filter(QStringLiteral("qs40283-") + live).size(), 1);
        QVERIFY(left.contains(QStringLiteral("other.txt.backup")));
        QCOMPARE(left.filter(QStringLiteral(".rmlock")), QStringList());
        QCOMPARE(readTestFile(dir + QStringLiteral("/bin/sub/kept")), QByteArray("moved"));

        writeTestFile(dir + QStringLiteral("/.qs40283.lock.rmlock"),
                      live.toUtf8() + "\ntest_durable_files\n" + host + "\n");
        QCOMPARE(runCli({QStringLiteral("compile"), dir}).exitCode, 0);
        QVERIFY(QFile::exists(dir + QStringLiteral("/.qs40283.lock.rmlock")));
        QCOMPARE(readTestFile(dir + QStringLiteral("/bin/notes.txt")),
                 QByteArray("kept beside the images"));
    }

    // set and compile ended right after each step of their writers in turn (the crash
    // points: every write, sync, rename, link, folder made or removed, the lock taken): the
    // files are always the old ones or the new ones, whole, the images a pair of one run, the
    // notes beside them kept; the next run clears what the killed one left and succeeds.
    void endedAfterEveryStep_data() {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("set") << QStringList{QStringLiteral("set"), QStringLiteral("DIR"),
                                            QStringLiteral("MQTT_Server_URL=broker.new")};
        QTest::newRow("compile") << QStringList{QStringLiteral("compile"), QStringLiteral("DIR")};
    }
    void endedAfterEveryStep() {
        QFETCH(QStringList, command);
        QTemporaryDir tmp;
        const auto argsFor = [&](const QString& dir) {
            QStringList args = command;
            args.replaceInStrings(QStringLiteral("DIR"), dir);
            return args;
        };
        const QString reference = tmp.filePath(QStringLiteral("reference"));
        makeConfiguration(reference);
        const WrittenState old = stateOf(reference);
        QCOMPARE(runCli(argsFor(reference)).exitCode, 0);
        const WrittenState done = stateOf(reference);
        QVERIFY(done != old);

        constexpr int MostSteps = 100;
        int steps = 0;
        int endedNew = 0;
        for (int step = 1; step <= MostSteps; ++step) {
            const QString dir = tmp.filePath(QStringLiteral("Plant%1").arg(step));
            makeConfiguration(dir);
            const CliRun run =
                runCli(argsFor(dir), QStringLiteral(QS_CLI_PATH),
                       environmentWith(QStringLiteral("QS_CRASH_AT_STEP"), QString::number(step)));
            const WrittenState now = stateOf(dir);
            const QString where = QStringLiteral("ended after step %1").arg(step);
            if (run.exitCode == 0) {
                // Fewer steps than step: the run ended on its own, with the new files.
                QCOMPARE(now, done);
                QCOMPARE(leftovers(dir), QStringList());
                break;
            }
            QVERIFY2(run.exitCode == -1, qPrintable(where + u' ' + run.err));
            ++steps;
            QVERIFY2(now == old || now == done, qPrintable(where + ": files of neither run"));
            endedNew += now == done;
            QVERIFY(!parseXmlFile(dir + QStringLiteral("/ParGen.xml")).isNull());
            QCOMPARE(readTestFile(dir + QStringLiteral("/MQTT_Set_Topic.xml")), TopicsXml);
            QCOMPARE(readTestFile(dir + QStringLiteral("/bin/notes.txt")),
                     QByteArray("kept beside the images"));

            const CliRun again = runCli(argsFor(dir));
            QVERIFY2(again.exitCode == 0, qPrintable(where + u' ' + again.err));
            QCOMPARE(stateOf(dir), done);
            QVERIFY2(leftovers(dir).isEmpty(),
                     qPrintable(where + u' ' + leftovers(dir).join(u' ')));
            QCOMPARE(readTestFile(dir + QStringLiteral("/bin/notes.txt")),
                     QByteArray("kept beside the images"));
        }
        qInfo("%s ended after each of its %d steps: the old files %d times, the new ones %d times",
              qPrintable(command.first()), steps, steps - endedNew, endedNew);
        QVERIFY(steps >= 4 && steps < MostSteps);
        QVERIFY(endedNew > 0 && endedNew < steps);
    }

    // set and compile killed at random moments, a few times: every file parses, bank1.bin has
    // its 2048 bytes and the two images always come from one run.
    void killedAtRandomMoments() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Plant"));
        makeConfiguration(dir);
        constexpr int Variants = 5;
        QList<Images> expected;
        for (int k = 0; k < Variants; ++k) {
            const QString reference = tmp.filePath(QStringLiteral("ref%1").arg(k));
            QVERIFY(QDir().mkpath(reference));
            CommParams params = loadCommParams(dir + QStringLiteral("/ParGen.xml"));
            params.setText(QStringLiteral("MQTT_Server_URL"), serverFor(k));
            params.setText(QStringLiteral("PROFIBUS_ID_Device"), stationFor(k));
            saveCommParams(reference + QStringLiteral("/ParGen.xml"), params);
            writeTestFile(reference + QStringLiteral("/MQTT_Set_Topic.xml"), TopicsXml);
            ImageCompiler compiler;
            compiler.compileImages(reference);
            expected.append({compiler.paramImageBytes(), compiler.mqttImageBytes()});
        }
        // Images of different runs differ in both files, so a mixed pair would show.
        for (int a = 0; a < Variants; ++a)
            for (int b = a + 1; b < Variants; ++b)
                QVERIFY(expected[a].bank1 != expected[b].bank1 &&
                        expected[a].bank2 != expected[b].bank2);
        // How long a run takes here, so that the kills fall anywhere inside one.
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(runCli({QStringLiteral("compile"), dir}).exitCode, 0);
        const double runMs = qMax(20.0, double(timer.elapsed()));
        expected.append(imagesIn(dir));

        // Every step is ended deterministically above; these few kills land where no crash
        // point is (inside a system call, between steps).
        constexpr int Iterations = 20;
        for (int i = 0; i < Iterations; ++i) {
            const int k = i % Variants;
            const QStringList args =
                i % 2 == 0 ? QStringList{QStringLiteral("set"), dir,
                                         QStringLiteral("MQTT_Server_URL=") + serverFor(k),
                                         QStringLiteral("PROFIBUS_ID_Device=") + stationFor(k)}
                           : QStringList{QStringLiteral("compile"), dir};
            QProcess process;
            process.start(QStringLiteral(QS_CLI_PATH), args);
            QVERIFY(process.waitForStarted());
            // In the second half of a run, where it writes (the first is the start of the
            // process), up to a little longer than a run.
            QThread::usleep(ulong(runMs * 500 + QRandomGenerator::global()->bounded(runMs * 700)));
            process.kill();
            QVERIFY(process.waitForFinished(30000));

            const QDomDocument parGen = parseXmlFile(dir + QStringLiteral("/ParGen.xml"));
            QVERIFY(!parGen.isNull());
            parseXmlFile(dir + QStringLiteral("/MQTT_Set_Topic.xml"));
            const Images now = imagesIn(dir);
            QCOMPARE(now.bank1.size(), 2048);
            QVERIFY2(expected.contains(now), qPrintable(QStringLiteral("iteration %1: the images "
                                                                       "come from different runs")
                                                            .arg(i)));
            QCOMPARE(readTestFile(dir + QStringLiteral("/bin/notes.txt")),
                     QByteArray("kept beside the images"));
        }

        // What the killed runs left behind goes with the next runs.
        QCOMPARE(runCli({QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=61")}).exitCode,
                 0);
        QCOMPARE(runCli({QStringLiteral("compile"), dir}).exitCode, 0);
        const QStringList left = leftovers(dir);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    }

    // Two set runs at once, each changing its own parameter: both changes survive, 50 rounds.
    void twoWritersLoseNothing() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Plant"));
        makeConfiguration(dir);
        constexpr int Rounds = 50;
        for (int round = 0; round < Rounds; ++round) {
            QProcess a;
            QProcess b;
            a.start(
                QStringLiteral(QS_CLI_PATH),
                {QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=") + pollFor(round)});
            b.start(QStringLiteral(QS_CLI_PATH),
                    {QStringLiteral("set"), dir,
                     QStringLiteral("MQTT_Server_URL=") + serverFor(round)});
            QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
            QVERIFY2(a.exitCode() == 0, a.readAllStandardError().constData());
            QVERIFY2(b.exitCode() == 0, b.readAllStandardError().constData());
            const CommParams params = loadCommParams(dir + QStringLiteral("/ParGen.xml"));
            QCOMPARE(params.text(QStringLiteral("NTP_Poll_Time")), pollFor(round));
            QCOMPARE(params.text(QStringLiteral("MQTT_Server_URL")), serverFor(round));
        }
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/.qs40283.lock")));
    }

    // A writer that cannot get the lock in time fails, naming the holder; nothing changes.
    void aWaitingWriterTimesOut() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Plant"));
        makeConfiguration(dir);
        const QByteArray before = readTestFile(dir + QStringLiteral("/ParGen.xml"));
        QLockFile holder(dir + QStringLiteral("/.qs40283.lock"));
        QVERIFY(holder.tryLock(0));
        // A short wait: the waiting is the same, only shorter.
        const CliRun run =
            runCli({QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=61")},
                   QStringLiteral(QS_CLI_PATH),
                   environmentWith(QStringLiteral("QS_LOCK_WAIT_MS"), QStringLiteral("200")));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QSysInfo::machineHostName()), qPrintable(run.err));
        QVERIFY2(run.err.contains(QCoreApplication::applicationName()), qPrintable(run.err));
        QCOMPARE(readTestFile(dir + QStringLiteral("/ParGen.xml")), before);
    }

    // A lock its holder left when it died is taken over at once.
    void aDeadHoldersLockIsTakenOver() {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("Plant"));
        makeConfiguration(dir);
        // A child takes the lock and ends without giving it back, as a killed writer does.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            QLockFile lock(dir + QStringLiteral("/.qs40283.lock"));
            ::_exit(lock.tryLock(0) ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/.qs40283.lock")));
        QElapsedTimer timer;
        timer.start();
        const CliRun run = runCli({QStringLiteral("set"), dir, QStringLiteral("NTP_Poll_Time=61")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(timer.elapsed() < ConfigurationLock::DefaultWait.count());
    }
};

QTEST_GUILESS_MAIN(TestDurableFiles)
#include "test_durable_files.moc"
