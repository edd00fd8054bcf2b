/*
 * Builds the hand-over report of a configuration and writes it as a PDF. writeHandoverReport
 * gathers the data, and handoverReportDocument hands it to ReportBuilder, whose build adds the
 * sections to one ReportDocument in a fixed order. The builder's constructor builds the byte map
 * once and derives each rule's byte text from it. So the rule tables, the byte map section and the
 * overlap warnings all read the same placements. Values are shown as the editor shows them, texts
 * come trimmed from the text table, and secrets are masked.
 */
#include "report/handover_report.h"

#include "common/atomic_file.h"
#include "common/text_index.h"
#include "configuration/overlap_warning.h"
#include "gsd/gsd_file.h"
#include "params/comm_params_schema.h"
#include "params/param_layout.h"
#include "params/param_names.h"
#include "params/param_rows.h"
#include "params/secret_params.h"
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/report_pdf.h"
#include "texts/text_table.h"
#include "topics/byte_map.h"
#include "topics/rule_values.h"
#include "workspace/identity.h"

#include <QMap>

#include <algorithm>

namespace {

// Shown for any secret that holds a value; its length is fixed and says nothing of the value's
// length.
const QString Masked = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
const QString Dash = QStringLiteral("\u2013");

// Wraps the text table so every lookup comes back trimmed; table() gives the raw table to calls
// that take a TextTable.
class Texts {
public:
    explicit Texts(const TextTable& table) : table_(table) {}
    QString operator()(int index) const { return table_.text(index).trimmed(); }
    const TextTable& table() const { return table_; }

private:
    // A reference: the table must outlive the wrapper and the builder holding it.
    const TextTable& table_;
};

// --- values as the report shows them

QString address(const CommParams& values, const QString& prefix) {
    // Joins the values of the elements named prefix followed by 1 to 4 with dots, in that order;
    // an empty octet leaves an empty place between two dots.
    QStringList octets;
    for (int i = 1; i <= 4; ++i)
        octets.append(values.text(prefix + QString::number(i)));
    return octets.join(QLatin1Char('.'));
}

// Shows a pick-list row's value by its entry. An element not in the schema gives empty text, and a
// row without a list shows its raw text.
QString pickListValue(const ParamRowDef& def, const CommParams& values, const Texts& t) {
    const int position = commParamPosition(def.element);
    if (position < 0) return {};
    if (!def.list) return values.text(def.element);
    // An Index value stores the entry's position, an Item value the entry's own text.
    const bool byPosition = commParamDefs().at(position).kind == ParamKind::Index;
    // An Item value's stored text is looked up among the entries: "B" among entries A, B, C gives
    // 1.
    const int index = byPosition ? values.index(def.element)
                                 : int(def.list->entries.indexOf(values.text(def.element)));
    // An Item text that is not in the list is shown as stored rather than dropped.
    if (!byPosition && index < 0) return values.text(def.element);
    // An Index value outside the entries, such as -1, shows nothing.
    if (index < 0 || index >= def.list->entries.size()) return {};
    // As the editor shows it: from the text table where the list names a text.
    const int text = def.list->shownTexts.value(index, -1);
    return text >= 0 ? t(text) : def.list->entries.at(index).trimmed();
}

// Renders one editor row's value as the report prints it, by the row's kind.
QString shownValue(const ParamRowDef& def, const CommParams& values, const Texts& t) {
    switch (def.kind) {
    case RowKind::TextField:
    case RowKind::Certificate: {
        const QString value = values.text(def.element);
        // An empty secret is said, not left as a blank line that reads like a masked one.
        if (isSecretParam(def.element)) return value.isEmpty() ? t(TextNone) : Masked;
        return value;
    }
    case RowKind::CheckBox:
        return values.flag(def.element) ? t(TextReportOn) : t(TextReportOff);
    case RowKind::PickList:
        return pickListValue(def, values, t);
    // A fixed-list row always shows the automatic baud rate text, whatever is stored.
    case RowKind::FixedList:
        return t(TextAutoBaudrate);
    case RowKind::Address:
        return address(values, def.octetPrefix);
    case RowKind::BoxAddress:
        return (values.flag(def.element) ? t(TextReportOn) : t(TextReportOff)) +
               QStringLiteral(" \u2013 ") + address(values, def.octetPrefix);
    }
    // Reached only for a kind value the cases above do not name.
    return {};
}

// Linear search of the row definitions; null when none has this row.
const ParamRowDef* rowDef(ParamRow row) {
    for (const ParamRowDef& def : paramRowDefs())
        if (def.row == row) return &def;
    return nullptr;
}

QString rowValue(ParamRow row, const CommParams& values, const Texts& t) {
    const ParamRowDef* def = rowDef(row);
    // A row without a definition gives empty text rather than failing.
    return def ? shownValue(*def, values, t) : QString();
}

QString rowCaption(ParamRow row, const Texts& t) {
    // The byte counts are named as the PROFIBUS master sees them, as everywhere in the
    // report, rather than with the editor's "In" and "Out" of the converter.
    if (row == ParamRow::BytesIn) return t(TextMasterOutputs);
    // BytesOut is the converter's output area, which the master reads, so it is captioned as the
    // master's inputs.
    if (row == ParamRow::BytesOut) return t(TextMasterInputs);
    const ParamRowDef* def = rowDef(row);
    return def ? t(def->caption) : QString();
}

// Turns a rule's flag text into the table's yes or no text.
QString yesNo(const QString& flag, const Texts& t) {
    return isChecked(flag) ? t(TextYes) : t(TextNo);
}

QString swapText(const QString& swap, const QString& swapWord, const Texts& t) {
    QStringList parts;
    if (isChecked(swap)) parts.append(t(TextSwapBytes));
    if (isChecked(swapWord)) parts.append(t(TextSwapWords));
    // On one line: a rule stays one line in its table.
    return parts.isEmpty() ? Dash : parts.join(QStringLiteral(", "));
}

// Lists every trigger set for the rule, with the timer text filled with the rule's time; a dash
// when none is set.
QString publishWhen(const PublishRule& rule, const Texts& t) {
    QStringList when;
    if (isChecked(rule.onChange)) when.append(t(TextOnChange));
    if (isChecked(rule.onCommand)) when.append(t(TextOnCommand));
    if (isChecked(rule.onTimer)) when.append(t(TextEvery).arg(rule.time));
    return when.isEmpty() ? Dash : when.join(QStringLiteral(", "));
}

// --- the bytes of each rule, from the byte map

struct RuleBytes {
    // Taken from the first byte the rule uses, or from an outside finding's first byte.
    qint64 firstByte = -1; // for ordering; -1 when the rule is not placed
    QString bytes;         // "0-1", "3 (bits 0-3)"
    // Set by an OutsideArea finding: the rule reaches past the area's end.
    bool outside = false;
    // Set by a NotPlaced finding: the map could not give the rule any bytes.
    bool notPlaced = false;
    QList<int> overlaps; // the other rules sharing bits with it
};

// (3, 3) gives "3"; (0, 1) gives "0-1".
QString byteRange(qint64 first, qint64 last) {
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}

// Walks the area byte by byte. Each rule's consecutive whole bytes are joined into ranges, and
// each partial byte gets its own entry with its bits. The map's findings are then applied; for
// outside or unplaced rules they replace the text.
QList<RuleBytes> rulesBytes(const ByteMap& map, ByteArea area, qsizetype ruleCount,
                            const Texts& t) {
    QList<RuleBytes> rules(ruleCount);
    // The bytes of each rule in ascending order, whole bytes joined into ranges.
    QList<QStringList> parts(ruleCount);
    // runStart and runEnd hold each rule's open run of whole bytes; a runStart of -1 means no run
    // is open.
    QList<qint64> runStart(ruleCount, -1);
    QList<qint64> runEnd(ruleCount, -1);
    // Only runStart is reset, since it alone marks whether a run is open.
    auto closeRun = [&](int rule) {
        if (runStart[rule] < 0) return;
        parts[rule].append(byteRange(runStart[rule], runEnd[rule]));
        runStart[rule] = -1;
    };
    const QList<QList<ByteUser>>& bytes = map.bytes(area);
    for (qsizetype byte = 0; byte < bytes.size(); ++byte) {
        for (const ByteUser& user : bytes.at(byte)) {
            // Users naming a rule outside this area's list are skipped, so an index never leaves
            // the lists.
            if (user.rule < 0 || user.rule >= ruleCount) continue;
            RuleBytes& r = rules[user.rule];
            if (r.firstByte < 0) r.firstByte = byte;
            // A partial byte ends the run and stands alone: whole bytes 0 and 1 followed by bits
            // of byte 2 give "0-1", then byte 2's bits entry.
            if (user.bits != 0xFF) {
                closeRun(user.rule);
                parts[user.rule].append(t(TextReportBits).arg(byte).arg(bitRanges(user.bits)));
            } else if (runStart[user.rule] >= 0 && runEnd[user.rule] == byte - 1) {
                // A whole byte right after the run extends it: bytes 4, 5 and 6 become "4-6".
                runEnd[user.rule] = byte;
            } else {
                // A gap starts a new run: bytes 4 and 6 give "4, 6".
                closeRun(user.rule);
                runStart[user.rule] = runEnd[user.rule] = byte;
            }
        }
    }
    // Closes the runs still open after the last byte.
    for (qsizetype rule = 0; rule < ruleCount; ++rule) {
        closeRun(int(rule));
        rules[rule].bytes = parts.at(rule).join(QStringLiteral(", "));
    }
    // Findings come after the walk so that their text replaces what the walk built.
    for (const MapFinding& finding : map.findings) {
        if (finding.area != area) continue;
        for (int rule : finding.rules) {
            if (rule < 0 || rule >= ruleCount) continue;
            RuleBytes& r = rules[rule];
            switch (finding.kind) {
            case MapFindingKind::OutsideArea:
                // All the bytes it would use, also those past the end.
                r.outside = true;
                // An outside rule is ordered by where it begins and shown with its whole range: a
                // rule on bytes 240 to 247 of a 244-byte area shows "240-247".
                r.firstByte = finding.firstByte;
                r.bytes = byteRange(finding.firstByte, finding.lastByte);
                break;
            case MapFindingKind::NotPlaced:
                r.notPlaced = true;
                // An unplaced rule has no position and shows a dash.
                r.firstByte = -1;
                r.bytes = Dash;
                break;
            case MapFindingKind::Overlap:
                // Each other rule of the finding is added once, so a rule found in several overlap
                // findings lists each partner only once.
                for (int other : finding.rules)
                    if (other != rule && !r.overlaps.contains(other)) r.overlaps.append(other);
                break;
            case MapFindingKind::Unused:
                break;
            }
        }
    }
    // Sorted so the note names the partners in rule order.
    for (RuleBytes& r : rules)
        std::sort(r.overlaps.begin(), r.overlaps.end());
    return rules;
}

// The note on a rule's bytes: empty when all is well.
QString bytesNote(const RuleBytes& r, int areaBytes, const Texts& t) {
    // The notes go on separate lines within one cell; an unplaced rule, an outside one and
    // overlaps can each add a note.
    QStringList notes;
    if (r.notPlaced) notes.append(t(TextNotPlaced));
    if (r.outside) notes.append(t(TextPastByteCount).arg(areaBytes));
    if (!r.overlaps.isEmpty()) {
        // A long list is cut: the reader needs to see that there is a conflict, and where.
        constexpr qsizetype Shown = 6;
        QStringList others;
        // At most six partners are shown, numbered from 1: with nine overlapping rules the note
        // gives the first six and an ellipsis.
        for (qsizetype i = 0; i < std::min(Shown, r.overlaps.size()); ++i)
            others.append(QString::number(r.overlaps.at(i) + 1));
        if (r.overlaps.size() > Shown) others.append(QStringLiteral("\u2026"));
        // The singular text is used only when there is exactly one partner.
        notes.append(t(r.overlaps.size() == 1 ? TextOverlaps : TextOverlapsMany)
                         .arg(others.join(QStringLiteral(", "))));
    }
    return notes.join(QLatin1Char('\n'));
}

// Decides the alert mark on a rule's bytes cell in its rule table and on its byte-map row.
bool needsAttention(const RuleBytes& r) {
    // Overlapping rules are a warning (worded below the table), not a fault.
    return r.outside || r.notPlaced;
}

// Every rule of the file (empty rows were skipped when it was read), named by its row there.
template <class Rule> const QList<Rule>& shownRules(const QList<Rule>& rules) {
    // Returns the list as read; the builder's members keep their own copies of it.
    return rules;
}

// Prefers the rule's row in the file; past the known rows it falls back to the 1-based position,
// so i = 2 with two known rows gives "3".
QString rowOf(const QList<int>& rows, qsizetype i) {
    return QString::number(i < rows.size() ? rows[i] : i + 1);
}

// --- the sections

class ReportBuilder {
public:
    // Members are set in declaration order, so publish_, subscribe_ and map_ are ready before the
    // byte lists are derived from them. The master's output count sizes the Input area and its
    // input count the Output area.
    ReportBuilder(const HandoverReportData& data, const TextTable& texts, const QDateTime& when)
        : data_(data), t_(texts), when_(when), publish_(shownRules(data.topics.publish)),
          subscribe_(shownRules(data.topics.subscribe)),
          map_(buildByteMap(data.topics,
                            TopicByteCounts{data.masterOutputBytes, data.masterInputBytes})),
          publishBytes_(rulesBytes(map_, ByteArea::Input, publish_.size(), t_)),
          subscribeBytes_(rulesBytes(map_, ByteArea::Output, subscribe_.size(), t_)) {}

