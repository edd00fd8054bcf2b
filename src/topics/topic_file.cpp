/*
 * Reads a topic file into a TopicFile. parseTopicFile constructs a TopicFileReader whose row
 * callback hands MQTT_Publish rows to one RuleReader and all other rows to the other; each
 * RuleReader turns non-empty rows into rules and records their row numbers. After the walk, it
 * checks that both lists exist and rethrows any error a list's rows stored, then moves rules and
 * row numbers into the result. readTopicFile returns an empty, not-present result when no file
 * exists.
 */
#include "topics/topic_file.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "topics/topic_columns.h"
#include "topics/topic_file_reader.h"

namespace {

const QString& PublishList = TopicFileReader::PublishList;
const QString& SubscribeList = TopicFileReader::SubscribeList;

// Names what begins the document, where a list was looked for in vain.
void requireList(const TopicFileReader& file, const QString& list, const QString& path) {
    if (file.hasList(list)) return;
    switch (file.firstNode()) {
    case TopicFileReader::FirstNode::Element:
        throw AppError::inFile(path, TextRootHoldsNoList, {file.firstNodeName(), list});
    case TopicFileReader::FirstNode::Comment:
        throw AppError::inFile(path, TextCommentHoldsNoList, {list});
    case TopicFileReader::FirstNode::Other:
        break;
    }
    throw AppError::inFile(path, TextFirstNodeHoldsNoList, {file.firstNodeName(), list});
}

// Turns rows into rules: an empty row is skipped, a missing attribute takes its load default.
template <class Rule> class RuleReader {
public:
    // fields_ and path_ are held by reference, so the field list and path passed in must outlive
    // the reader.
    RuleReader(const QList<RuleField<Rule>>& fields, TopicList list, const QString& path)
        : fields_(fields), path_(path) {
        for (const RuleField<Rule>& field : fields) {
            attributes_.append(QString::fromLatin1(field.attribute));
            checkBox_.append(isCheckBoxColumn(list, field.column));
        }
        // Both are indexed by field position, like attributes_ and checkBox_.
        shortTexts_.resize(fields.size());
        values_.resize(fields.size());
    }

    void read(const QString& list, const TopicFileRow& row) {
        bool empty = true;
        for (qsizetype i = 0; i < fields_.size(); ++i) {
            values_[i] = row.attribute(attributes_[i]);
            // Check boxes do not make a row non-empty: a row holding only Retained="Y" is skipped,
            // as is one with Topic="  ".
            if (!checkBox_[i] && values_[i] && !values_[i]->trimmed().isEmpty()) empty = false;
        }
        if (empty) return;
        Rule rule;
        for (qsizetype i = 0; i < fields_.size(); ++i) {
            const RuleField<Rule>& field = fields_[i];
            // Only an absent attribute falls back to the load default; a present but blank one is
            // kept as written.
            if (!values_[i] && !field.loadDefault)
                throw AppError::inFile(path_, TextRowMissingAttribute,
                                       {QString::number(row.number()), list, attributes_[i]});
            rule.*field.member =
                values_[i] ? text(i, *values_[i]) : QString::fromLatin1(field.loadDefault);
        }
        rules.append(std::move(rule));
        rows.append(row.number());
    }

    QList<Rule> rules;
    QList<int> rows;

private:
    // Most fields take a few short values ("Y", "N", "0", "Int") again and again: those rules
    // share one copy of each.
    QString text(qsizetype field, QStringView value) {
        constexpr qsizetype ShortText = 4;
        constexpr qsizetype KeptPerField = 8;
        // Values of up to four characters are shared: "Int" is kept once per field, while "Float"
        // (5) is copied for every rule.
        if (value.size() > ShortText) return value.toString();
        QList<QString>& kept = shortTexts_[field];
        for (const QString& known : kept)
            if (known == value) return known;
        // Once a field has eight distinct short values, further new ones are copied each time
        // rather than kept.
        if (kept.size() == KeptPerField) return value.toString();
        kept.append(value.toString());
        return kept.last();
    }

    const QList<RuleField<Rule>>& fields_;
    const QString& path_;
    QList<QString> attributes_;
    QList<bool> checkBox_;
    QList<QList<QString>> shortTexts_;
    QList<std::optional<QStringView>> values_;
};

} // namespace

TopicFile parseTopicFile(QByteArray bytes, const QString& path) {
    RuleReader<PublishRule> publish(publishRuleFields(), TopicList::Publish, path);
    RuleReader<SubscribeRule> subscribe(subscribeRuleFields(), TopicList::Subscribe, path);
    // Rows are handed to the readers while the reader is being constructed, so both RuleReaders
    // must exist first.
    const TopicFileReader file(std::move(bytes), path,
                               [&](const QString& list, const TopicFileRow& row) {
                                   if (list == PublishList)
                                       publish.read(list, row);
                                   else
                                       subscribe.read(list, row);
                               });
    // List presence is checked before row errors, so a missing list is reported even when the
    // other list has a bad row; publish errors are raised before subscribe ones.
    requireList(file, PublishList, path);
    requireList(file, SubscribeList, path);
    file.throwRowError(PublishList);
    file.throwRowError(SubscribeList);
    TopicFile result;
    result.present = true;
    result.table.publish = std::move(publish.rules);
    result.table.subscribe = std::move(subscribe.rules);
    // Only exactly "Y" turns the option on; "y" or "" leave it off.
    result.table.allowLineBreaks = file.allowCrLfText() == QStringLiteral("Y");
    result.rows.publish = std::move(publish.rows);
    result.rows.subscribe = std::move(subscribe.rows);
    return result;
}

TopicFile readTopicFile(const QString& path) {
    std::optional<QByteArray> bytes = readFileIfPresent(path);
    // A missing file gives a default TopicFile with present false and both lists empty.
    if (!bytes) return {};
    return parseTopicFile(std::move(*bytes), path);
}

// Row numbers run 1..n per list, matching the rules' order in the table.
TopicRowNumbers consecutiveRows(const TopicTable& table) {
    TopicRowNumbers rows;
    for (qsizetype i = 0; i < table.publish.size(); ++i)
        rows.publish.append(int(i + 1));
    for (qsizetype i = 0; i < table.subscribe.size(); ++i)
        rows.subscribe.append(int(i + 1));
    return rows;
}
