/*
 * Reads a pair of device image files (bank1.bin and bank2.bin) and prints what they hold: their
 * sizes, the parameter checksum, the parameters, and the publish and subscribe rules. imageFiles
 * turns the arguments into the two paths and readImageFiles decodes them. The output is plain
 * text, with rules as CSV lines like a rules export, or, with --json, one indented JSON document.
 * Every parameter passes through shown in both forms, so secret values stay out of the output.
 */
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "image_reader/image_reader.h"
#include "image_reader/image_rule_columns.h"
#include "topics/csv_table.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Bank1 = QStringLiteral("bank1.bin");
const QString Bank2 = QStringLiteral("bank2.bin");

// The two files named on the command line: a folder of images, a configuration (its bin
// folder), or the two files themselves.
std::pair<QString, QString> imageFiles(const QStringList& given) {
    // Two arguments are taken as the two files in that order, and their names are not checked.
    if (given.size() == 2)
        return {QFileInfo(given.at(0)).absoluteFilePath(),
                QFileInfo(given.at(1)).absoluteFilePath()};
    if (given.size() != 1)
        throw UsageError{
            QStringLiteral("a folder of images, or bank1.bin and bank2.bin, is needed")};
    // With one argument the folder is used as it is, unless it holds neither bank file but has a
    // bin subfolder. Then the bin folder is used, so a configuration directory works as well as
    // the images folder. Whether the files exist is not checked here.
    QDir folder(configurationPath(given.first()));
    if (!QFileInfo::exists(folder.filePath(Bank1)) && !QFileInfo::exists(folder.filePath(Bank2)) &&
        QFileInfo(folder.filePath(QStringLiteral("bin"))).isDir())
        folder.setPath(folder.filePath(QStringLiteral("bin")));
    return {folder.filePath(Bank1), folder.filePath(Bank2)};
}

// One record as a rules export writes it, without its byte-order mark and line end.
QString csvLine(const QStringList& fields) {
    QByteArray bytes = writeCsv({fields});
    // Both strips are conditional, so the bare record comes back whether or not the writer adds a
    // mark or a line end.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.endsWith("\r\n")) bytes.chop(2);
    return QString::fromUtf8(bytes);
}

// Passwords and the private key are never printed: only whether the image holds one.
QString shown(const ImageParameter& parameter) {
    // An empty secret stays empty, which tells the reader none is set. Any other secret value
    // becomes the placeholder.
    if (isImageSecret(parameter.name) && !parameter.value.isEmpty())
        return QStringLiteral("(hidden)");
    return parameter.value;
}

template <class Rule>
void printRules(const QString& table, const QList<Rule>& rules, const QStringList& columns) {
    // The output is a heading such as "MQTT_Publish: 3 rules" (or "1 rule"), then the column names
    // as one CSV line, then one line per rule.
    printOut(QStringLiteral("%1: %2 %3")
                 .arg(table)
                 .arg(rules.size())
                 .arg(rules.size() == 1 ? QStringLiteral("rule") : QStringLiteral("rules")));
    printOut(csvLine(columns));
    for (const Rule& rule : rules)
        printOut(csvLine(imageRuleFields(rule)));
}

QJsonObject ruleObject(const ImagePublishRule& rule) {
    return {{QStringLiteral("topic"), rule.topic},
            {QStringLiteral("retained"), rule.retained},
            {QStringLiteral("qos"), rule.qos},
            {QStringLiteral("dataType"), imageDataTypeName(rule.dataType)},
            {QStringLiteral("dimension"), qint64(rule.dimension)},
            {QStringLiteral("position"), qint64(rule.position)},
            {QStringLiteral("template"), rule.templateText},
            {QStringLiteral("onChange"), rule.onChange},
            {QStringLiteral("onCommand"), rule.onCommand},
            {QStringLiteral("onTimer"), rule.onTimer},
            {QStringLiteral("time"), qint64(rule.time)},
            {QStringLiteral("swap"), rule.swap},
            {QStringLiteral("swapWord"), rule.swapWord},
            {QStringLiteral("mnemonic"), rule.mnemonic}};
}

// The subscribe form has no retained, onChange, onCommand, onTimer, time or mnemonic keys.
QJsonObject ruleObject(const ImageSubscribeRule& rule) {
    return {{QStringLiteral("topic"), rule.topic},
            {QStringLiteral("qos"), rule.qos},
            {QStringLiteral("dataType"), imageDataTypeName(rule.dataType)},
            {QStringLiteral("dimension"), qint64(rule.dimension)},
            {QStringLiteral("position"), qint64(rule.position)},
            {QStringLiteral("template"), rule.templateText},
            {QStringLiteral("swap"), rule.swap},
            {QStringLiteral("swapWord"), rule.swapWord}};
}

template <class Rule> QJsonArray ruleArray(const QList<Rule>& rules) {
    QJsonArray array;
    for (const Rule& rule : rules)
        array.append(ruleObject(rule));
    return array;
}

} // namespace

int runInspect(const CommandArgs& args) {
    const auto [bank1, bank2] = imageFiles(args.positional());
    const ImageContents contents = readImageFiles(bank1, bank2);
    if (args.has("--json")) {
        QJsonObject parameters;
        for (const ImageParameter& p : contents.parameters)
            parameters.insert(p.name, shown(p));
        // The bank1 size is always ParamImageBytes, while the bank2 size is the decoded
        // mqttLength. The mode appears only in the JSON form.
        const QJsonObject root{
            {QStringLiteral("bank1"),
             QJsonObject{{QStringLiteral("file"), QDir::toNativeSeparators(bank1)},
                         {QStringLiteral("bytes"), ParamImageBytes},
                         {QStringLiteral("checksum"), qint64(contents.paramChecksum)}}},
            {QStringLiteral("bank2"),
             QJsonObject{{QStringLiteral("file"), QDir::toNativeSeparators(bank2)},
                         {QStringLiteral("bytes"), contents.mqttLength},
                         {QStringLiteral("mode"), qint64(contents.mode)}}},
            {QStringLiteral("parameters"), parameters},
            {QStringLiteral("publish"), ruleArray(contents.publish)},
            {QStringLiteral("subscribe"), ruleArray(contents.subscribe)}};
        // trimmed drops the trailing newline that toJson writes after the closing brace.
        printOut(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)).trimmed());
        return ExitOk;
    }
    printOut(QStringLiteral("%1: %2 bytes, checksum %3")
                 .arg(QDir::toNativeSeparators(bank1))
                 .arg(ParamImageBytes)
                 .arg(contents.paramChecksum));
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(bank2))
                 .arg(contents.mqttLength));
    // escapedOneLine keeps a value with line breaks on a single output line.
    for (const ImageParameter& p : contents.parameters)
        printOut(p.name + u'=' + escapedOneLine(shown(p)));
    printRules(QStringLiteral("MQTT_Publish"), contents.publish, imagePublishColumns());
    printRules(QStringLiteral("MQTT_Subscribe"), contents.subscribe, imageSubscribeColumns());
    return ExitOk;
}