    // Each section appends to doc_ in page order, so this order is the report's order.
    ReportDocument build() {
        // The title is the report text, a dash and the configuration name; the footer reuses it.
        doc_.title = t_(TextHandOverReport) + QStringLiteral(" \u2013 ") + data_.configurationName;
        doc_.creator = Identity::SoftwareCode + QLatin1Char(' ') + Identity::ProgramVersion;
        doc_.footer = doc_.title;
        doc_.pageNumbers = t_(TextPageOf);
        cover();
        parameters();
        publishRules();
        subscribeRules();
        byteMap();
        commissioning();
        certificates();
        gsdModules();
        images();
        lastUpdate();
        signOff();
        // Added after every section, for the cells the rule tables shorten.
        doc_.addAppendix(t_(TextFullTexts), {t_(TextRule), t_(TextColumn), t_(TextFullText)}, true);
        return doc_;
    }

private:
    // A reference: the data must outlive the builder, which holds because handoverReportDocument
    // builds within a single call.
    const HandoverReportData& data_;
    Texts t_;
    // The report's own date on the cover; the update dates come from the record.
    QDateTime when_;
    QList<PublishRule> publish_;
    QList<SubscribeRule> subscribe_;
    // Must stay declared after publish_ and subscribe_ and before the byte lists, since the
    // constructor builds them in this order.
    ByteMap map_;
    QList<RuleBytes> publishBytes_;
    QList<RuleBytes> subscribeBytes_;
    // Filled by the section methods; build returns it by value.
    ReportDocument doc_;

