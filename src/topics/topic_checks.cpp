#include "topics/topic_checks.h"

#include "common/int_read.h"
#include "common/user_dialogs.h"
#include "common/xml_read.h"
#include "params/param_names.h"
#include "texts/text_table.h"

#include <QFileInfo>

namespace {

// The texts of one list's checks, by text index.
struct ListTexts {
    int dataTypeMissing;
    int intDimension;
    int floatDimension;
    int otherDimension;
    int position; // followed by the largest allowed position
    int templateWrong;
    int topicMissing;
};

constexpr ListTexts PublishTexts{752, 753, 754, 755, 756, 778, 5020};
constexpr ListTexts SubscribeTexts{757, 758, 759, 760, 761, 780, 5021};
constexpr int RowText = 751;
constexpr int PublishTimeText = 789;

// "kind": the text without surrounding blanks, in upper case.
QString kindOf(const QString& text) {
    return text.trimmed().toUpper();
}
// "number": a decimal integer; any other text, the empty one included, counts as -1.
int numberOf(const QString& text) {
    return decimalOr(text, -1);
}

// The checks every rule goes through, publish or subscribe; the text index of the first
// failure, the field that fails, and the position limit to append when it is the position.
template <class Rule> struct Failure {
    int textIndex;
    QString Rule::*field;
    std::optional<qint64> limit = {};
};

template <class Rule>
std::optional<Failure<Rule>> commonFailure(const Rule& rule, int byteCount, const ListTexts& t) {
    using F = Failure<Rule>;
    if (isBlankTopic(rule.Topic)) return F{t.topicMissing, &Rule::Topic};
    const QString kind = kindOf(rule.DataType);
    const int dimension = numberOf(rule.Dimension);
    if (kind.isEmpty()) return F{t.dataTypeMissing, &Rule::DataType};
    if (kind == QLatin1String("INT")) {
        if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
            return F{t.intDimension, &Rule::Dimension};
    } else if (kind == QLatin1String("FLOAT")) {
        if (dimension != 4 && dimension != 8) return F{t.floatDimension, &Rule::Dimension};
    } else if (dimension < 1) {
        return F{t.otherDimension, &Rule::Dimension};
    }
    const int position = numberOf(rule.Position);
    if (position < 0 || position >= byteCount)
        return F{t.position, &Rule::Position, qint64(byteCount) - 1};
    if (Error_In_Topic_Template(rule.Template.trimmed()))
        return F{t.templateWrong, &Rule::Template};
    return std::nullopt;
}

std::optional<Failure<PublishRule>> publishFailure(const PublishRule& rule,
                                                   const TopicByteCounts& bytes) {
    if (auto failure = commonFailure(rule, bytes.Byte_IN, PublishTexts)) return failure;
    if (kindOf(rule.OnTimer) == QLatin1String("Y")) {
        const int time = numberOf(rule.Time);
        if (time < 1 || time > 1000000000)
            return Failure<PublishRule>{PublishTimeText, &PublishRule::Time};
    }
    return std::nullopt;
}

std::optional<Failure<SubscribeRule>> subscribeFailure(const SubscribeRule& rule,
                                                       const TopicByteCounts& bytes) {
    return commonFailure(rule, bytes.Byte_OUT, SubscribeTexts);
}

template <class Rule>
const RuleField<Rule>* fieldOf(QString Rule::*member, const QList<RuleField<Rule>>& fields) {
    for (const RuleField<Rule>& f : fields)
        if (f.member == member) return &f;
    return nullptr;
}

template <class Rule, class Check>
std::optional<TopicFailure>
firstFailureIn(TopicList list, const QList<Rule>& rules, const QList<int>& rowNumbers,
               const QList<RuleField<Rule>>& fields, const TopicByteCounts& bytes,
               const TextTable& texts, Check check) {
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const std::optional<Failure<Rule>> failure = check(rules[i], bytes);
        if (!failure) continue;
        const int row = i < rowNumbers.size() ? rowNumbers[i] : int(i + 1);
        QString text = texts.text(RowText) + QString::number(row) + texts.text(failure->textIndex);
        if (failure->limit) text += QString::number(*failure->limit);
        const RuleField<Rule>* field = fieldOf(failure->field, fields);
        return TopicFailure{list, row, field ? field->column : 1,
                            field ? QString::fromLatin1(field->attribute) : QString(), text};
    }
    return std::nullopt;
}

} // namespace

TopicByteCounts ReadTopicByteCounts(const QString& parGenPath) {
    if (!QFileInfo::exists(parGenPath)) return {};
    const QDomDocument doc = parseXmlFile(parGenPath);
    const QDomNode root = rootNode(doc);
    return topicByteCountsOf(
        childTextOr(root, QString::fromLatin1(ParamName::PROFINET_NB_IN), QString()),
        childTextOr(root, QString::fromLatin1(ParamName::PROFINET_NB_OUT), QString()));
}

TopicByteCounts topicByteCountsOf(const QString& byteIn, const QString& byteOut) {
    return {decimalOr(byteIn, 244), decimalOr(byteOut, 244)};
}

bool Error_In_Topic_Template(const QString& text) {
    return text.count(u'$') % 2 != 0;
}

std::optional<TopicFailure> firstTopicFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                              const TextTable& texts, const TopicRowNumbers& rows) {
    if (auto failure = firstFailureIn(TopicList::Publish, table.publish, rows.publish,
                                      publishRuleFields(), bytes, texts, publishFailure))
        return failure;
    return firstFailureIn(TopicList::Subscribe, table.subscribe, rows.subscribe,
                          subscribeRuleFields(), bytes, texts, subscribeFailure);
}

std::optional<QString> topicCheckFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                         const TextTable& texts) {
    if (const auto failure = firstTopicFailure(table, bytes, texts)) return failure->message;
    return std::nullopt;
}

bool checkTopicTable(const TopicTable& table, const TopicByteCounts& bytes, const TextTable& texts,
                     UserDialogs& dialogs) {
    const std::optional<QString> failure = topicCheckFailure(table, bytes, texts);
    if (failure) dialogs.showError(*failure);
    return !failure;
}
