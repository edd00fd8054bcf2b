/*
 * Compares two configurations value by value: the ParGen.xml parameters by their position in the
 * parameter list, then the line-break option, then the publish and subscribe rules row by row. The
 * result is rendered as text lines. compareConfigurations reads both folders, one of them on a
 * second thread, and hands the contents to compareContents. diffLines turns each entry of the
 * resulting lists into one line, escaping values with quoted.
 */
#include "compare/configuration_diff.h"

#include "configuration/configuration_snapshot.h"
#include "params/secret_params.h"
#include "topics/rule_values.h"
#include "topics/topic_table.h"
#include "workspace/workspace.h"

#include <future>

namespace {

const QString OptionName = QStringLiteral("Option_Allow_CR_LF");

// Rows present on both sides are compared field by field, in the order of fields, as
// sameFieldValue judges that member. Rows past the shorter list are reported whole, by their
// topic: with 3 rules on the left and 5 on the right, rows 4 and 5 come out as Added.
template <class Rule>
void compareRules(const QString& table, const QList<Rule>& left, const QList<Rule>& right,
                  const QList<RuleField<Rule>>& fields, QList<RuleDifference>& out) {
    using Change = RuleDifference::Change;
    const qsizetype common = qMin(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i)
        for (const RuleField<Rule>& field : fields) {
            const QString& a = left.at(i).*field.member;
            const QString& b = right.at(i).*field.member;
            if (!sameFieldValue(field.member, a, b))
                out.append({Change::Changed, table, int(i) + 1,
                            QString::fromLatin1(field.attribute), a, b});
        }
    for (qsizetype i = common; i < left.size(); ++i)
        out.append(
            {Change::Removed, table, int(i) + 1, QStringLiteral("Topic"), left.at(i).topic, {}});
    for (qsizetype i = common; i < right.size(); ++i)
        out.append(
            {Change::Added, table, int(i) + 1, QStringLiteral("Topic"), {}, right.at(i).topic});
}

struct LoadedConfiguration {
    CommParams params;
    TopicTable topics;
};

// Keeps only what the comparison uses, the parameters and the topic table, out of the whole
// snapshot; an AppError from readConfiguration passes through.
LoadedConfiguration load(const QString& dir) {
    const ConfigurationSnapshot configuration = readConfiguration(dir);
    return {configuration.parGen.params, configuration.topics.table};
}

// Backslashes are escaped first, so the backslashes added for quotes and line breaks are not
// doubled again: a"b followed by a line feed becomes "a\"b\n".
QString quoted(const QString& value) {
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

ConfigurationDiff compareConfigurations(const QString& leftDir, const QString& rightDir) {
    // Parsing dominates; the two configurations are read side by side.
    std::future<LoadedConfiguration> loadingRight = std::async(std::launch::async, load, rightDir);
    const LoadedConfiguration leftLoaded = load(leftDir);
    const LoadedConfiguration rightLoaded = loadingRight.get();
    return compareContents(leftLoaded.params, leftLoaded.topics, rightLoaded.params,
                           rightLoaded.topics);
}

ConfigurationDiff compareContents(const CommParams& left, const TopicTable& leftTopics,
                                  const CommParams& right, const TopicTable& rightTopics) {
    ConfigurationDiff diff;

    for (int i = 0; i < CommParams::count(); ++i) {
        const QString a = left.textAt(i);
        const QString b = right.textAt(i);
        if (a == b) continue;
        const QString& name = commParamDefs().at(i).name;
        // A secret differs only as a fact: its values are left empty and flagged, so diffLines
        // prints "(differs)".
        if (isSecretParam(name))
            diff.params.append({name, {}, {}, true});
        else
            diff.params.append({name, a, b, false});
    }
    // The option lives in the topic file, yet it is reported with the parameters, under its
    // element name, as Y or N.
    if (leftTopics.allowLineBreaks != rightTopics.allowLineBreaks)
        diff.params.append({OptionName, leftTopics.allowLineBreaks ? "Y" : "N",
                            rightTopics.allowLineBreaks ? "Y" : "N", false});
    compareRules(QStringLiteral("MQTT_Publish"), leftTopics.publish, rightTopics.publish,
                 publishRuleFields(), diff.rules);
    compareRules(QStringLiteral("MQTT_Subscribe"), leftTopics.subscribe, rightTopics.subscribe,
                 subscribeRuleFields(), diff.rules);
    return diff;
}

QStringList diffLines(const ConfigurationDiff& diff) {
    QStringList lines;
    for (const ParamDifference& p : diff.params)
        lines.append(
            p.secret ? QStringLiteral("%1: (differs)").arg(p.name)
                     : QStringLiteral("%1: %2 -> %3").arg(p.name, quoted(p.left), quoted(p.right)));
    for (const RuleDifference& r : diff.rules) {
        const QString where = QStringLiteral("%1 row %2").arg(r.table).arg(r.row);
        switch (r.change) {
        case RuleDifference::Change::Added:
            lines.append(QStringLiteral("%1: added %2").arg(where, quoted(r.right)));
            break;
        case RuleDifference::Change::Removed:
            lines.append(QStringLiteral("%1: removed %2").arg(where, quoted(r.left)));
            break;
        case RuleDifference::Change::Changed:
            lines.append(QStringLiteral("%1 %2: %3 -> %4")
                             .arg(where, r.field, quoted(r.left), quoted(r.right)));
            break;
        }
    }
    return lines;
}
