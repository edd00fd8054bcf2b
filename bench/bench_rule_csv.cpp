// CSV export and import of a full rule table (1024 rules with 60-character topics,
// templates over two lines and mnemonics), and the byte map of a full configuration
// (1024 publish and 1024 subscribe rules, half of the latter with bit fields). Target:
// each under 50 ms.

#include "texts/text_table.h"
#include "topics/byte_map.h"
#include "topics/rule_csv.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
