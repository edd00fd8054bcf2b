#include "report/handover_report.h"

#include "common/atomic_file.h"
#include "configuration/configuration_snapshot.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "params/comm_params_file.h"
#include "params/param_names.h"
#include "params/param_rows.h"
#include "params/secret_params.h"
#include "report/certificate_summary.h"
#include "report/image_checksums.h"
#include "texts/text_table.h"
#include "topics/byte_map.h"
#include "topics/topic_checks.h"
#include "topics/topic_table.h"
#include "workspace/identity.h"
#include "workspace/workspace.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

// Captions of the report, in the update dialog's range of the text table.
enum ReportText {
    TextTitle = 1072,
    TextConfiguration = 1073,
    TextDate = 1074,
    TextProgramVersion = 1075,
    TextParameters = 1076,
    TextPublishRules = 1077,
    TextSubscribeRules = 1078,
    TextCertificates = 1079,
    TextFile = 1080,
    TextSubject = 1081,
    TextExpires = 1082,
    TextNoCertificate = 1083,
    TextGsdModules = 1084,
    TextInputBytes = 1085,
    TextOutputBytes = 1086,
    TextModules = 1087,
    TextImages = 1088,
    TextImagesNotCurrent = 1089,
    TextOn = 1090,
    TextOff = 1091,
    TextNone = 1092,
    TextRow = 1093,
    // The byte map's texts, shared with the topic editor's map.
    TextByteMap = 5044,
    TextMapInputs = 5045,
    TextMapOutputs = 5046,
    TextMapPublishRule = 5049,
    TextMapSubscribeRule = 5050,
    TextMapOverlap = 5052,
};

const QString Masked = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");

// Each rule on one table row: its topic and template in columns of their own, the other
// attributes as "name=value" in one column, so that a topic has room on an A4 page.
const QStringList PublishSettings = {"Retained", "QoS",      "DataType", "Dimension",
                                     "Position", "OnChange", "OnCMD",    "OnTimer",
                                     "Time",     "Swap",     "Swap_Word"};
const QStringList SubscribeSettings = {"QoS",      "DataType", "Dimension",
                                       "Position", "Swap",     "Swap_Word"};

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QString heading(const QString& text) {
    return QStringLiteral("<h2>%1</h2>").arg(esc(text));
}

QString cell(const QString& text, bool header = false) {
    return header ? QStringLiteral("<th align=\"left\">%1</th>").arg(esc(text))
                  : QStringLiteral("<td>%1</td>").arg(esc(text));
}

QString tableStart() {
    return QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
}

QString address(const CommParams& values, const QString& prefix) {
    QStringList octets;
    for (int i = 1; i <= 4; ++i)
        octets.append(values.text(prefix + QString::number(i)));
    return octets.join(QLatin1Char('.'));
}

QString pickListValue(const ParamRowDef& def, const CommParams& values, const TextTable& texts) {
    const int position = commParamPosition(def.element);
    if (position < 0) return {};
    if (commParamDefs().at(position).kind != ParamKind::Index || !def.list)
        return values.text(def.element);
    const int index = values.index(def.element);
    if (index < 0 || index >= def.list->entries.size()) return {};
    // Shown as the editor shows it: from the text table where the list names a text.
    const int text = def.list->shownTexts.value(index, -1);
    return text >= 0 ? texts.text(text) : def.list->entries.at(index);
}

QString shownValue(const ParamRowDef& def, const CommParams& values, const TextTable& texts) {
    const QString on = texts.text(TextOn);
    const QString off = texts.text(TextOff);
    switch (def.kind) {
    case RowKind::TextField:
    case RowKind::Certificate: {
        const QString value = values.text(def.element);
        return isSecretParam(def.element) && !value.isEmpty() ? Masked : value;
    }
    case RowKind::CheckBox:
        return values.flag(def.element) ? on : off;
    case RowKind::PickList:
        return pickListValue(def, values, texts);
    case RowKind::FixedList:
        return AutoBaudrate;
    case RowKind::Address:
        return address(values, def.octetPrefix);
    case RowKind::BoxAddress:
        return (values.flag(def.element) ? on : off) + QStringLiteral(" \u2013 ") +
               address(values, def.octetPrefix);
    }
    return {};
}

