// A series of 1,000 converters from a template with 100 rules, timed as the user waits for it:
// whole `qs40283-cli series` processes, wall time, CPU time and the child's peak resident
// memory. The first run makes the 1,000 configurations; a second run with the same inputs
// writes nothing; then `--compile` of the 1,000 on one and on two processes.
// Targets: 1,000 rows in under 10 s and 64 MiB; --jobs 2 at least 1.6 times as fast as one.

#include "child_run.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int Rows = 1000;
constexpr int Rules = 100;

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

struct Series {
    QTemporaryDir dir;
    QString configurations;
    QString templateDir;
    QString sheet;

    Series() {
        configurations = dir.filePath(QStringLiteral("PROJECTS"));
        templateDir = configurations + QStringLiteral("/Template");
        writeFile(templateDir + QStringLiteral("/ParGen.xml"),
                  "<Par_Gen><NTP_Poll_Time>3600</NTP_Poll_Time>"
                  "<MQTT_Client_ID>conv-{Line}</MQTT_Client_ID>"
                  "<Eth_Conn_Device_Name>converter</Eth_Conn_Device_Name></Par_Gen>");
        QByteArray rules;
        for (int r = 0; r < Rules; ++r)
            rules += QStringLiteral(R"(<row Topic="plant/{Line}/value/%1" Retained="N" QoS="1" )"
                                    R"(DataType="Int" Dimension="2" Position="%2" )"
                                    R"(Template="{&quot;site&quot;:&quot;{Line}&quot;,)"
                                    R"(&quot;v&quot;:$VALUE$}" Mnemonic="{Line} value %1"/>)")
                         .arg(r)
                         .arg((2 * r) % 242)
                         .toUtf8();
        writeFile(templateDir + QStringLiteral("/MQTT_Set_Topic.xml"),
                  "<MQTT_Set_Topic><MQTT_Publish>" + rules +
                      "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
        writeFile(templateDir + QStringLiteral("/Certificates/ca.pem"), QByteArray(2048, 'c'));
        QByteArray csv = "Name;Line;Ethernet_IP3;Ethernet_IP4;PROFIBUS_ID_Device\r\n";
        for (int i = 0; i < Rows; ++i)
            csv += QStringLiteral("Line %1;l%1;%2;%3;%4\r\n")
                       .arg(i)
                       .arg(i / 250)
                       .arg(i % 250 + 1)
                       .arg(i % 125 + 1)
                       .toUtf8();
        writeFile(dir.filePath(QStringLiteral("sites.csv")), csv);
        sheet = dir.filePath(QStringLiteral("sites.csv"));
    }

    void removeMadeConfigurations() const {
        for (int i = 0; i < Rows; ++i)
            QDir(configurations + QStringLiteral("/Line %1").arg(i)).removeRecursively();
    }
};

Series& series() {
    static Series s;
    return s;
}

// The command-line tool, its output thrown away; its compile processes are its children, not
// counted in its peak.
ChildRun runCli(const std::vector<QByteArray>& args) {
    return runChild(QByteArray(QS_CLI), args);
}

std::vector<QByteArray> seriesArgs(const std::vector<QByteArray>& extra = {}) {
    std::vector<QByteArray> args{"series", QFile::encodeName(series().templateDir),
                                 QFile::encodeName(series().sheet)};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void report(benchmark::State& state, const ChildRun& run, double& peak, double& cpu) {
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        state.SkipWithError("qs40283-cli series failed");
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakMiB);
    cpu += run.cpuSeconds;
}

void finish(benchmark::State& state, double peak, double cpu) {
    state.counters["peak_MiB"] = peak;
    state.counters["cpu_s"] = cpu / double(state.iterations());
}

// 1,000 rows, every configuration made anew.
void BM_SeriesMakesThousand(benchmark::State& state) {
    double peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        series().removeMadeConfigurations();
        report(state, runCli(seriesArgs()), peak, cpu);
    }
    finish(state, peak, cpu);
}
BENCHMARK(BM_SeriesMakesThousand)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// The same inputs again: every row unchanged, nothing written.
void BM_SeriesUnchangedThousand(benchmark::State& state) {
    runCli(seriesArgs());
    double peak = 0;
    double cpu = 0;
    for (auto _ : state)
        report(state, runCli(seriesArgs()), peak, cpu);
    finish(state, peak, cpu);
}
BENCHMARK(BM_SeriesUnchangedThousand)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

// --compile of the 1,000 configurations on 1 and on 2 processes.
void BM_SeriesCompileThousand(benchmark::State& state) {
    runCli(seriesArgs());
    const QByteArray jobs = QByteArray::number(state.range(0));
    double peak = 0;
    double cpu = 0;
    for (auto _ : state)
        report(state, runCli(seriesArgs({"--compile", "--jobs", jobs})), peak, cpu);
    finish(state, peak, cpu);
}
BENCHMARK(BM_SeriesCompileThousand)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
