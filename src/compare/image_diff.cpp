/*
 * Compares two sets of device images after they are read back: parameters by name across the whole
 * parameter list, and rules row by row and column by column. compareWithImages gets one side by
 * compiling a configuration in memory and reading those bytes back under the bank file names, so
 * both sides pass through the same reader.
 */
#include "compare/image_diff.h"

#include "image_reader/image_reader.h"
#include "image_reader/image_rule_columns.h"
#include "images/image_compiler.h"
#include "params/comm_params_schema.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Bank1 = QStringLiteral("bank1.bin");
const QString Bank2 = QStringLiteral("bank2.bin");

template <class Rule>
void compareRules(const QList<Rule>& left, const QList<Rule>& right, const QString& table,
                  const QStringList& columns, QList<RuleDifference>& out) {
    // imageRuleFields must give at least as many fields as columns holds, since both are indexed
    // by c. Extra rows on either side are reported under the first column, with their topic.
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QStringList l = imageRuleFields(left[i]);
        const QStringList r = imageRuleFields(right[i]);
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (l[c] != r[c])
                out.append(
                    {RuleDifference::Change::Changed, table, int(i + 1), columns[c], l[c], r[c]});
    }
    for (qsizetype i = common; i < left.size(); ++i)
        out.append({RuleDifference::Change::Removed, table, int(i + 1), columns.first(),
                    left[i].topic, QString()});
    for (qsizetype i = common; i < right.size(); ++i)
        out.append({RuleDifference::Change::Added, table, int(i + 1), columns.first(), QString(),
                    right[i].topic});
}

} // namespace

ConfigurationDiff compareImageContents(const ImageContents& left, const ImageContents& right) {
    ConfigurationDiff diff;
    for (const ParamDef& def : commParamDefs()) {
        const std::optional<QString> l = left.parameter(def.name);
        const std::optional<QString> r = right.parameter(def.name);
        // A parameter that one image lacks counts as an empty value on that side; a parameter that
        // neither image keeps is skipped.
        if ((!l && !r) || l == r) continue;
        if (isImageSecret(def.name))
            diff.params.append({def.name, QString(), QString(), true});
        else
            diff.params.append({def.name, l.value_or(QString()), r.value_or(QString())});
    }
    compareRules(left.publish, right.publish, QStringLiteral("MQTT_Publish"), imagePublishColumns(),
                 diff.rules);
    compareRules(left.subscribe, right.subscribe, QStringLiteral("MQTT_Subscribe"),
                 imageSubscribeColumns(), diff.rules);
    return diff;
}

ConfigurationDiff compareWithImages(const QString& configurationDir, const QString& imagesDir) {
    // The images are read before compiling, so an unreadable or damaged image stops the comparison
    // before any compile work.
    const ImageContents right =
        readImageFiles(QDir(imagesDir).filePath(Bank1), QDir(imagesDir).filePath(Bank2));
    ImageCompiler compiler;
    compiler.compileImages(configurationDir);
    const ImageContents left =
        readImages(compiler.paramImageBytes(), Bank1, compiler.mqttImageBytes(), Bank2);
    return compareImageContents(left, right);
}

bool isImagesFolder(const QString& dir) {
    const QDir folder(dir);
    // Either file is enough.
    return QFileInfo::exists(folder.filePath(Bank1)) || QFileInfo::exists(folder.filePath(Bank2));
}