QString parameterSection(const CommParams& values, const TextTable& texts) {
    QString html = heading(texts.text(TextParameters));
    for (int p = 0; p < ParamPanelCount; ++p) {
        const auto panel = static_cast<ParamPanel>(p);
        html +=
            QStringLiteral("<h3>%1</h3>").arg(esc(texts.text(panelHeaderText(panel)).trimmed()));
        html += tableStart();
        for (const ParamRowDef& def : paramRowDefs()) {
            if (panelOf(def.row) != panel) continue;
            html += QStringLiteral("<tr><td width=\"60%\">%1</td>")
                        .arg(esc(texts.text(def.caption).trimmed())) +
                    cell(shownValue(def, values, texts)) + QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
    }
    return html;
}

template <class Rule>
QString ruleSection(const QString& title, const QList<Rule>& rules,
                    const QList<RuleField<Rule>>& fields, const QStringList& settings,
                    const TextTable& texts) {
    QString html = heading(title);
    const QList<Rule>& shown = rules;
    if (shown.isEmpty()) return html + QStringLiteral("<p>%1</p>").arg(esc(texts.text(TextNone)));
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
                           "width=\"100%\" style=\"font-size:7pt\"><tr>") +
            cell(texts.text(TextRow), true) +
            QStringLiteral("<th align=\"left\" width=\"38%\">Topic</th>") +
            cell(QStringLiteral("Template"), true) + cell(QString(), true) +
            cell(QStringLiteral("Mnemonic"), true) + QStringLiteral("</tr>");
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Rule& rule = shown.at(i);
        QStringList pairs;
        for (const RuleField<Rule>& f : fields)
            if (settings.contains(QLatin1String(f.attribute)))
                pairs.append(QLatin1String(f.attribute) + QLatin1Char('=') + rule.*f.member);
        html += QStringLiteral("<tr>") + cell(QString::number(i + 1)) + cell(rule.Topic) +
                cell(rule.Template) + cell(pairs.join(QLatin1Char(' '))) + cell(rule.Mnemonic) +
                QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

QString certificateSection(const QString& projectDir, const TextTable& texts) {
    QString html = heading(texts.text(TextCertificates));
    const QList<CertificateSummary> certificates =
        summarizeCertificates(ProjectFiles::of(projectDir).certificatesDir);
    if (certificates.isEmpty())
        return html + QStringLiteral("<p>%1</p>").arg(esc(texts.text(TextNone)));
    html += tableStart() + QStringLiteral("<tr>") + cell(texts.text(TextFile), true) +
            cell(texts.text(TextSubject), true) + cell(texts.text(TextExpires), true) +
            QStringLiteral("</tr>");
    for (const CertificateSummary& c : certificates) {
        html += QStringLiteral("<tr>") + cell(c.file);
        if (c.readable)
            html += cell(c.subject) + cell(c.expiry.toUTC().toString(Qt::ISODate));
        else
            html += cell(texts.text(TextNoCertificate)) + cell(QString());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// The sizes as the GSD step reads them: the converter's output area is the master's input.
// A configuration without ParGen.xml has the default sizes here, where the GSD step refuses.
QString gsdSection(const CommParams& values, const TextTable& texts) {
    const GsdSizes sizes = gsdSizesOf(values);
    return heading(texts.text(TextGsdModules)) + tableStart() + QStringLiteral("<tr>") +
           cell(QString(), true) + cell(texts.text(TextModules), true) +
           QStringLiteral("</tr><tr>") +
           cell(texts.text(TextInputBytes) + QStringLiteral(": ") +
                QString::number(sizes.inputLength)) +
           cell(QString::number(GsdModuleCount(sizes.inputLength))) + QStringLiteral("</tr><tr>") +
           cell(texts.text(TextOutputBytes) + QStringLiteral(": ") +
                QString::number(sizes.outputLength)) +
           cell(QString::number(GsdModuleCount(sizes.outputLength))) +
           QStringLiteral("</tr></table>");
}

// Ascending byte numbers as ranges: "0-3, 7".
QString byteRanges(const QList<int>& bytes) {
    QStringList ranges;
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype j = i;
        while (j + 1 < bytes.size() && bytes.at(j + 1) == bytes.at(j) + 1)
            ++j;
        ranges.append(i == j ? QString::number(bytes.at(i))
                             : QStringLiteral("%1-%2").arg(bytes.at(i)).arg(bytes.at(j)));
        i = j + 1;
    }
    return ranges.join(QStringLiteral(", "));
}

// One line per rule: the bytes of its area it uses.
QString byteMapArea(const QString& title, const QString& rulePrefix,
                    const QList<QList<ByteUser>>& bytes, const TextTable& texts) {
    QMap<int, QList<int>> bytesOfRule;
    for (int byte = 0; byte < bytes.size(); ++byte)
        for (const ByteUser& user : bytes.at(byte))
            bytesOfRule[user.rule].append(byte);
    QString html = QStringLiteral("<h3>%1</h3>").arg(esc(title));
    if (bytesOfRule.isEmpty())
        return html + QStringLiteral("<p>%1</p>").arg(esc(texts.text(TextNone)));
    html += tableStart();
    for (auto it = bytesOfRule.cbegin(); it != bytesOfRule.cend(); ++it)
        html += QStringLiteral("<tr>") +
                cell(rulePrefix + QString::number(it.key() + 1) + QStringLiteral(": ") +
                     byteRanges(it.value())) +
                QStringLiteral("</tr>");
    return html + QStringLiteral("</table>");
}

QString byteMapSection(const CommParams& values, const TopicTable& topics, const TextTable& texts) {
    const ByteMap map = buildByteMap(topics, topicByteCountsOf(values));
    QString html = heading(texts.text(TextByteMap));
    html +=
        byteMapArea(texts.text(TextMapInputs), texts.text(TextMapPublishRule), map.inputs, texts);
    html += byteMapArea(texts.text(TextMapOutputs), texts.text(TextMapSubscribeRule), map.outputs,
                        texts);
    for (const MapFinding& finding : map.findings) {
        if (finding.kind != MapFindingKind::Overlap) continue;
        QStringList rules;
        for (int rule : finding.rules)
            rules.append(texts.text(TextMapSubscribeRule) + QString::number(rule + 1));
        html +=
            QStringLiteral("<p><b>%1</b>: %2 (%3)</p>")
                .arg(
                    esc(texts.text(TextMapOverlap)),
                    esc(finding.firstByte == finding.lastByte
                            ? QString::number(finding.firstByte)
                            : QStringLiteral("%1-%2").arg(finding.firstByte).arg(finding.lastByte)),
                    esc(rules.join(QStringLiteral(", "))));
    }
    return html;
}

QString imageSection(const ConfigurationSnapshot& configuration, const TextTable& texts) {
    const ImageChecksums sums = currentImageChecksums(configuration);
    QString html = heading(texts.text(TextImages));
    if (!sums.current)
        return html + QStringLiteral("<p>%1</p>").arg(esc(texts.text(TextImagesNotCurrent)));
    // Neither the file name nor the checksum may wrap: a reader compares the whole line.
    const QString row = QStringLiteral("<tr><td style=\"white-space:nowrap\">%1</td>"
                                       "<td style=\"white-space:nowrap\"><tt>%2</tt></td></tr>");
    return html + tableStart() +
           row.arg(QStringLiteral("SHA-256 bank1.bin"),
                   QString::fromLatin1(sums.bank1Sha256.toHex())) +
           row.arg(QStringLiteral("SHA-256 bank2.bin"),
                   QString::fromLatin1(sums.bank2Sha256.toHex())) +
           QStringLiteral("</table>");
}

} // namespace

QString handoverReportHtml(const QString& projectDir, const TextTable& texts,
                           const QDateTime& when) {
    // One read of the configuration for every section.
    const ConfigurationSnapshot configuration = readConfiguration(projectDir);
    const CommParams& values = configuration.parGen.params;
    const TopicTable& topics = configuration.topics.table;
    const QString name = QFileInfo(QDir::cleanPath(projectDir)).fileName();

    QString html = QStringLiteral("<html><body style=\"font-size:9pt\">");
    html += QStringLiteral("<h1>%1</h1>").arg(esc(texts.text(TextTitle)));
    html += tableStart();
    const QList<QPair<int, QString>> header = {
        {TextConfiguration, name},
        {TextDate, when.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
        {TextProgramVersion, Identity::SoftwareCode + QLatin1Char(' ') + Identity::ProgramVersion},
    };
    for (const auto& [caption, value] : header)
        html += QStringLiteral("<tr>") + cell(texts.text(caption), true) + cell(value) +
                QStringLiteral("</tr>");
    html += QStringLiteral("</table>");
    html += parameterSection(values, texts);
    html += ruleSection(texts.text(TextPublishRules), topics.publish, publishRuleFields(),
                        PublishSettings, texts);
    html += ruleSection(texts.text(TextSubscribeRules), topics.subscribe, subscribeRuleFields(),
                        SubscribeSettings, texts);
    html += byteMapSection(values, topics, texts);
    html += certificateSection(projectDir, texts);
    html += gsdSection(values, texts);
    html += imageSection(configuration, texts);
    return html + QStringLiteral("</body></html>");
}

void writeHandoverReport(const QString& projectDir, const QString& pdfPath, const TextTable& texts,
                         const QDateTime& when) {
    const QString html = handoverReportHtml(projectDir, texts, when);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(texts.text(TextTitle) + QStringLiteral(" - ") +
                        QFileInfo(QDir::cleanPath(projectDir)).fileName());
        writer.setCreator(Identity::SoftwareCode + QLatin1Char(' ') + Identity::ProgramVersion);
        QTextDocument document;
        // Without shaping the font's ligatures stay off, so that "fi" and "ff" remain two
        // letters a reader can search for and copy out of the PDF.
        QFont font(QStringLiteral("sans-serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(font);
        document.setHtml(html);
        document.print(&writer);
    }
    writeFileAtomically(pdfPath, pdf.data());
}
