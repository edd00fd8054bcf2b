// readTopicFile over any bytes: it gives a table or throws AppError, nothing else; and
// the rules it gave survive saveTopicTable and a second load (each list up to its first
// blank topic, as the writer keeps it).
#include "common/app_error.h"
#include "fuzz_support.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"

namespace {

template <class Rule> QList<Rule> upToBlankTopic(const QList<Rule>& rules) {
    qsizetype n = 0;
    while (n < rules.size() && !isBlankTopic(rules[n].topic))
        ++n;
    return rules.first(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = scratchPath(QStringLiteral("MQTT_Set_Topic.xml"));
    static const QString again = scratchPath(QStringLiteral("MQTT_Set_Topic-again.xml"));

    writeInputFile(path, inputBytes(data, size));
    TopicTable table;
    try {
        table = readTopicFile(path).table;
    } catch (const AppError& e) {
        if (e.message().isEmpty()) fuzzFailure("an AppError without a message");
        return 0;
    }
    try {
        saveTopicTable(table, again);
    } catch (const AppError&) {
        return 0; // a value XML cannot hold is refused with a message: fine
    }
    TopicTable kept = table;
    kept.publish = upToBlankTopic(table.publish);
    kept.subscribe = upToBlankTopic(table.subscribe);
    if (readTopicFile(again).table != kept)
        fuzzFailure("the topic table changed on its way through SaveTopicTable");
    return 0;
}