    const CommParams& values() const { return data_.parameters; }

    // Blank or whitespace-only text becomes a dash, so an empty field does not print as an empty
    // cell.
    static QString orDash(const QString& text) { return text.trimmed().isEmpty() ? Dash : text; }

    // Minute precision; seconds are left out.
    QString dateText(const QDateTime& when) const {
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }

    // Whether the last update sent this configuration's current images and the updater
    // reported success: only then was the configuration installed.
    bool installedCurrentImages() const {
        const std::optional<UpdateRecord>& update = data_.lastUpdate;
        const ImageChecksums& images = data_.images;
        // An update with option 1 never counts. Neither does a failed one, nor one whose checksum
        // differs from the current images' in either bank, nor any update while the images are
        // stale.
        return update && update->succeeded() && update->option != 1 && images.current &&
               update->bank1Sha256 == images.bank1Sha256 &&
               update->bank2Sha256 == images.bank2Sha256;
    }

    // "192.168.2.205 on 2026-12-13 20:40: Succeeded", or that none is recorded.
    QString updateSummary() const {
        const std::optional<UpdateRecord>& update = data_.lastUpdate;
        // Without a record the cover says none was recorded, and installedCurrentImages is false,
        // so the line is marked.
        if (!update) return t_(TextNoUpdateRecorded);
        return t_(TextUpdateSummary)
            .arg(update->address, dateText(update->when),
                 t_(update->succeeded() ? TextSucceeded : TextFailed));
    }

