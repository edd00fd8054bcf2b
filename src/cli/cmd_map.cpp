/*
 * Prints the byte map of a configuration: which publish rules use each converter input byte, which
 * subscribe rules use each output byte, and the findings about them (overlaps, bytes outside the
 * area, unplaced rules, unused bytes). runMap reads the configuration under its lock, and
 * buildByteMap lays the rules onto areas sized from the parameters. RuleNames turns rule indexes
 * into the row number and mnemonic the editor shows. The output is a table per area followed by
 * the findings, or one JSON document. The exit is a failure exactly when the map reports overlaps.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "configuration/configuration_snapshot.h"
#include "configuration/overlap_warning.h"
#include "params/param_names.h"
#include "topics/byte_map.h"
#include "topics/topic_checks.h"
#include "workspace/configuration_lock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// What the output needs to name a rule: its number as the editor shows it and its mnemonic.
class RuleNames {
public:
    // Mnemonics are copied in table order, so a rule's index into the table is also its index
    // here.
    explicit RuleNames(const TopicFile& file) : rows_(file.rows) {
        for (const PublishRule& rule : file.table.publish)
            publish_.append(rule.mnemonic);
        for (const SubscribeRule& rule : file.table.subscribe)
            subscribe_.append(rule.mnemonic);
    }
    QString mnemonic(ByteArea area, int rule) const {
        // value gives an empty mnemonic for an index past the list instead of failing.
        return (area == ByteArea::Input ? publish_ : subscribe_).value(rule);
    }
    // The rule's row in the file, as the checks name it.
    int row(ByteArea area, int rule) const {
        const QList<int>& rows = area == ByteArea::Input ? rows_.publish : rows_.subscribe;
        // A rule with no recorded row falls back to its index plus one, so rule 0 reads as row 1.
        return rows.value(rule, rule + 1);
    }
    QString text(ByteArea area, int rule) const {
        // For example, row 4 with mnemonic M1 gives "4 (M1)".
        return QStringLiteral("%1 (%2)").arg(row(area, rule)).arg(mnemonic(area, rule));
    }

private:
    TopicRowNumbers rows_;
    QStringList publish_;
    QStringList subscribe_;
};

QString areaName(ByteArea area) {
    return area == ByteArea::Input ? QStringLiteral("input") : QStringLiteral("output");
}
QString listName(ByteArea area) {
    return area == ByteArea::Input ? QStringLiteral("publish") : QStringLiteral("subscribe");
}
QString kindName(MapFindingKind kind) {
    switch (kind) {
    case MapFindingKind::Overlap:
        return QStringLiteral("overlap");
    case MapFindingKind::OutsideArea:
        return QStringLiteral("outside");
    case MapFindingKind::NotPlaced:
        return QStringLiteral("not placed");
    case MapFindingKind::Unused:
        return QStringLiteral("unused");
    }
    // This is reached only for a value outside the four kinds, and it gives an empty name.
    return {};
}

QString bytesText(const MapFinding& finding) {
    // A one-byte finding reads "output byte 7"; a longer one reads "output bytes 7 to 9".
    if (finding.firstByte == finding.lastByte)
        return QStringLiteral("%1 byte %2").arg(areaName(finding.area)).arg(finding.firstByte);
    return QStringLiteral("%1 bytes %2 to %3")
        .arg(areaName(finding.area))
        .arg(finding.firstByte)
        .arg(finding.lastByte);
}

QString findingText(const MapFinding& finding, const ByteMap& map, const RuleNames& names,
                    const TextTable& texts) {
    QStringList rules;
    for (int rule : finding.rules)
        rules.append(names.text(finding.area, rule));
    const QString ruleList = rules.join(QStringLiteral(", "));
    // This is the area size for the OutsideArea message. With 16 bytes the valid range prints as 0
    // to 15.
    const qsizetype size = map.bytes(finding.area).size();
    switch (finding.kind) {
    case MapFindingKind::Overlap: {
        // Worded as check, compile and the update warn of it.
        RuleOverlap overlap{{}, finding.firstByte, finding.lastByte};
        // The overlap warning names file rows, not indexes, so each rule goes through
        // RuleNames.row.
        for (int rule : finding.rules)
            overlap.rows.append(names.row(finding.area, rule));
        return overlapWarning(overlap, texts);
    }
    case MapFindingKind::OutsideArea:
        return QStringLiteral("error: %1 rule %2 uses %3, outside bytes 0 to %4")
            .arg(listName(finding.area), ruleList, bytesText(finding))
            .arg(size - 1);
    case MapFindingKind::NotPlaced:
        return QStringLiteral("error: %1 rule %2 has no position: its position or dimension is "
                              "not a number")
            .arg(listName(finding.area), ruleList);
    case MapFindingKind::Unused:
        return QStringLiteral("information: %1 %2 by no rule")
            .arg(bytesText(finding), finding.area == ByteArea::Input ? QStringLiteral("read")
                                                                     : QStringLiteral("written"));
    }
    return {};
}

QString userText(ByteArea area, const ByteUser& user, const RuleNames& names) {
    QString text = names.text(area, user.rule);
    // A rule that uses the whole byte (mask 0xFF) is left unqualified. Only a partial user gets
    // its bit ranges appended.
    if (user.bits != 0xFF) text += QStringLiteral(" bits %1").arg(bitRanges(user.bits));
    return text;
}

void printArea(ByteArea area, const ByteMap& map, const RuleNames& names) {
    const QList<QList<ByteUser>>& bytes = map.bytes(area);
    printOut(
        QStringLiteral("%1 bytes (%2 %3): byte, %4 rules")
            .arg(area == ByteArea::Input ? QStringLiteral("Input") : QStringLiteral("Output"),
                 QString::fromLatin1(area == ByteArea::Input ? ParamName::ConverterInputBytes
                                                             : ParamName::ConverterOutputBytes))
            .arg(bytes.size())
            .arg(listName(area)));
    for (qsizetype byte = 0; byte < bytes.size(); ++byte) {
        QStringList users;
        for (const ByteUser& user : bytes[byte])
            users.append(userText(area, user, names));
        // Only output bytes get the OVERLAP mark. An input byte read by several rules is listed
        // without it.
        const bool overlap = area == ByteArea::Output && map.isOverlap(int(byte));
        // The byte number is right-aligned in five characters, and a byte with no user shows "-".
        printOut(QStringLiteral("%1  %2%3")
                     .arg(byte, 5)
                     .arg(users.isEmpty() ? QStringLiteral("-") : users.join(QStringLiteral(", ")),
                          overlap ? QStringLiteral("  OVERLAP") : QString()));
    }
}

void printText(const ByteMap& map, const RuleNames& names, const TextTable& texts) {
    printArea(ByteArea::Input, map, names);
    printOut(QString());
    printArea(ByteArea::Output, map, names);
    printOut(QString());
    printOut(QStringLiteral("Findings:"));
    if (map.findings.isEmpty()) printOut(QStringLiteral("none"));
    for (const MapFinding& finding : map.findings)
        printOut(findingText(finding, map, names, texts));
}

QJsonObject ruleJson(ByteArea area, int rule, const RuleNames& names) {
    return {{QStringLiteral("rule"), names.row(area, rule)},
            {QStringLiteral("mnemonic"), names.mnemonic(area, rule)}};
}

QJsonArray areaJson(ByteArea area, const ByteMap& map, const RuleNames& names) {
    QJsonArray bytes;
    const QList<QList<ByteUser>>& users = map.bytes(area);
    for (qsizetype byte = 0; byte < users.size(); ++byte) {
        QJsonArray rules;
        for (const ByteUser& user : users[byte]) {
            QJsonObject rule = ruleJson(area, user.rule, names);
            // bits is written as the integer mask, so a whole byte is 255.
            rule.insert(QStringLiteral("bits"), int(user.bits));
            rules.append(rule);
        }
        bytes.append(
            QJsonObject{{QStringLiteral("byte"), int(byte)}, {QStringLiteral("rules"), rules}});
    }
    return bytes;
}

void printJson(const ByteMap& map, const RuleNames& names, const TextTable& texts) {
    QJsonArray findings;
    for (const MapFinding& finding : map.findings) {
        QJsonArray rules;
        for (int rule : finding.rules)
            rules.append(ruleJson(finding.area, rule, names));
        findings.append(
            QJsonObject{{QStringLiteral("kind"), kindName(finding.kind)},
                        {QStringLiteral("area"), areaName(finding.area)},
                        {QStringLiteral("firstByte"), finding.firstByte},
                        {QStringLiteral("lastByte"), finding.lastByte},
                        {QStringLiteral("rules"), rules},
                        {QStringLiteral("text"), findingText(finding, map, names, texts)}});
    }
    const QJsonObject root{{QStringLiteral("inputs"), areaJson(ByteArea::Input, map, names)},
                           {QStringLiteral("outputs"), areaJson(ByteArea::Output, map, names)},
                           {QStringLiteral("findings"), findings},
                           {QStringLiteral("overlaps"), map.hasOverlaps()}};
    printOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
}

} // namespace

int runMap(const CommandArgs& args) {
    const QStringList& dirs = args.positional();
    if (dirs.size() != 1)
        throw UsageError{dirs.isEmpty() ? QStringLiteral("the configuration directory is missing")
                                        : QStringLiteral("only one directory is mapped")};
    const QString dir = existingConfigurationDir(dirs.first());
    const ConfigurationSnapshot configuration = [&] {
        // Both files of one moment: no writer between the two reads.
        const ConfigurationLock lock(dir);
        return readConfiguration(dir);
    }();
    // Byte counts taken from the parameter file size the two areas the rules are laid onto.
    const ByteMap map =
        buildByteMap(configuration.topics.table, topicByteCountsOf(configuration.parGen.params));
    const RuleNames names(configuration.topics);
    if (args.has("--json"))
        printJson(map, names, args.texts());
    else
        printText(map, names, args.texts());
    // Only overlaps fail the command. Outside-area and unplaced rules are worded as errors, but
    // they still exit ExitOk.
    return map.hasOverlaps() ? ExitFailure : ExitOk;
}
