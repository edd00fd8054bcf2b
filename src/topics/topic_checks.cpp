#include "topics/topic_checks.h"

#include "common/int_read.h"
#include "common/user_dialogs.h"
#include "common/xml_read.h"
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
};

constexpr ListTexts PublishTexts{752, 753, 754, 755, 756, 778};
constexpr ListTexts SubscribeTexts{757, 758, 759, 760, 761, 780};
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
// failure, with the position limit to append when it is the position that fails.
struct Failure {
    int textIndex;
    std::optional<qint64> limit;
};

template <class Rule>
std::optional<Failure> commonFailure(const Rule& rule, int byteCount, const ListTexts& t) {
    const QString kind = kindOf(rule.DataType);
    const int dimension = numberOf(rule.Dimension);
    if (kind.isEmpty()) return Failure{t.dataTypeMissing, {}};
    if (kind == QLatin1String("INT")) {
        if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
            return Failure{t.intDimension, {}};
    } else if (kind == QLatin1String("FLOAT")) {
        if (dimension != 4 && dimension != 8) return Failure{t.floatDimension, {}};
    } else if (dimension < 1) {
        return Failure{t.otherDimension, {}};
    }
    const int position = numberOf(rule.Position);
    if (position < 0 || position >= byteCount) return Failure{t.position, qint64(byteCount) - 1};
    if (Error_In_Topic_Template(rule.Template.trimmed())) return Failure{t.templateWrong, {}};
    return std::nullopt;
}

std::optional<Failure> publishFailure(const PublishRule& rule, const TopicByteCounts& bytes) {
    if (auto failure = commonFailure(rule, bytes.Byte_IN, PublishTexts)) return failure;
    if (kindOf(rule.OnTimer) == QLatin1String("Y")) {
        const int time = numberOf(rule.Time);
        if (time < 1 || time > 1000000000) return Failure{PublishTimeText, {}};
    }
    return std::nullopt;
}

std::optional<Failure> subscribeFailure(const SubscribeRule& rule, const TopicByteCounts& bytes) {
    return commonFailure(rule, bytes.Byte_OUT, SubscribeTexts);
}

QString message(const TextTable& texts, int row, const Failure& failure) {
    QString text = texts.text(RowText) + QString::number(row) + texts.text(failure.textIndex);
    if (failure.limit) text += QString::number(*failure.limit);
    return text;
}

template <class Rule, class Check>
std::optional<QString> firstFailureIn(const QList<Rule>& rules, const TopicByteCounts& bytes,
                                      const TextTable& texts, Check check) {
    for (qsizetype i = 0; i < rules.size() && !isBlankTopic(rules[i].Topic); ++i)
        if (const std::optional<Failure> failure = check(rules[i], bytes))
            return message(texts, static_cast<int>(i + 1), *failure);
    return std::nullopt;
}

int byteCount(const QDomNode& root, const QString& element) {
    return decimalOr(childTextOr(root, element, QString()), 244);
}

} // namespace

TopicByteCounts ReadTopicByteCounts(const QString& parGenPath) {
    TopicByteCounts counts;
    if (!QFileInfo::exists(parGenPath)) return counts;
    const QDomDocument doc = parseXmlFile(parGenPath);
    const QDomNode root = rootNode(doc);
    counts.Byte_IN = byteCount(root, QStringLiteral("PROFINET_NB_IN"));
    counts.Byte_OUT = byteCount(root, QStringLiteral("PROFINET_NB_OUT"));
    return counts;
}

bool Error_In_Topic_Template(const QString& text) {
    return text.count(u'$') % 2 != 0;
}

std::optional<QString> topicCheckFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                         const TextTable& texts) {
    if (auto failure = firstFailureIn(table.publish, bytes, texts, publishFailure)) return failure;
    return firstFailureIn(table.subscribe, bytes, texts, subscribeFailure);
}

bool checkTopicTable(const TopicTable& table, const TopicByteCounts& bytes, const TextTable& texts,
                     UserDialogs& dialogs) {
    const std::optional<QString> failure = topicCheckFailure(table, bytes, texts);
    if (failure) dialogs.showError(*failure);
    return !failure;
}