    QString updaterText(const UpdateRecord& update) const {
        // Words how the updater ended; only a normal end carries its exit code.
        switch (update.end) {
        case UpdaterEnd::Ended:
            return t_(TextReportUpdaterEnded).arg(update.exitCode);
        case UpdaterEnd::Crashed:
            return t_(TextReportUpdaterCrashed);
        case UpdaterEnd::StillRunning:
            return t_(TextUpdaterStillRan);
        case UpdaterEnd::NotStarted:
            return t_(TextReportUpdaterNotStarted);
        }
        // Reached only for an end value the cases above do not name.
        return {};
    }

    struct KeyValue {
        QString caption;
        QString value;
        bool alert = false;
    };

    // Two columns with empty headers; each row is a caption cell and a value cell, and the alert
    // mark goes to the value cell only.
    void keyValueTable(const QList<KeyValue>& rows) {
        ReportBlock& table = doc_.addTable({{QString(), 5}, {QString(), 6}}, false);
        for (const KeyValue& row : rows)
            table.rows.append({{row.caption, false, true}, {row.value, row.alert, false}});
    }

    // The cover: identity lines, a key-value summary, and the data exchange sizes, then a page
    // break.
    void cover() {
        doc_.addTitle(t_(TextHandOverReport));
        doc_.addParagraph(Identity::SoftwareCode + QStringLiteral(" \u2013 ") +
                          Identity::ProductDescription);
        const CommParams& v = values();
        // With DHCP on the cable no fixed address applies, so the DHCP text is shown instead of
        // the octets.
        const QString cableAddress = v.flag(QString::fromLatin1(ParamName::EthConnDhcpCable))
                                         ? t_(TextDhcp)
                                         : address(v, QLatin1String(ParamAddress::EthernetIp));
        QString broker = v.text(QString::fromLatin1(ParamName::MqttServerUrl));
        const QString port = v.text(QString::fromLatin1(ParamName::MqttServerPort));
        // A port is added only when one is set: port 8883 gives the URL followed by ":8883".
        if (!port.isEmpty()) broker += QLatin1Char(':') + port;
        const HandoverFields& fields = data_.fields;
        // Two lines are marked: the update line unless the current images were installed, and the
        // images line when they are stale.
        keyValueTable({
            {t_(TextConfiguration), data_.configurationName},
            {t_(TextCustomer), orDash(fields.customer)},
            {t_(TextSite), orDash(fields.site)},
            {rowCaption(ParamRow::DeviceName, t_), rowValue(ParamRow::DeviceName, v, t_)},
            {t_(TextSerialNumber), orDash(fields.serialNumber)},
            {t_(TextFirmwareVersion), orDash(fields.firmwareVersion)},
            {t_(TextProfibusAddress), rowValue(ParamRow::ProfibusId, v, t_)},
            {t_(TextConnectionType), rowValue(ParamRow::DeviceType, v, t_)},
            {t_(TextCableAddress), cableAddress},
            // The address the images went to, beside the one configured: they may differ.
            {t_(TextAddressUpdated), updateSummary(), !installedCurrentImages()},
            {t_(TextBroker), broker},
            {t_(TextDate), when_.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {t_(TextProgramVersion),
             Identity::SoftwareCode + QLatin1Char(' ') + Identity::ProgramVersion},
            // Whether the checksums in this report are those of the images the device gets.
            {t_(TextImages), data_.images.current ? t_(TextImagesCurrent) : t_(TextImagesStale),
             !data_.images.current},
        });
        doc_.addSubheading(t_(TextDataExchange));
        doc_.addParagraph(t_(TextMasterIsThePlc));
        ReportBlock& table =
            doc_.addTable({{t_(TextDirection), 6}, {t_(TextBytes), 0}, {t_(TextUsedBy), 3}});
        // Each direction's byte count with the rules that use it: publish rules read the master's
        // outputs and subscribe rules write its inputs.
        table.rows.append({{t_(TextMasterOutputs)},
                           {QString::number(data_.masterOutputBytes)},
                           {t_(TextPublishRuleCount).arg(publish_.size())}});
        table.rows.append({{t_(TextMasterInputs)},
                           {QString::number(data_.masterInputBytes)},
                           {t_(TextSubscribeRuleCount).arg(subscribe_.size())}});
        doc_.addPageBreak();
    }

    // Lists, panel by panel, only the rows the editor's layout shows as in use. A collapsed,
    // disabled panel, or a panel with no such row, gets no heading.
    void parameters() {
        doc_.addHeading(t_(TextParameters));
        doc_.addParagraph(t_(TextPanelsInUse));
        const ParamLayout layout = paramLayout(values());
        for (int p = 0; p < ParamPanelCount; ++p) {
            const auto panel = static_cast<ParamPanel>(p);
            // Such a panel is skipped before its rows are looked at.
            if (layout.panel(panel) == PanelForce::CollapsedDisabled) continue;
            QList<KeyValue> rows;
            for (const ParamRowDef& def : paramRowDefs()) {
                if (panelOf(def.row) != panel) continue;
                const RowState& state = layout[def.row];
                // The baud rate is never editable, yet always in use.
                const bool inUse = state.enabled || def.kind == RowKind::FixedList;
                if (!state.visible || !inUse) continue;
                rows.append({rowCaption(def.row, t_), shownValue(def, values(), t_)});
            }
            if (rows.isEmpty()) continue;
            doc_.addSubheading(t_(panelHeaderText(panel)));
            keyValueTable(rows);
        }
    }

    // Marked for an outside or unplaced rule; overlaps alone leave the cell plain.
    ReportCell bytesCell(const RuleBytes& r) const { return {r.bytes, needsAttention(r), false}; }

    // The rule tables lie across their pages, one line for each rule: a topic or template
    // too long for its column is shortened in the middle and given whole in the appendix.
    void publishRules() {
        doc_.addPageBreak(true);
        // The heading counts the rules, so 12 publish rules give the title followed by "(12)".
        doc_.addHeading(QStringLiteral("%1 (%2)").arg(t_(TextPublishRules)).arg(publish_.size()));
        // With no rules, only the heading and a none paragraph are shown.
        if (publish_.isEmpty()) {
            doc_.addParagraph(t_(TextNone));
            return;
        }
        ReportBlock& table = doc_.addTable({{t_(TextRow), 0},
                                            {t_(TextTopic), 30, false, true},
                                            {t_(TextTemplateColumn), 22, false, true},
                                            {t_(TextMnemonic), 0},
                                            {t_(TextBytes), 0},
                                            {t_(TextDataType), 0},
                                            {t_(TextQoS), 0},
                                            {t_(TextRetained), 0},
                                            {t_(TextPublishWhen), 0},
                                            {t_(TextSwap), 0}});
        table.rowName = t_(TextPublishRule);
        table.rows.reserve(publish_.size());
        for (qsizetype i = 0; i < publish_.size(); ++i) {
            const PublishRule& rule = publish_.at(i);
            // The cells hold the rule's texts as read; only the bytes cell can carry the alert
            // mark.
            table.rows.append({{rowOf(data_.rows.publish, i)},
                               {rule.topic},
                               {rule.templateText},
                               {rule.mnemonic},
                               bytesCell(publishBytes_.at(i)),
                               {rule.dataType},
                               {rule.qos},
                               {yesNo(rule.retained, t_)},
                               {publishWhen(rule, t_)},
                               {swapText(rule.swap, rule.swapWord, t_)}});
        }
    }

    // Like the publish table, but without the retained and trigger columns, and with the topic and
    // template columns at 34 and 26 instead of 30 and 22.
    void subscribeRules() {
        // Follows the publish rules without a page break.
        doc_.addHeading(
            QStringLiteral("%1 (%2)").arg(t_(TextSubscribeRules)).arg(subscribe_.size()));
        if (subscribe_.isEmpty()) {
            doc_.addParagraph(t_(TextNone));
            return;
        }
        ReportBlock& table = doc_.addTable({{t_(TextRow), 0},
                                            {t_(TextTopic), 34, false, true},
                                            {t_(TextTemplateColumn), 26, false, true},
                                            {t_(TextMnemonic), 0},
                                            {t_(TextBytes), 0},
                                            {t_(TextDataType), 0},
                                            {t_(TextQoS), 0},
                                            {t_(TextSwap), 0}});
        table.rowName = t_(TextSubscribeRule);
        table.rows.reserve(subscribe_.size());
        for (qsizetype i = 0; i < subscribe_.size(); ++i) {
            const SubscribeRule& rule = subscribe_.at(i);
            table.rows.append({{rowOf(data_.rows.subscribe, i)},
                               {rule.topic},
                               {rule.templateText},
                               {rule.mnemonic},
                               bytesCell(subscribeBytes_.at(i)),
                               {rule.dataType},
                               {rule.qos},
                               {swapText(rule.swap, rule.swapWord, t_)}});
        }
    }

    // One area of the byte map: its rules in byte order, each with its mnemonic and what is
    // wrong with it, and the bytes no rule uses.
    template <class Rule>
    void byteMapArea(const QString& direction, const QString& use, int areaBytes,
                     const QList<Rule>& rules, const QList<RuleBytes>& bytes, ByteArea area,
                     int rulePrefixText) {
        // use holds a placeholder for the area's size, as in a text filled with 244.
        doc_.addSubheading(direction + QStringLiteral(": ") + use.arg(areaBytes));
        struct Line {
            qint64 firstByte;
            int rule; // -1: bytes no rule uses
            qint64 lastByte;
        };
        QList<Line> lines;
        // An unplaced rule gets the largest key and sorts last; rule lines carry a lastByte of 0,
        // which is read only for unused ranges.
        for (qsizetype i = 0; i < rules.size(); ++i)
            lines.append(
                {bytes.at(i).notPlaced ? std::numeric_limits<qint64>::max() : bytes.at(i).firstByte,
                 int(i), 0});
        // Each unused range of this area becomes a line with rule -1.
        for (const MapFinding& finding : map_.findings)
            if (finding.area == area && finding.kind == MapFindingKind::Unused)
                lines.append({finding.firstByte, -1, finding.lastByte});
        // Ties on the first byte go by rule number, so an unused range sorts before a rule
        // starting on the same byte.
        std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return a.firstByte != b.firstByte ? a.firstByte < b.firstByte : a.rule < b.rule;
        });
        // Checked after gathering: only an area with no rules and no unused ranges shows none.
        if (lines.isEmpty()) {
            doc_.addParagraph(t_(TextNone));
            return;
        }
        const QString prefix = t_(rulePrefixText) + QLatin1Char(' ');
        ReportBlock& table = doc_.addTable({{t_(TextBytes), 0},
                                            {t_(TextRule), 0},
                                            {t_(TextMnemonic), 0},
                                            {t_(TextDataType), 0},
                                            {t_(TextNote), 7}});
        table.rows.reserve(lines.size());
        for (const Line& line : lines) {
            if (line.rule < 0) {
                table.rows.append(
                    {{byteRange(line.firstByte, line.lastByte)}, {Dash}, {}, {}, {t_(TextNoRule)}});
                continue;
            }
            const RuleBytes& r = bytes.at(line.rule);
            const Rule& rule = rules.at(line.rule);
            const bool attention = needsAttention(r);
            // The rule is named by its list's text and its 1-based number, e.g. the third rule as
            // the prefix followed by 3; the three marked cells share the attention flag.
            table.rows.append({{r.bytes, attention, false},
                               {prefix + QString::number(line.rule + 1), attention, false},
                               {rule.mnemonic},
                               {rule.dataType},
                               {bytesNote(r, areaBytes, t_), attention, false}});
        }
    }

