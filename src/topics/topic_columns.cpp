#include "topics/topic_columns.h"

namespace {

using E = TopicCellEditor;

QList<TopicColumn> makePublishColumns() {
    return {
        {0, E::RowNumber, 714, -1, 40},
        {1, E::Text, 715, 719, 300},
        {2, E::CheckBox, 716, 720, 60},
        {3, E::List, 717, 721, 80, qosItems()},
        {4, E::List, 737, 740, 80, dataTypeItems()},
        {5, E::Text, 738, 741, 80},
        {6, E::Text, 739, 742, 80},
        {7, E::Text, 765, -1, 0},
        {8, E::CheckBox, 766, -1, 0},
        {9, E::Text, 767, -1, 0},
        {10, E::Template, 735, 736, 130, templateItems()},
        {11, E::CheckBox, 781, 782, 75},
        {12, E::CheckBox, 783, 786, 55},
        {13, E::CheckBox, 784, 787, 64},
        {14, E::Text, 785, 788, 70},
        {15, E::Text, 768, -1, 0},
        {16, E::CheckBox, 793, 795, 40},
        {17, E::CheckBox, 794, 796, 80},
        {18, E::Text, 718, 722, 170},
    };
}

QList<TopicColumn> makeSubscribeColumns() {
    return {
        {0, E::RowNumber, 724, -1, 40},
        {1, E::Text, 725, 729, 300},
        {2, E::CheckBox, 769, -1, 0},
        {3, E::List, 727, 731, 80, qosItems()},
        {4, E::List, 743, 747, 80, dataTypeItems()},
        {5, E::Text, 744, 748, 80},
        {6, E::Text, 745, 749, 80},
        {7, E::Text, 765, -1, 0},
        {8, E::Text, 770, -1, 0},
        {9, E::Text, 771, -1, 0},
        {10, E::Text, 767, -1, 0},
        {11, E::CheckBox, 766, -1, 0},
        {12, E::Template, 746, 750, 130, templateItems()},
        {13, E::CheckBox, 793, 797, 40},
        {14, E::CheckBox, 794, 798, 80},
        {15, E::Text, 728, 732, 220},
    };
}

} // namespace

const QStringList& qosItems() {
    static const QStringList items = {QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("2")};
    return items;
}

const QStringList& dataTypeItems() {
    static const QStringList items = {QStringLiteral("Int"), QStringLiteral("SInt"),
                                      QStringLiteral("Float"), QStringLiteral("String"),
                                      QStringLiteral("Base64")};
    return items;
}

const QStringList& templateItems() {
    static const QStringList items = {QStringLiteral("$VALUE$")};
    return items;
}

const QList<TopicColumn>& topicColumns(TopicList list) {
    static const QList<TopicColumn> publish = makePublishColumns();
    static const QList<TopicColumn> subscribe = makeSubscribeColumns();
    return list == TopicList::Publish ? publish : subscribe;
}

int templateColumn(TopicList list) {
    return list == TopicList::Publish ? 10 : 12;
}

QSet<int> hiddenTopicColumns(TopicList list) {
    QSet<int> hidden;
    for (const TopicColumn& column : topicColumns(list))
        if (column.hidden()) hidden.insert(column.column);
    return hidden;
}

int lastVisibleTopicColumn(TopicList list) {
    int last = 0;
    for (const TopicColumn& column : topicColumns(list))
        if (!column.hidden()) last = column.column;
    return last;
}

bool isCheckBoxColumn(TopicList list, int column) {
    for (const TopicColumn& c : topicColumns(list))
        if (c.column == column) return c.editor == TopicCellEditor::CheckBox;
    return false;
}

QStringList pickListOf(TopicList list, int column) {
    for (const TopicColumn& topicColumn : topicColumns(list)) {
        if (topicColumn.column != column) continue;
        if (topicColumn.editor == TopicCellEditor::CheckBox)
            return {QStringLiteral("Y"), QStringLiteral("N")};
        if (topicColumn.editor == TopicCellEditor::List) return topicColumn.items;
    }
    return {};
}

std::optional<QString> pickListValue(const QString& value, const QStringList& items) {
    const QString trimmed = value.trimmed();
    for (const QString& item : items)
        if (item.compare(trimmed, Qt::CaseInsensitive) == 0) return item;
    return std::nullopt;
}

QString quotedPickList(const QStringList& items) {
    return QLatin1Char('"') + items.join(QStringLiteral("\", \"")) + QLatin1Char('"');
}
