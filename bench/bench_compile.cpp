// The compile run of about the largest configuration whose MQTT image still fits the device
// (1024 publish and 1024 subscribe rules with 90-character topics and templates, every
// broker text filled, four 4 KiB certificates), against merely parsing its two configuration files.
// Target: the compile run within twice the parse time. Each benchmark also reports the
// process's peak resident memory so far (target: below 64 MiB).

#include "common/xml_read.h"
#include "images/image_compiler.h"
#include "largest_configuration.h"
#include "topics/topic_file_reader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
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
        compiler.compileImages(c.dir);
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
        compiler.compileImages(c.dir);
        compiler.writeImageFiles();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_CompileRunAndWrite)->Unit(benchmark::kMillisecond);

// The one pass over the topic file that the topic editor's reader and the image builder
// share, every row handed over and dropped.
void BM_ReadTopicFile(benchmark::State& state) {
    const Configuration& c = configuration();
    for (auto _ : state) {
        qsizetype attributes = 0;
        const TopicFileReader file(c.topicPath(), [&](const QString&, const TopicFileRow& row) {
            attributes += qsizetype(row.attributes().size());
        });
        benchmark::DoNotOptimize(attributes);
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ReadTopicFile)->Unit(benchmark::kMillisecond);

// The same file as one QDomDocument, for comparison.
void BM_ParseTopicFile(benchmark::State& state) {
    const Configuration& c = configuration();
    for (auto _ : state) {
        const QDomDocument doc = parseXmlFile(c.topicPath());
        benchmark::DoNotOptimize(doc.firstChild().isNull());
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_ParseTopicFile)->Unit(benchmark::kMillisecond);

// The floor of the compile run: parsing its two configuration files and nothing else.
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

// The floor the compile run is measured against: libxml2 building and freeing a tree of both
// files, as `xmllint --noout` does.
void BM_LibXml2Floor(benchmark::State& state) {
    const Configuration& c = configuration();
    const QByteArray parGenPath = QFile::encodeName(c.parGenPath());
    const QByteArray topicPath = QFile::encodeName(c.topicPath());
    for (auto _ : state) {
        for (const QByteArray& path : {parGenPath, topicPath}) {
            xmlDocPtr doc = xmlReadFile(path.constData(), nullptr, XML_PARSE_NONET);
            if (!doc) qFatal("libxml2 cannot read %s", path.constData());
            xmlFreeDoc(doc);
        }
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_LibXml2Floor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