    void byteMap() {
        doc_.addPageBreak(false);
        doc_.addHeading(t_(TextByteMapTab));
        doc_.addParagraph(t_(TextMapMarks));
        // The master's outputs are the converter's Input area, which publish rules read; its
        // inputs are the Output area, which subscribe rules write.
        byteMapArea(t_(TextMasterOutputs), t_(TextReadByPublish), data_.masterOutputBytes, publish_,
                    publishBytes_, ByteArea::Input, TextPublishRule);
        byteMapArea(t_(TextMasterInputs), t_(TextWrittenBySubscribe), data_.masterInputBytes,
                    subscribe_, subscribeBytes_, ByteArea::Output, TextSubscribeRule);
        // The warnings come from the same map, with the subscribe rows used to name rules, and
        // follow both areas' tables.
        for (const QString& warning :
             overlapWarnings(ruleOverlaps(map_, data_.rows.subscribe), t_.table()))
            doc_.addParagraph(warning);
    }

    // What the live monitor saw, when the report is made while it runs.
    void commissioning() {
        // The whole section is left out when no live-monitor summary was given.
        if (!data_.commissioning) return;
        const CommissioningSummary& record = *data_.commissioning;
        doc_.addHeading(t_(TextCommissioningRecord));
        doc_.addParagraph(t_(TextWhatLiveMonitorReceived));
        // An empty seen list still leads on to the never-seen part below.
        if (record.seen.isEmpty()) {
            doc_.addParagraph(t_(TextNone));
        } else {
            ReportBlock& table = doc_.addTable({{t_(TextRule), 0},
                                                {t_(TextMnemonic), 2},
                                                {t_(TextTopic), 3},
                                                {t_(TextLastValue), 3},
                                                {t_(TextReceived), 0},
                                                {t_(TextMessages), 0}});
            for (const CommissioningLine& line : record.seen)
                table.rows.append({{line.list + QLatin1Char(' ') + QString::number(line.row)},
                                   {line.mnemonic},
                                   {line.topic},
                                   {line.value},
                                   {line.received.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                   {QString::number(line.count)}});
        }
        doc_.addSubheading(t_(TextRulesNeverSeen));
        if (record.neverSeen.isEmpty()) {
            doc_.addParagraph(t_(TextEveryRuleWasSeen));
            return;
        }
        ReportBlock& never =
            doc_.addTable({{t_(TextRule), 0}, {t_(TextMnemonic), 2}, {t_(TextTopic), 3}});
        // The rule cell of each never-seen rule is marked.
        for (const CommissioningLine& line : record.neverSeen)
            never.rows.append({{line.list + QLatin1Char(' ') + QString::number(line.row), true},
                               {line.mnemonic},
                               {line.topic}});
    }

    void certificates() {
        doc_.addHeading(t_(TextCertificates));
        // An empty or missing folder gives a none paragraph and no table.
        if (data_.certificates.isEmpty()) {
            doc_.addParagraph(t_(TextNone));
            return;
        }
        ReportBlock& table =
            doc_.addTable({{t_(TextFile), 3}, {t_(TextSubject), 5}, {t_(TextExpires), 0}});
        // A file that was not read as a certificate keeps its row with a no-certificate note, so a
        // private key still appears in the list.
        for (const CertificateSummary& c : data_.certificates) {
            if (c.readable)
                table.rows.append({{c.file},
                                   {c.subject},
                                   {c.expiry.toUTC().toString(QStringLiteral("yyyy-MM-dd"))}});
            else
                table.rows.append({{c.file}, {t_(TextNoCertificate)}, {}});
        }
    }

    // Each area's module count follows from its byte count through gsdModuleCount.
    void gsdModules() {
        doc_.addHeading(t_(TextGsdModules));
        ReportBlock& table =
            doc_.addTable({{t_(TextDirection), 1}, {t_(TextBytes), 0}, {t_(TextModules), 0}});
        // In the cover's order: the master's outputs, then its inputs.
        table.rows.append({{t_(TextMasterOutputs)},
                           {QString::number(data_.masterOutputBytes)},
                           {QString::number(gsdModuleCount(data_.masterOutputBytes))}});
        table.rows.append({{t_(TextMasterInputs)},
                           {QString::number(data_.masterInputBytes)},
                           {QString::number(gsdModuleCount(data_.masterInputBytes))}});
    }

    void images() {
        doc_.addHeading(t_(TextImages));
        const ImageChecksums& sums = data_.images;
        // With stale images no checksums are printed, only the marked notice.
        if (!sums.current) {
            doc_.addParagraph(t_(TextImagesNotCurrent), true);
            return;
        }
        ReportBlock& table = doc_.addTable({{t_(TextFile), 0}, {t_(TextSha256), 1, true}});
        table.rows.append(
            {{QStringLiteral("bank1.bin")}, {QString::fromLatin1(sums.bank1Sha256.toHex())}});
        table.rows.append(
            {{QStringLiteral("bank2.bin")}, {QString::fromLatin1(sums.bank2Sha256.toHex())}});
    }

    // The last update made from this configuration, as the update road recorded it.
    void lastUpdate() {
        doc_.addHeading(t_(TextLastUpdate));
        const std::optional<UpdateRecord>& update = data_.lastUpdate;
        if (!update) {
            doc_.addParagraph(t_(TextNoUpdateRecorded), true);
            return;
        }
        // An option outside 0 to 2 is clamped so the text index stays among the three option
        // texts: 5 shows as 2, -1 as 0.
        const int option = std::clamp(update->option, 0, 2);
        // Unlike installedCurrentImages, success and option are left out; this only says whether
        // the images sent match the current ones.
        const bool sentCurrent = data_.images.current &&
                                 update->bank1Sha256 == data_.images.bank1Sha256 &&
                                 update->bank2Sha256 == data_.images.bank2Sha256;
        keyValueTable({
            {t_(TextDate), dateText(update->when)},
            {t_(TextDeviceAddress), update->address},
            {t_(TextSent), t_(TextUpdateOptionFirst + option)},
            {t_(TextReadBack), update->readBack ? t_(TextYes) : t_(TextNo)},
            {t_(TextUpdater), updaterText(*update), !update->succeeded()},
            {t_(TextImagesSent), t_(sentCurrent ? TextCurrentImages : TextNotCurrentImages),
             !sentCurrent},
        });
        ReportBlock& table = doc_.addTable({{t_(TextFile), 0}, {t_(TextSha256), 1, true}});
        table.rows.append({{QStringLiteral("bank1.bin")},
                           {orDash(QString::fromLatin1(update->bank1Sha256.toHex()))}});
        table.rows.append({{QStringLiteral("bank2.bin")},
                           {orDash(QString::fromLatin1(update->bank2Sha256.toHex()))}});
    }

    // What the signatures confirm, as it stands: compiled or not, installed or not.
    QString signOffStatement() const {
        // Tried in order: stale images, then not installed, else the installed address and date.
        // lastUpdate is read only after installedCurrentImages has found it set.
        if (!data_.images.current) return t_(TextSignOffNotCompiled);
        if (!installedCurrentImages()) return t_(TextSignOffNotInstalled);
        return t_(TextSignOffInstalled)
            .arg(data_.lastUpdate->address, dateText(data_.lastUpdate->when));
    }

    void signOff() {
        doc_.addHeading(t_(TextSignOff));
        // The statement is marked unless the current images were installed.
        doc_.addParagraph(signOffStatement(), !installedCurrentImages());
        // Two signature blocks, installer and customer, each with name, company, date and
        // signature lines.
        doc_.addSignOff({t_(TextInstaller), t_(TextCustomer)},
                        {t_(TextName), t_(TextCompany), t_(TextDate), t_(TextSignature)});
    }
};

} // namespace

ReportDocument handoverReportDocument(const HandoverReportData& data, const TextTable& texts,
                                      const QDateTime& when) {
    // A new builder for each call: data and texts are held by reference and need only live for
    // this call.
    return ReportBuilder(data, texts, when).build();
}

void writeHandoverReport(const QString& configurationDir, const QString& pdfPath,
                         const TextTable& texts, const QDateTime& when,
                         const std::optional<CommissioningSummary>& commissioning,
                         const std::optional<HandoverFields>& fields) {
    // Declared outside the block so it outlives the gathered data, which is destroyed at the
    // block's end before rendering.
    ReportDocument document;
    {
        // The values are dropped once the pages are made of them.
        HandoverReportData data = gatherHandoverReportData(configurationDir);
        // Always replaced by the argument, so no summary given means no commissioning section;
        // fields replace the gathered ones only when given.
        data.commissioning = commissioning;
        if (fields) data.fields = *fields;
        document = handoverReportDocument(data, texts, when);
    }
    // The document is moved into the renderer, and the resulting PDF bytes go to pdfPath through
    // writeFileAtomically.
    writeFileAtomically(pdfPath, renderReportPdf(std::move(document)));
}
