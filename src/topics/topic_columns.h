#pragma once

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// The columns of the topic editor's two tables, as data: column 0 is the row number
// ("N"), the others hold the rule fields at the columns of the rule tables. Columns that
// this model never shows still hold the carried fields.

enum class TopicCellEditor {
    RowNumber, // not editable
    Text,
    CheckBox, // "Y" / "N"; "" (never touched) shows as cleared
    List,     // a drop-down list of fixed items
    Template, // free text with a drop-down offering "$VALUE$"; double-click: template dialog
};

struct TopicColumn {
    int column;
    TopicCellEditor editor = TopicCellEditor::Text;
    int headerText = -1;    // text index of the title (also of a column never shown)
    int hintText = -1;      // text index of the title's hint; -1: none
    int width = 0;          // 0: never shown
    QStringList items = {}; // the drop-down list's items

    bool hidden() const { return width == 0; }
};

enum class TopicList { Publish, Subscribe };

// Every column of the table, in column order, hidden ones included.
const QList<TopicColumn>& topicColumns(TopicList list);

// Whether the column holds a check box ("Y" / "N" / "").
bool isCheckBoxColumn(TopicList list, int column);

// The column that holds the template (publish 10, subscribe 12).
int templateColumn(TopicList list);
// The columns never shown (row-number column excluded).
QSet<int> hiddenTopicColumns(TopicList list);
// The last column shown.
int lastVisibleTopicColumn(TopicList list);

// The item lists of the drop-down columns.
const QStringList& qosItems();
const QStringList& dataTypeItems();
const QStringList& templateItems();

// The values a column offers: a drop-down column's items, "Y" and "N" for a check box;
// empty for a free-text column.
QStringList pickListOf(TopicList list, int column);
// A value of a pick list as the list holds it: blanks around it and the letter case do not
// count. Nothing when the value is not on the list.
std::optional<QString> pickListValue(const QString& value, const QStringList& items);
// The items as a message lists them: "0", "1", "2".
QString quotedPickList(const QStringList& items);
