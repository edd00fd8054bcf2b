/*
 * Turns the stored names and values of a configuration difference into the captions and values the
 * parameter and topic editors show, in the program's language. Parameter captions come from the
 * parameter row definitions with the panel header put in front. Parameter values are read through
 * the communication parameter definitions, by kind. Rule captions and values go through the
 * publish or subscribe field lists and the topic columns. Each function falls back to the stored
 * name or value when no definition matches, so an unknown element still shows something.
 */
#include "ui/configurations/compare_captions.h"

#include "common/text_index.h"
#include "params/comm_params_schema.h"
#include "params/param_layout.h"
#include "params/param_rows.h"
#include "texts/text_table.h"
#include "topics/topic_columns.h"
#include "topics/topic_table.h"

namespace {

// Checked before any table lookup in both paramCaption and paramShownValue; this element's stored
// value is "Y" for On, compared case-sensitively.
const QString OptionName = QStringLiteral("Option_Allow_CR_LF");

QString onOff(bool on, const TextTable& texts) {
    return texts.text(on ? TextOn : TextOff);
}

// Only this exact table name counts as publish; any other name, an unknown one too, is read with
// the subscribe definitions.
bool isPublish(const QString& table) {
    return table == QLatin1String("MQTT_Publish");
}

// The column of a rule attribute, -1 when the table has no such attribute.
int columnOf(const QString& table, const QString& attribute) {
    // The lambda takes either field list and returns the column of the first field whose attribute
    // matches exactly.
    const auto find = [&](const auto& fields) {
        for (const auto& field : fields)
            if (attribute == QLatin1String(field.attribute)) return field.column;
        return -1;
    };
    return isPublish(table) ? find(publishRuleFields()) : find(subscribeRuleFields());
}

// The field's column is checked against the size of topicColumns before indexing, so a field
// naming a column beyond the list gives nullptr, not an out-of-range read.
const TopicColumn* columnDef(const QString& table, const QString& attribute) {
    const int column = columnOf(table, attribute);
    const QList<TopicColumn>& columns =
        topicColumns(isPublish(table) ? TopicList::Publish : TopicList::Subscribe);
    return column >= 0 && column < columns.size() ? &columns.at(column) : nullptr;
}

} // namespace

namespace {

// The panel's header before the caption, as the editor shows the row: the same caption
// ("Password", "Server URL") stands in several panels.
QString inPanel(ParamRow row, const QString& caption, const TextTable& texts) {
    // The header is trimmed so its surrounding spaces do not end up before the ": " separator.
    return texts.text(panelHeaderText(panelOf(row))).trimmed() + QStringLiteral(": ") + caption;
}

} // namespace

QString paramCaption(const QString& element, const TextTable& texts) {
    if (element == OptionName) return texts.text(TextAllowCrLf);
    // Rows are tried in order and the first row matching the whole element, or matching as one
    // byte of an address, wins.
    for (const ParamRowDef& def : paramRowDefs()) {
        // A row without a caption (caption below 0) is never matched by its whole element name.
        if (def.element == element && def.caption >= 0)
            return inPanel(def.row, texts.text(def.caption).trimmed(), texts);
        // A byte element is the prefix plus exactly one digit: for a five-character prefix, the
        // element has six characters, and its last digit, say "3", becomes the second argument of
        // TextByteOf.
        if (!def.octetPrefix.isEmpty() && element.size() == def.octetPrefix.size() + 1 &&
            element.startsWith(def.octetPrefix) && element.back().isDigit())
            return inPanel(
                def.row,
                texts.text(TextByteOf).arg(texts.text(def.caption).trimmed(), element.right(1)),
                texts);
    }
    // No row matched: the element name itself is the caption.
    return element;
}

QString paramShownValue(const QString& element, const QString& value, const TextTable& texts) {
    if (element == OptionName) return onOff(value == QLatin1String("Y"), texts);
    const int position = commParamPosition(element);
    // An element the communication parameters do not know is shown exactly as stored.
    if (position < 0) return value;
    const ParamDef& def = commParamDefs().at(position);
    switch (def.kind) {
    case ParamKind::Flag:
        // The trimmed value must read as 1; under ExactlyOne the untrimmed text must also be
        // exactly "1", so " 1" shows Off there and On under any other reading.
        return onOff(value.trimmed().toInt() == 1 && (def.flagReading != FlagReading::ExactlyOne ||
                                                      value == QLatin1String("1")),
                     texts);
    case ParamKind::Index:
    case ParamKind::Item: {
        if (!def.pickList) return value;
        bool number = false;
        // An Index stores the position as a number; an Item stores the entry text, and its
        // position is looked up in the entries.
        const int index = def.kind == ParamKind::Index ? value.toInt(&number)
                                                       : int(def.pickList->entries.indexOf(value));
        // A failed toInt returns 0, so the number check keeps a non-numeric Index value such as
        // "abc" from showing entry 0; it is shown raw instead.
        if (index < 0 || index >= def.pickList->entries.size() ||
            (def.kind == ParamKind::Index && !number))
            return value;
        // shownTexts may be shorter than entries; a missing text gives -1, and the entry itself is
        // shown.
        const int text = def.pickList->shownTexts.value(index, -1);
        return text >= 0 ? texts.text(text) : def.pickList->entries.at(index);
    }
    default:
        return value;
    }
}

QString ruleCaption(const QString& table, int row, const TextTable& texts) {
    const QString name =
        isPublish(table) ? texts.text(TextPublishTable) : texts.text(TextSubscribeTable);
    // The table's display name fills the first placeholder and the row number as given fills the
    // second.
    return texts.text(TextRuleOf).arg(name).arg(row);
}

QString ruleFieldCaption(const QString& table, const QString& attribute, const TextTable& texts) {
    const TopicColumn* column = columnDef(table, attribute);
    // A missing column or a column without header text leaves the stored attribute name as the
    // caption.
    if (!column || column->headerText < 0) return attribute;
    // simplified folds a header split over several lines into one line, so it fits a grid cell.
    const QString title = texts.text(column->headerText).simplified();
    return title.isEmpty() ? attribute : title;
}

QString ruleShownValue(const QString& table, const QString& attribute, const QString& value,
                       const TextTable& texts) {
    const TopicColumn* column = columnDef(table, attribute);
    // Only check-box columns are translated; "y" or "Y" shows On, and any other value shows Off.
    if (!column || column->editor != TopicCellEditor::CheckBox) return value;
    return onOff(value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0, texts);
}
