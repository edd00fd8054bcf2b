// Export, import and compare of the largest configuration (see largest_configuration.h).
// Target: under 100 ms each.

#include "archive/configuration_archive.h"
#include "compare/configuration_diff.h"
#include "largest_configuration.h"
#include "texts/text_table.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the default text table once, on the first call, and hands the same table to every import,
// so loading the texts never falls inside the timed loop.
const TextTable& texts() {
    static const TextTable table = [] {
        TextTable t;
        t.loadDefaults();
        return t;
    }();
    return table;
}

void BM_Export(benchmark::State& state) {
    const auto& c = largest::configuration();
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("plant.zip"));
    for (auto _ : state)
        exportConfiguration(c.dir, zip);
    // The counter reads the size of the zip file as the last iteration left it.
    state.counters["zip_bytes"] = double(QFileInfo(zip).size());
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
    const auto& c = largest::configuration();
    QTemporaryDir configurations;
    const QString zip = configurations.filePath(QStringLiteral("plant.zip"));
    // The archive is written once, before timing starts, so only the import is measured.
    exportConfiguration(c.dir, zip);
    int n = 0;
    for (auto _ : state) {
        // n numbers the copies "Copy 0", "Copy 1" and so on, so each iteration asks for a new
        // name.
        const QString dir = importConfiguration(zip, configurations.path(),
                                                QStringLiteral("Copy %1").arg(n++), texts())
                                .dir;
        // Timing pauses while the imported folder is deleted, so removal is not counted and copies
        // do not pile up.
        state.PauseTiming();
        QDir(dir).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

// The largest configuration against a copy with the last rule of each table changed.
void BM_Diff(benchmark::State& state) {
    const auto& c = largest::configuration();
    QTemporaryDir other;
    const QString dir = other.filePath(QStringLiteral("Other"));
    largest::writeFile(dir + QStringLiteral("/ParGen.xml"), largest::parGen());
    QByteArray topics = largest::topicFile();
    // QByteArray::replace changes every occurrence of that mnemonic attribute in the copied topic
    // file.
    topics.replace("Mnemonic=\"m1023\"", "Mnemonic=\"changed\"");
    largest::writeFile(dir + QStringLiteral("/MQTT_Set_Topic.xml"), topics);
    qsizetype differences = 0;
    for (auto _ : state)
        differences = compareConfigurations(c.dir, dir).rules.size();
    state.counters["differences"] = double(differences);
}
BENCHMARK(BM_Diff)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
