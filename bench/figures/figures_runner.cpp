// The measuring half of bench/figures.sh:
//   figures_runner configuration DIR   writes the largest configuration into DIR
//   figures_runner map-worst DIR       the same parameters, 1024 subscribe rules on bytes 0-7
//   figures_runner paired ROUNDS -- NAME [VAR=VALUE...] PROGRAM [ARG...] -- NAME ...
// paired runs each whole process once per round, in turn (each round starts with the next
// one, so none is always first after a pause), and prints per NAME the median and the least
// wall time in milliseconds and the largest peak resident memory in MiB. The PROGRAM
// ":write-images DIR FILE..." is done in this process: it writes copies of the files into
// DIR, each synced, then syncs DIR once (the disk work a compile run cannot do without).

#include "largest_configuration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Job {
    std::string name;
    std::vector<std::string> environment; // VAR=VALUE added to ours
    std::vector<std::string> command;
    std::vector<double> ms;
    long peakKiB = 0;
};

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "figures_runner: %s\n", what.c_str());
    std::exit(1);
}

void writeImages(const std::vector<std::string>& command) {
    if (command.size() < 3) fail(":write-images needs a folder and files");
    const std::string& folder = command[1];
    QDir().mkpath(QString::fromStdString(folder));
    for (size_t i = 2; i < command.size(); ++i) {
        QFile source(QString::fromStdString(command[i]));
        if (!source.open(QIODevice::ReadOnly)) fail("cannot read " + command[i]);
        const QByteArray data = source.readAll();
        const std::string target =
            folder + "/" + QFileInfo(source.fileName()).fileName().toStdString();
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != data.size() ||
            ::fsync(fd) != 0 || ::close(fd) != 0)
            fail("cannot write " + target);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) fail("cannot sync " + folder);
    ::close(dir);
}

void runOnce(Job& job) {
    if (job.command.front() == ":write-images") {
        const double start = nowMs();
        writeImages(job.command);
        job.ms.push_back(nowMs() - start);
        return;
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    environment.insert(environment.end(), job.environment.begin(), job.environment.end());
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& a : job.command)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = nowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        fail("cannot start " + job.command.front());
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) fail("lost " + job.command.front());
    job.ms.push_back(nowMs() - start);
    posix_spawn_file_actions_destroy(&actions);
    // A run that fails (a compile refused by its checks) would time less than the work; map
    // ends with 1 when it shows overlaps, as it does on its worst case.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        fail(job.name + " ended with status " + std::to_string(status));
    job.peakKiB = std::max(job.peakKiB, long(usage.ru_maxrss));
}

int paired(int argc, char** argv) {
    if (argc < 3) fail("paired ROUNDS -- NAME PROGRAM ... -- ...");
    const int rounds = std::atoi(argv[2]);
    std::vector<Job> jobs;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            if (i + 1 >= argc) fail("a name must follow --");
            jobs.push_back(Job{argv[++i], {}, {}, {}, 0});
            continue;
        }
        if (jobs.empty()) fail("the first job must start with --");
        Job& job = jobs.back();
        if (job.command.empty() && arg.find('=') != std::string::npos && arg.front() != '/' &&
            arg.front() != '.')
            job.environment.push_back(arg);
        else
            job.command.push_back(arg);
    }
    for (const Job& job : jobs)
        if (job.command.empty()) fail(job.name + " has no program");
    // One round unmeasured: caches filled, the first start's files written.
    for (Job& job : jobs) {
        runOnce(job);
        job.ms.clear();
        job.peakKiB = 0;
    }
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < jobs.size(); ++k)
            runOnce(jobs[(size_t(round) + k) % jobs.size()]);
    for (Job& job : jobs) {
        std::sort(job.ms.begin(), job.ms.end());
        std::printf("%s %.3f %.3f %.2f\n", job.name.c_str(), job.ms[job.ms.size() / 2],
                    job.ms.front(), double(job.peakKiB) / 1024.0);
    }
    return 0;
}

QByteArray mapWorstTopicFile() {
    QString subscribe;
    for (int i = 0; i < 1024; ++i)
        subscribe += QStringLiteral("<row Topic=\"plant/%1\" Retained=\"N\" QoS=\"0\" "
                                    "DataType=\"String\" Dimension=\"8\" Position=\"0\" "
                                    "IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" "
                                    "FormatHex=\"N\" Template=\"$VALUE$\" Swap=\"N\" "
                                    "Swap_Word=\"N\" Mnemonic=\"m%1\"/>")
                         .arg(i);
    return QStringLiteral("<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe>%1</MQTT_Subscribe>"
                          "<MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF>"
                          "</MQTT_Options></MQTT_Set_Topic>")
        .arg(subscribe)
        .toUtf8();
}

void writeConfiguration(const QString& dir, const QByteArray& topics) {
    largest::writeFile(dir + QStringLiteral("/ParGen.xml"), largest::parGen());
    largest::writeFile(dir + QStringLiteral("/MQTT_Set_Topic.xml"), topics);
    const QByteArray certificate = (QByteArray(63, 'c') + '\n').repeated(64); // 4 KiB
    for (int i = 0; i < 4; ++i)
        largest::writeFile(dir + QStringLiteral("/Certificates/c%1.pem").arg(i), certificate);
}

} // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "paired") return paired(argc, argv);
    if ((what == "configuration" || what == "map-worst") && argc == 3) {
        writeConfiguration(QString::fromLocal8Bit(argv[2]),
                           what == "configuration" ? largest::topicFile() : mapWorstTopicFile());
        return 0;
    }
    fail("usage: figures_runner configuration DIR | map-worst DIR | paired ROUNDS -- ...");
}
