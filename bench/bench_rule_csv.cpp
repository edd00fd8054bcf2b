// CSV export and import of a full rule table (1024 rules with 60-character topics,
// templates over two lines and mnemonics), and the byte map of a full configuration
// (1024 publish and 1024 subscribe rules, half of the latter with bit fields). Target:
// each under 50 ms. And the peak memory of `rules import` on hostile files: under 64 MiB.

#include "texts/text_table.h"
#include "topics/byte_map.h"
#include "topics/rule_csv.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString filled(const char* prefix, int i) {
    return (QLatin1String(prefix) + QString::number(i)).leftJustified(60, u'x');
}

TopicTable fullTable() {
    TopicTable table;
    for (int i = 0; i < TopicEditorRows; ++i) {
        PublishRule p;
        p.topic = filled("plant/publish/", i);
        p.retained = QStringLiteral("Y");
        p.qos = QStringLiteral("1");
        p.dataType = QStringLiteral("Int");
        p.dimension = QStringLiteral("4");
        p.position = QString::number(i % 240);
        p.formatHex = QStringLiteral("N");
        p.templateText = QStringLiteral("{\"value\": $VALUE$,\r\n \"unit\": \"°C\"}");
        p.onChange = QStringLiteral("Y");
        p.mnemonic = filled("Publish rule, \"quoted\" ", i);
        table.publish.append(p);

        SubscribeRule s;
        s.topic = filled("plant/subscribe/", i);
        s.retained = QStringLiteral("N");
        s.qos = QStringLiteral("0");
        s.dataType = QStringLiteral("Int");
        s.dimension = QStringLiteral("2");
        s.position = QString::number(i % 240);
        s.templateText = i % 2 ? QStringLiteral("@a%1.4@ @b%2.4@").arg(i % 1900).arg(i % 1900 + 4)
                               : QStringLiteral("$VALUE$");
        s.mnemonic = filled("Subscribe rule ", i);
        table.subscribe.append(s);
    }
    return table;
}

void BM_ExportRules(benchmark::State& state) {
    const TopicTable table = fullTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(rulesCsv(table, RuleList::Publish));
}
BENCHMARK(BM_ExportRules)->Unit(benchmark::kMillisecond);

void BM_ImportRules(benchmark::State& state) {
    const TopicTable table = fullTable();
    const QByteArray csv = rulesCsv(table, RuleList::Publish);
    TextTable texts;
    texts.loadDefaults();
    const TopicTable empty;
    for (auto _ : state) {
        const TopicTable imported =
            importRulesCsv(empty, RuleList::Publish, csv, false, TopicByteCounts{}, texts,
                           QStringLiteral("b.csv"));
        if (imported.publish.size() != TopicEditorRows) state.SkipWithError("rules lost");
    }
}
BENCHMARK(BM_ImportRules)->Unit(benchmark::kMillisecond);

void BM_ByteMap(benchmark::State& state) {
    const TopicTable table = fullTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildByteMap(table, TopicByteCounts{}));
}
BENCHMARK(BM_ByteMap)->Unit(benchmark::kMillisecond);

// Peak memory of `rules import` on the worst files (8 million one-letter rows, a 10 MB field
// of doubled quotes, 16 million separators, 16 million line breaks, the same within the
// 4 MiB a file may have, the largest file that is imported): each run of the command-line
// tool must stay under 64 MiB, whatever the file.
// Reported as the counter peak_MiB (the child's maximum resident set, from wait4).
// Writes `unit` count times, a megabyte at a time: the benchmark itself stays small, so that
// the child's maximum resident set (which counts what it had before its exec) is its own.
bool writeRepeated(QFile& file, const QByteArray& unit, qint64 count) {
    const qint64 perChunk = qMax<qint64>(1, (1 << 20) / unit.size());
    const QByteArray chunk = unit.repeated(perChunk);
    for (qint64 done = 0; done < count; done += perChunk) {
        const QByteArray& part = count - done >= perChunk ? chunk : unit.repeated(count - done);
        if (file.write(part) != part.size()) return false;
    }
    return true;
}

struct HostileCsv {
    const char* name;
    std::function<bool(QFile&)> write;
};

const QList<HostileCsv>& hostileCsvs() {
    static const QByteArray header = "Topic,Retained,QoS,DataType,Dimension,Position,Mnemonic\n";
    static const QList<HostileCsv> files = {
        {"8M rows",
         [](QFile& f) { return f.write(header) > 0 && writeRepeated(f, "a\n", 8'000'000 - 1); }},
        {"10 MB field",
         [](QFile& f) {
             return f.write(header + "a,N,0,Int,1,0,\"") > 0 &&
                    writeRepeated(f, "\"\"", 5'000'000) && f.write("\"\n") > 0;
         }},
        {"16M commas", [](QFile& f) { return writeRepeated(f, ",", 16'000'000); }},
        {"16M line breaks", [](QFile& f) { return writeRepeated(f, "\n", 16'000'000); }},
        {"2M rows (4 MB)",
         [](QFile& f) { return f.write(header) > 0 && writeRepeated(f, "a\n", 2'000'000 - 1); }},
        {"4M commas", [](QFile& f) { return writeRepeated(f, ",", 4'000'000); }},
        {"1024 rules of 4 KB (largest file taken)",
         [](QFile& f) {
             bool ok = f.write(header) > 0;
             for (int i = 0; ok && i < TopicEditorRows; ++i)
                 ok = f.write("t/" + QByteArray::number(i) + ",N,0,Int,1,0,\"" +
                              QByteArray(4'000, 'x') + "\"\n") > 0;
             return ok;
         }},
    };
    return files;
}

void BM_ImportPeakMemory(benchmark::State& state) {
    const HostileCsv& hostile = hostileCsvs().at(state.range(0));
    state.SetLabel(hostile.name);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rules.csv"));
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly) || !hostile.write(file)) {
        state.SkipWithError("cannot write the CSV file");
        return;
    }
    file.close();
    QFile parGen(dir.filePath(QStringLiteral("ParGen.xml")));
    if (!parGen.open(QIODevice::WriteOnly) ||
        parGen.write("<Par_Gen><NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>") < 0) {
        state.SkipWithError("cannot write ParGen.xml");
        return;
    }
    parGen.close();
    const QByteArray cli = QByteArrayLiteral(QS_CLI_PATH);
    const QByteArray dirBytes = QFile::encodeName(dir.path());
    const QByteArray csvBytes = QFile::encodeName(csv);
    long peakKiB = 0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(cli.constData(), cli.constData(), "rules", "import", dirBytes.constData(),
                    "publish", csvBytes.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024.0;
    if (peakKiB >= 64 * 1024) state.SkipWithError("peak memory of 64 MiB or more");
}
BENCHMARK(BM_ImportPeakMemory)->DenseRange(0, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
