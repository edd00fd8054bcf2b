/*
 * Moves rules between the topic editor's grids and rule lists through field tables, each pairing a
 * column with the rule member it holds. Writing places each rule at its file row when all of them
 * fit, and from row 1 otherwise. Reading collects one rule per filled row, in row order.
 */
#include "topics/topic_grid_rules.h"

namespace {

template <class Rule>
void writeRules(TextGrid& grid, const QList<Rule>& rules, const QList<RuleField<Rule>>& fields,
                const QList<int>& rows) {
    // Row 0 holds the titles, so a grid of N rows takes at most N-1 rules.
    const int count = int(qMin<qsizetype>(rules.size(), grid.rowCount() - 1));
    // File rows are used only when there is one per rule and the last one fits. For example, rows
    // {2,5} in a 4-row grid fail because 5 >= 4, so the rules go to rows 1 and 2.
    const bool atFileRows =
        rows.size() == rules.size() && !rows.isEmpty() && rows.last() < grid.rowCount();
    for (int i = 0; i < count; ++i)
        for (const RuleField<Rule>& field : fields)
            grid.setCell(atFileRows ? rows[i] : i + 1, field.column, rules[i].*field.member);
}

template <class Rule>
QList<Rule> rulesOf(const TextGrid& grid, const QList<RuleField<Rule>>& fields) {
    QList<Rule> rules;
    for (int row : filledTopicRows(grid)) {
        Rule rule;
        for (const RuleField<Rule>& field : fields)
            rule.*field.member = grid.cell(row, field.column);
        rules.append(rule);
    }
    return rules;
}

bool rowIsFilled(const TextGrid& grid, int row) {
    // Column 0 holds the row number, and check-box cells are skipped, so a ticked box alone does
    // not make a row a rule.
    for (int column = 1; column < grid.columnCount(); ++column)
        if (!grid.isCheckBoxColumn(column) && !grid.cell(row, column).trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

QList<int> filledTopicRows(const TextGrid& grid) {
    QList<int> rows;
    for (int row = 1; row < grid.rowCount(); ++row)
        if (rowIsFilled(grid, row)) rows.append(row);
    return rows;
}

TextGrid emptyTopicGrid(TopicList list) {
    const QList<TopicColumn>& columns = topicColumns(list);
    TextGrid grid(TopicEditorRows + 1, int(columns.size()));
    for (const TopicColumn& column : columns)
        if (column.editor == TopicCellEditor::CheckBox) grid.setCheckBoxColumn(column.column);
    for (int row = 1; row < grid.rowCount(); ++row)
        grid.setCell(row, 0, QString::number(row));
    return grid;
}

void writePublishRules(TextGrid& grid, const QList<PublishRule>& rules, const QList<int>& rows) {
    writeRules(grid, rules, publishRuleFields(), rows);
}

void writeSubscribeRules(TextGrid& grid, const QList<SubscribeRule>& rules,
                         const QList<int>& rows) {
    writeRules(grid, rules, subscribeRuleFields(), rows);
}

QList<PublishRule> publishRulesOf(const TextGrid& grid) {
    return rulesOf(grid, publishRuleFields());
}

QList<SubscribeRule> subscribeRulesOf(const TextGrid& grid) {
    return rulesOf(grid, subscribeRuleFields());
}
