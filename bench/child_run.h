#pragma once

// One whole process of a benchmark, measured from outside: the wall time, and the child's own
// CPU time and peak memory as wait4 gives them (its output thrown away).

#include <QByteArray>

#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0; // user and system time: what the run costs whatever else runs
    double peakMiB = 0;
    int status = -1;
};

// Runs program with args; the child's own children are not counted in its peak.
inline ChildRun runChild(const QByteArray& program, const std::vector<QByteArray>& args) {
    std::vector<QByteArray> copies{program};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (QByteArray& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ChildRun run;
    rusage usage{};
    wait4(pid, &run.status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}
