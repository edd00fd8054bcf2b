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
        p.Topic = filled("plant/publish/", i);
        p.Retained = QStringLiteral("Y");
        p.QoS = QStringLiteral("1");
        p.DataType = QStringLiteral("Int");
        p.Dimension = QStringLiteral("4");
        p.Position = QString::number(i % 240);
        p.FormatHex = QStringLiteral("N");
        p.Template = QStringLiteral("{\"value\": $VALUE$,\r\n \"unit\": \"°C\"}");
        p.OnChange = QStringLiteral("Y");
        p.Mnemonic = filled("Publish rule, \"quoted\" ", i);
        table.publish.append(p);

        SubscribeRule s;
        s.Topic = filled("plant/subscribe/", i);
        s.Retained = QStringLiteral("N");
        s.QoS = QStringLiteral("0");
        s.DataType = QStringLiteral("Int");
        s.Dimension = QStringLiteral("2");
        s.Position = QString::number(i % 240);
        s.Template = i % 2 ? QStringLiteral("@a%1.4@ @b%2.4@").arg(i % 1900).arg(i % 1900 + 4)
                           : QStringLiteral("$VALUE$");
        s.Mnemonic = filled("Subscribe rule ", i);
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
void BM_ImportPeakMemory(benchmark::State& state) {
    static const QList<std::pair<const char*, QByteArray>> files = [] {
        const QByteArray header = "Topic,Retained,QoS,DataType,Dimension,Position,Mnemonic\n";
        QByteArray rows = header;
        rows += QByteArray("a\n").repeated(8'000'000 - 1);
        QByteArray largest = header;
        for (int i = 0; i < TopicEditorRows; ++i)
            largest +=
                "t/" + QByteArray::number(i) + ",N,0,Int,1,0,\"" + QByteArray(4'000, 'x') + "\"\n";
        return QList<std::pair<const char*, QByteArray>>{
            {"8M rows", rows},
            {"10 MB field",
             header + "a,N,0,Int,1,0,\"" + QByteArray("\"\"").repeated(5'000'000) + "\"\n"},
            {"16M commas", QByteArray(16'000'000, ',')},
            {"16M line breaks", QByteArray(16'000'000, '\n')},
            {"2M rows (4 MB)", header + QByteArray("a\n").repeated(2'000'000 - 1)},
            {"4M commas", QByteArray(4'000'000, ',')},
            {"1024 rules of 4 KB (largest file taken)", largest},
        };
    }();
    const auto& [name, bytes] = files.at(state.range(0));
    state.SetLabel(name);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rules.csv"));
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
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
