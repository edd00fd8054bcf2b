// The byte map at its worst: 1024 subscribe rules writing the same 8 bytes (every rule
// meets every other on every byte), and the full configuration of the topic editor
// (1024 publish and 1024 subscribe rules spread over the areas). Target: the worst case
// under 50 ms.

#include "topics/byte_map.h"

#include <benchmark/benchmark.h>

namespace {

TopicTable sameBytes() {
    TopicTable table;
    for (int i = 0; i < 1024; ++i) {
        SubscribeRule rule;
        rule.topic = QStringLiteral("plant/%1").arg(i);
        rule.dataType = QStringLiteral("String");
        rule.position = QStringLiteral("0");
        rule.dimension = QStringLiteral("8");
        table.subscribe.append(rule);
    }
    return table;
}

TopicTable spread() {
    TopicTable table;
    for (int i = 0; i < 1024; ++i) {
        PublishRule p;
        p.topic = QStringLiteral("plant/in/%1").arg(i);
        p.position = QString::number(i % 240);
        p.dimension = QStringLiteral("2");
        table.publish.append(p);
        SubscribeRule s;
        s.topic = QStringLiteral("plant/out/%1").arg(i);
        s.position = QString::number(i % 240);
        s.dimension = QStringLiteral("4");
        s.templateText = i % 2 ? QStringLiteral("{\"set\": $VALUE$}") : QStringLiteral("@a0.4@");
        table.subscribe.append(s);
    }
    return table;
}

void BM_ByteMapSameBytes(benchmark::State& state) {
    const TopicTable table = sameBytes();
    for (auto _ : state) {
        const ByteMap map = buildByteMap(table, TopicByteCounts{244, 244});
        benchmark::DoNotOptimize(map.findings.size());
    }
}
BENCHMARK(BM_ByteMapSameBytes)->Unit(benchmark::kMillisecond);

void BM_ByteMapFullTables(benchmark::State& state) {
    const TopicTable table = spread();
    for (auto _ : state) {
        const ByteMap map = buildByteMap(table, TopicByteCounts{244, 244});
        benchmark::DoNotOptimize(map.findings.size());
    }
}
BENCHMARK(BM_ByteMapFullTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
