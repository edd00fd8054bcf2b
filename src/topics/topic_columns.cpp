/*
 * Defines the column layouts of the publish and subscribe editor tables and answers questions
 * about them: which columns are hidden, the last visible one, which hold check boxes, and which
 * values a cell offers. Each layout is built once, on first use, into a function-local static, and
 * every query walks that shared list, matching entries by their column number. The pick lists for
 * QoS, data type and template are also built once and shared by the layouts and by pickListOf.
 * pickListValue then maps typed text onto one of those items.
 */
#include "topics/topic_columns.h"

#include "common/text_index.h"
#include "topics/rule_values.h"

namespace {

using E = TopicCellEditor;

// templateColumn returns 10 for this layout and 12 for the subscribe one, so the template entries
// must keep those numbers.
QList<TopicColumn> makePublishColumns() {
    return {
        {0, E::RowNumber, TextPublishRowNumberColumn, -1, 40},
        {1, E::Text, TextTopic, TextPublishTopicHint, 300},
        {2, E::CheckBox, TextRetained, TextPublishRetainedHint, 60},
        {3, E::List, TextQoS, TextPublishQosHint, 80, qosItems()},
        {4, E::List, TextDataType, TextPublishDataTypeHint, 80, dataTypeItems()},
        {5, E::Text, TextPublishDimensionColumn, TextPublishDimensionHint, 80},
        {6, E::Text, TextPublishPositionColumn, TextPublishPositionHint, 80},
        {7, E::Text, TextIpAddressColumn, -1, 0},
        {8, E::CheckBox, TextHexColumn, -1, 0},
        {9, E::Text, TextInputTemplateColumn, -1, 0},
        {10, E::Template, TextTemplateColumn, TextPublishTemplateHint, 130, templateItems()},
        {11, E::CheckBox, TextOnChangeColumn, TextOnChangeHint, 75},
        {12, E::CheckBox, TextOnCommandColumn, TextOnCommandHint, 55},
        {13, E::CheckBox, TextOnTimerColumn, TextOnTimerHint, 64},
        {14, E::Text, TextTimeMsColumn, TextTimeMsHint, 70},
        {15, E::Text, TextChannelColumn, -1, 0},
        {16, E::CheckBox, TextSwap, TextPublishSwapHint, 40},
        {17, E::CheckBox, TextSwapWordColumn, TextPublishSwapWordHint, 80},
        {18, E::Text, TextMnemonic, TextPublishMnemonicHint, 170},
    };
}

QList<TopicColumn> makeSubscribeColumns() {
    return {
        {0, E::RowNumber, TextSubscribeRowNumberColumn, -1, 40},
        {1, E::Text, TextSubscribeTopicColumn, TextSubscribeTopicHint, 300},
        {2, E::CheckBox, TextSubscribeRetainedColumn, -1, 0},
        {3, E::List, TextSubscribeQosColumn, TextSubscribeQosHint, 80, qosItems()},
        {4, E::List, TextSubscribeDataTypeColumn, TextSubscribeDataTypeHint, 80, dataTypeItems()},
        {5, E::Text, TextSubscribeDimensionColumn, TextSubscribeDimensionHint, 80},
        {6, E::Text, TextSubscribePositionColumn, TextSubscribePositionHint, 80},
        {7, E::Text, TextIpAddressColumn, -1, 0},
        {8, E::Text, TextPortColumn, -1, 0},
        {9, E::Text, TextTypeColumn, -1, 0},
        {10, E::Text, TextInputTemplateColumn, -1, 0},
        {11, E::CheckBox, TextHexColumn, -1, 0},
        {12, E::Template, TextSubscribeTemplateColumn, TextSubscribeTemplateHint, 130,
         templateItems()},
        {13, E::CheckBox, TextSwap, TextSubscribeSwapHint, 40},
        {14, E::CheckBox, TextSwapWordColumn, TextSubscribeSwapWordHint, 80},
        {15, E::Text, TextSubscribeMnemonicColumn, TextSubscribeMnemonicHint, 220},
    };
}

} // namespace

const QStringList& qosItems() {
    static const QStringList items = {QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("2")};
    return items;
}

const QStringList& dataTypeItems() {
    // The names come from dataTypeNames, so the list offers the data types in the editor's order.
    static const QStringList items = [] {
        QStringList names;
        for (const DataTypeName& type : dataTypeNames())
            names.append(type.name);
        return names;
    }();
    return items;
}

const QStringList& templateItems() {
    static const QStringList items = {QStringLiteral("$VALUE$")};
    return items;
}

const QList<TopicColumn>& topicColumns(TopicList list) {
    // Both layouts are built on the first call, and the references returned stay valid from then
    // on.
    static const QList<TopicColumn> publish = makePublishColumns();
    static const QList<TopicColumn> subscribe = makeSubscribeColumns();
    return list == TopicList::Publish ? publish : subscribe;
}

// These numbers match the E::Template entries of the two layouts.
int templateColumn(TopicList list) {
    return list == TopicList::Publish ? 10 : 12;
}

QSet<int> hiddenTopicColumns(TopicList list) {
    QSet<int> hidden;
    for (const TopicColumn& column : topicColumns(list))
        if (column.hidden()) hidden.insert(column.column);
    return hidden;
}

// Gives the column of the last entry in list order that is not hidden, or 0 if every entry is
// hidden.
int lastVisibleTopicColumn(TopicList list) {
    int last = 0;
    for (const TopicColumn& column : topicColumns(list))
        if (!column.hidden()) last = column.column;
    return last;
}

// The first entry with this number decides, and a number with no entry is not a check box.
bool isCheckBoxColumn(TopicList list, int column) {
    for (const TopicColumn& c : topicColumns(list))
        if (c.column == column) return c.editor == TopicCellEditor::CheckBox;
    return false;
}

// Check boxes offer "Y" and "N", and list columns offer their items. Text columns, template
// columns (even though they carry templateItems) and unknown numbers give an empty list.
QStringList pickListOf(TopicList list, int column) {
    for (const TopicColumn& topicColumn : topicColumns(list)) {
        if (topicColumn.column != column) continue;
        if (topicColumn.editor == TopicCellEditor::CheckBox)
            return {QStringLiteral("Y"), QStringLiteral("N")};
        if (topicColumn.editor == TopicCellEditor::List) return topicColumn.items;
    }
    return {};
}

// Case and surrounding blanks are ignored, and the item's own spelling is returned: " y " against
// {"Y", "N"} gives "Y". No match gives nullopt.
std::optional<QString> pickListValue(const QString& value, const QStringList& items) {
    const QString trimmed = value.trimmed();
    for (const QString& item : items)
        if (item.compare(trimmed, Qt::CaseInsensitive) == 0) return item;
    return std::nullopt;
}

QString quotedPickList(const QStringList& items) {
    // {"0", "1", "2"} gives "0", "1", "2", each in quotes; an empty list gives just two quote
    // marks.
    return QLatin1Char('"') + items.join(QStringLiteral("\", \"")) + QLatin1Char('"');
}
