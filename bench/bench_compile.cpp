// The compile run of about the largest configuration whose MQTT image still fits the device
// (1024 publish and 1024 subscribe rules with 90-character topics and templates, every
// broker text filled, four 4 KiB certificates), against merely parsing its two project files.
// Target: the compile run within twice the parse time. Each benchmark also reports the
// process's peak resident memory so far (target: below 64 MiB).

#include "common/xml_read.h"
#include "images/image_compiler.h"
#include "largest_configuration.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using largest::Configuration;
using largest::configuration;

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

void BM_CompileRun(benchmark::State& state) {
    const Configuration& c = configuration();
    ImageCompiler compiler;
    for (auto _ : state) {
        compiler.CompileImages(c.dir);
        benchmark::DoNotOptimize(compiler.mqttImageBytes().size());
    }
    state.counters["image_bytes"] = double(compiler.mqttImageBytes().size());
    reportPeakMemory(state);
}
BENCHMARK(BM_CompileRun)->Unit(benchmark::kMillisecond);

void BM_CompileRunAndWrite(benchmark::State& state) {
    const Configuration& c = configuration();
    ImageCompiler compiler;
    for (auto _ : state) {
        compiler.CompileImages(c.dir);
        compiler.WriteImageFiles();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_CompileRunAndWrite)->Unit(benchmark::kMillisecond);

// The topic editor's reading of the same file is at least this: one QDomDocument parse.
void BM_ParseTopicFile(benchmark::State& state) {
    const Configuration& c = configuration();
    for (auto _ : state) {
        const QDomDocument doc = parseXmlFile(c.topicPath());
        benchmark::DoNotOptimize(doc.firstChild().isNull());
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ParseTopicFile)->Unit(benchmark::kMillisecond);

// The floor of the compile run: parsing its two project files and nothing else.
void BM_ParseBothFiles(benchmark::State& state) {
    const Configuration& c = configuration();
    for (auto _ : state) {
        const QDomDocument parameters = parseXmlFile(c.parGenPath());
        const QDomDocument topics = parseXmlFile(c.topicPath());
        benchmark::DoNotOptimize(parameters.firstChild().isNull());
        benchmark::DoNotOptimize(topics.firstChild().isNull());
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ParseBothFiles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
