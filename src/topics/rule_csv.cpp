/*
 * Turns one rule list of a topic table into CSV bytes, and reads such bytes back into a new table.
 * Export writes a header of the fields' attribute names, then one record per non-empty rule in
 * that same field order. Import starts with CsvRules, which reads the file within limits, maps
 * header names to column indexes and checks each record. It keeps every record beside its rule so
 * that later faults can name a CSV line and column. importedList then joins the rules to the
 * current list or puts them in its place, and importList runs the topic checks on the whole
 * resulting table; the table passed in is copied and left as it was.
 */
#include "topics/rule_csv.h"

#include "common/app_error.h"
#include "common/text_arguments.h"
#include "common/text_index.h"
#include "texts/text_table.h"
#include "topics/csv_table.h"
#include "topics/topic_columns.h"

#include <QHash>

namespace {

// Empty rules are skipped wherever they stand, as everywhere.
template <class Rule> QList<Rule> withoutEmptyRules(const QList<Rule>& rules) {
    QList<Rule> kept;
    for (const Rule& rule : rules)
        if (!isEmptyRule(rule)) kept.append(rule);
    return kept;
}

template <class Rule>
QByteArray csvOf(const QList<Rule>& rules, const QList<RuleField<Rule>>& fields) {
    // Header and records are both built by walking fields in one order, so field k of every record
    // sits under header name k.
    QList<QStringList> records;
    QStringList header;
    for (const RuleField<Rule>& field : fields)
        header.append(QString::fromLatin1(field.attribute));
    records.append(header);
    for (const Rule& rule : withoutEmptyRules(rules)) {
        QStringList record;
        for (const RuleField<Rule>& field : fields)
            record.append(rule.*field.member);
        records.append(record);
    }
    return writeCsv(records);
}

QString attributeList(const QStringList& names) {
    return names.join(QStringLiteral(", "));
}

constexpr int MaxCsvFields = 256; // far more than the columns a spreadsheet adds

// The rules of a CSV file with where each field stood, to point at it in messages.
template <class Rule> class CsvRules {
public:
    CsvRules(const QByteArray& bytes, const QList<RuleField<Rule>>& fields, TopicList list,
             const TextTable& texts, const QString& name)
        : name_(name), list_(list), texts_(texts) {
        // The header and the most rules a list holds: the reader stops at the first record
        // past them, whatever the file holds after it.
        const CsvLimits limits{1 + TopicEditorRows, MaxCsvFields, MaxTopicFieldChars};
        const CsvTable csv = readCsv(bytes, name, limits);
        // Any stop other than AtEnd means the records were cut short, so the file is refused
        // rather than imported in part.
        switch (csv.stop) {
        case CsvTable::Stop::AtEnd:
            break;
        case CsvTable::Stop::TooManyRecords:
            throw AppError::inXml(name, csv.stopLine, csv.stopColumn, TextTooManyRules,
                                  {QString::number(TopicEditorRows)});
        case CsvTable::Stop::FieldTooLong:
            throw AppError::inXml(name, csv.stopLine, csv.stopColumn, TextFieldTooLong,
                                  {QString::number(MaxTopicFieldChars)});
        case CsvTable::Stop::TooManyFields:
            throw AppError::inXml(name, csv.stopLine, csv.stopColumn, TextTooManyFields,
                                  {QString::number(MaxCsvFields)});
        }
        // No records at all means not even a header line.
        if (csv.records.isEmpty()) throw AppError::inFile(name, TextCsvEmpty);
        readHeader(csv.records.first(), fields);
        // Record 0 is the header, so records[r] becomes rule r - 1; readRule appends to records_
        // and rules_ together, which keeps records_[i] and rules_[i] in step for failAt.
        for (qsizetype r = 1; r < csv.records.size(); ++r)
            readRule(csv.records[r], fields);
        // A header alone would replace the list by nothing.
        if (rules_.isEmpty()) throw AppError::inFile(name, TextNoRules);
    }

    const QList<Rule>& rules() const { return rules_; }
    const TextTable& texts() const { return texts_; }

    // "<file>, line L, column C: "<attribute>": <what>" for a field of rule i.
    [[noreturn]] void failAt(qsizetype rule, const QString& attribute, const QString& what) const {
        // Index rule is into rules_ and records_ alike. A column of -1 (the file has no column of
        // that attribute), or a record shorter than that column, leaves no field to point at, so
        // the message names the line only. Otherwise the column is reported 1-based: an attribute
        // in header column c = 2 is reported as column 3, on that field's own line.
        const CsvRecord& record = records_[rule];
        const qsizetype column = columnOf_.value(attribute, -1);
        if (column < 0 || column >= record.fieldLines.size())
            throw AppError::inFile(name_, TextCsvLineNoColumn,
                                   {QString::number(record.line()), attribute, what});
        throw AppError::inXml(name_, record.fieldLines[column], int(column + 1), TextCsvColumnFault,
                              {attribute, what});
    }

private:
    void readHeader(const CsvRecord& header, const QList<RuleField<Rule>>& fields) {
        QStringList known;
        for (const RuleField<Rule>& field : fields)
            known.append(QString::fromLatin1(field.attribute));
        header_ = header;
        for (qsizetype c = 0; c < header.fields.size(); ++c) {
            // Names are trimmed, so " Topic " matches Topic; a name not in fields is refused with
            // the full list of known names, and a name seen twice is refused at its second place.
            const QString name = header.fields[c].trimmed();
            if (name.isEmpty()) continue; // checked per record: an unnamed column must be empty
            if (!known.contains(name))
                throw AppError::inXml(name_, header.fieldLines[c], int(c + 1), TextCsvUnknownColumn,
                                      {name, attributeList(known)});
            if (columnOf_.contains(name))
                throw AppError::inXml(name_, header.fieldLines[c], int(c + 1),
                                      SeriesText::ColumnTwice, {name});
            columnOf_.insert(name, c);
        }
    }

    void readRule(const CsvRecord& record, const QList<RuleField<Rule>>& fields) {
        for (qsizetype c = 0; c < record.fields.size(); ++c) {
            // A field past the last header column, or a value under an unnamed column, has nowhere
            // to go, so either is refused at that field.
            if (c >= header_.fields.size())
                throw AppError::inXml(name_, record.fieldLines[c], int(c + 1),
                                      SeriesText::MoreFieldsThanColumns);
            if (header_.fields[c].trimmed().isEmpty() && !record.fields[c].isEmpty())
                throw AppError::inXml(name_, record.fieldLines[c], int(c + 1),
                                      SeriesText::UnnamedColumnValue);
        }
        Rule rule;
        for (const RuleField<Rule>& field : fields) {
            // A column the header lacks, or a record that stops before it, leaves the member as a
            // default-constructed Rule holds it.
            const qsizetype c = columnOf_.value(QString::fromLatin1(field.attribute), -1);
            if (c >= 0 && c < record.fields.size())
                rule.*field.member = checkedValue(record, c, field.column);
        }
        // The record goes in before the blank-topic check, because failAt looks up records_ at the
        // index of the rule just added.
        records_.append(record);
        rules_.append(rule);
        // A blank topic ends a list: the rules after it would be lost.
        if (isBlankTopic(rule.topic))
            failAt(rules_.size() - 1, QStringLiteral("Topic"),
                   QStringLiteral("the topic is empty; a rule needs a topic"));
    }

    // A value of a drop-down or check-box column must be one the editor offers (an empty one
    // is left to the topic checks); it is taken in the editor's spelling.
    QString checkedValue(const CsvRecord& record, qsizetype c, int column) const {
        const QString& value = record.fields[c];
        // Empty values and columns without a pick list pass unchanged; only a non-empty value in a
        // pick-list column can be refused here.
        if (value.isEmpty()) return value;
        const QStringList items = pickListOf(list_, column);
        if (items.isEmpty()) return value;
        if (const std::optional<QString> item = pickListValue(value, items)) return *item;
        throw AppError::inXml(name_, record.fieldLines[c], int(c + 1), TextCsvColumnFault,
                              {header_.fields[c].trimmed(),
                               texts_.text(TextNotInPickList).arg(value, quotedPickList(items))});
    }

    QString name_;
    TopicList list_;
    const TextTable& texts_;
    CsvRecord header_;
    QHash<QString, qsizetype> columnOf_;
    QList<CsvRecord> records_;
    QList<Rule> rules_;
};

template <class Rule>
QList<Rule> importedList(const QList<Rule>& current, const CsvRules<Rule>& csv, bool append,
                         const QString& name) {
    // With append, the current list's non-empty rules come first and kept counts them; without it,
    // kept is 0.
    QList<Rule> rules = append ? withoutEmptyRules(current) : QList<Rule>();
    const qsizetype kept = rules.size();
    rules.append(csv.rules());
    if (rules.size() > TopicEditorRows) {
        const QStringList counts{QString::number(rules.size()), QString::number(TopicEditorRows)};
        // If the kept rules alone fill the list, no imported rule can be blamed, so the error
        // names only the file. Otherwise the blame goes to the first imported rule past the limit:
        // with a limit of 10 and 7 kept rules, imported rule 3 (the fourth) would be the eleventh.
        if (kept >= TopicEditorRows) throw AppError::inFile(name, TextCsvListTooLong, counts);
        csv.failAt(TopicEditorRows - kept, QStringLiteral("Topic"),
                   withArguments(csv.texts().text(TextCsvListTooLong), counts));
    }
    return rules;
}

template <class Rule>
TopicTable importList(const TopicTable& current, QList<Rule> TopicTable::*list,
                      const QList<RuleField<Rule>>& fields, bool publish, const QByteArray& bytes,
                      bool append, const TopicByteCounts& counts, const TextTable& texts,
                      const QString& name) {
    const CsvRules<Rule> csv(bytes, fields, publish ? TopicList::Publish : TopicList::Subscribe,
                             texts, name);
    TopicTable result = current;
    result.*list = importedList(current.*list, csv, append, name);
    // firstImported is the index of the first imported rule in the joined list: kept when
    // appending, 0 when replacing.
    const qsizetype firstImported = (result.*list).size() - csv.rules().size();
    // The checks run on the whole table, the other list included, because a fault may only show
    // once both lists are seen together.
    if (const auto failure = firstTopicFailure(result, counts, texts)) {
        // Without row numbers, rule i of a list is row i + 1.
        const int rule = failure->row - 1;
        // Only a failure in the imported list, at or after its first imported rule, can be traced
        // to a CSV field. Example: after appending to 5 kept rules, a failure in row 8 is rule 7,
        // which is imported rule 2 and so records_[2]. Any other failure is reported against the
        // file as a whole.
        if ((failure->list == TopicList::Publish) == publish && rule >= firstImported)
            csv.failAt(rule - firstImported, failure->attribute, failure->message);
        throw AppError::inFile(name, TextNothingImported, {failure->message});
    }
    return result;
}

} // namespace

QByteArray rulesCsv(const TopicTable& table, RuleList list) {
    // Export and import use the same field list for each list, so an exported file reads back with
    // every column known.
    return list == RuleList::Publish ? csvOf(table.publish, publishRuleFields())
                                     : csvOf(table.subscribe, subscribeRuleFields());
}

TopicTable importRulesCsv(const TopicTable& current, RuleList list, const QByteArray& csv,
                          bool append, const TopicByteCounts& bytes, const TextTable& texts,
                          const QString& name) {
    // The bool selects the pick lists CsvRules checks against: Publish for true, Subscribe for
    // false.
    if (list == RuleList::Publish)
        return importList(current, &TopicTable::publish, publishRuleFields(), true, csv, append,
                          bytes, texts, name);
    return importList(current, &TopicTable::subscribe, subscribeRuleFields(), false, csv, append,
                      bytes, texts, name);
}
