// The hand-over report of about the largest configuration (1024 publish and 1024 subscribe
// rules with 90-character topics and templates, every broker text filled, four 4 KiB
// certificates, current images), timed as the user waits for it: the whole
// `qs40283-cli report` process, from start to exit, beside the floor of the same program
// doing nothing (`qs40283-cli --help`). Each reports the child's peak resident memory.
// Targets: the report under 0.5 s and under 40 MiB.

#include "child_run.h"
#include "images/image_compiler.h"
#include "largest_configuration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using largest::Configuration;
using largest::configuration;

// The configuration with its images compiled, so the report carries their checksums.
const Configuration& compiledConfiguration() {
    static const bool compiled = [] {
        ImageCompiler compiler;
        compiler.compileImages(configuration().dir);
        compiler.writeImageFiles();
        return true;
    }();
    (void)compiled;
    return configuration();
}

// The command-line tool, its output thrown away.
ChildRun runCli(const std::vector<QByteArray>& args) {
    return runChild(QByteArray(QS_CLI), args);
}

void measure(benchmark::State& state, const std::vector<QByteArray>& args) {
    double peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        const ChildRun run = runCli(args);
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            state.SkipWithError("qs40283-cli failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMiB);
        cpu += run.cpuSeconds;
    }
    state.counters["peak_MiB"] = peak;
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

void BM_ReportProcess(benchmark::State& state) {
    const Configuration& c = compiledConfiguration();
    const QByteArray pdf = QFile::encodeName(c.tmp.filePath(QStringLiteral("report.pdf")));
    measure(state, {"report", QFile::encodeName(c.dir), pdf, "--force"});
    state.counters["pdf_KiB"] = double(QFile(QFile::decodeName(pdf)).size()) / 1024.0;
}
BENCHMARK(BM_ReportProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the same program starting, printing its help and ending.
void BM_HelpProcess(benchmark::State& state) {
    measure(state, {"--help"});
}
BENCHMARK(BM_HelpProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
