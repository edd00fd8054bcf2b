// The CSV reader and the rule import over any bytes: records or an AppError with a message;
// records written again by writeCsv read back the same; imported rules exported and
// imported again are the same rules.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "texts/text_table.h"
#include "topics/csv_table.h"
#include "topics/rule_csv.h"

namespace {

// Collects only each record's fields for the round trip, since the rewritten text would place its
// fields on other lines; it first aborts on any record whose fields and fieldLines counts differ.
QList<QStringList> fieldsOf(const CsvTable& table) {
    QList<QStringList> records;
    for (const CsvRecord& record : table.records) {
        if (record.fields.size() != record.fieldLines.size())
            fuzzFailure("a record whose fields and lines differ in number");
        records.append(record.fields);
    }
    return records;
}

void readAndRewrite(const QByteArray& bytes) {
    CsvTable table;
    try {
        table = readCsv(bytes, QStringLiteral("in.csv"));
    } catch (const AppError& e) {
        if (e.message().isEmpty()) fuzzFailure("an AppError without a message");
        return;
    }
    const QList<QStringList> records = fieldsOf(table);
    // This second read has no try: an AppError thrown for bytes that writeCsv itself produced
    // escapes the fuzz entry point and ends the process as a crash.
    const QList<QStringList> again = fieldsOf(readCsv(writeCsv(records), QStringLiteral("again")));
    if (again != records) fuzzFailure("records changed on their way through writeCsv");
}

void importAndExport(const QByteArray& bytes, RuleList list) {
    // Built once per process by the immediately called lambda, then shared by every input and both
    // rule lists.
    static const TextTable texts = [] {
        TextTable t;
        t.loadDefaults();
        return t;
    }();
    TopicTable imported;
    try {
        imported = importRulesCsv(TopicTable(), list, bytes, false, TopicByteCounts(), texts,
                                  QStringLiteral("in.csv"));
    } catch (const AppError& e) {
        if (e.message().isEmpty()) fuzzFailure("an AppError without a message");
        return;
    }
    // The first import's export is imported again without a try, so exported bytes that fail to
    // import end the process as a crash.
    const TopicTable again = importRulesCsv(TopicTable(), list, rulesCsv(imported, list), false,
                                            TopicByteCounts(), texts, QStringLiteral("again"));
    if (again != imported) fuzzFailure("rules changed on their way through an export");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = inputBytes(data, size);
    readAndRewrite(bytes);
    // The same bytes are tried once as a publish list and once as a subscribe list.
    importAndExport(bytes, RuleList::Publish);
    importAndExport(bytes, RuleList::Subscribe);
    return 0;
}
