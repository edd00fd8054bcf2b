#pragma once

#include "topics/text_grid.h"
#include "topics/topic_columns.h"
#include "topics/topic_table.h"

// The topic editor's tables as grids: row 0 holds the titles, column 0 the row numbers,
// and rule n fills row n at the columns of its fields. Each grid has TopicEditorRows rule
// rows and one column per entry of topicColumns(), hidden ones included.

// An empty grid of the list's size: titles and cells empty, row numbers written, the
// check-box columns marked.
TextGrid emptyTopicGrid(TopicList list);

// Writes the rules into a grid made by emptyTopicGrid: each at its row in the file (rows, as
// TopicFile gives them) when every one fits the grid, so the editor names rows as the checks
// of the file do; else, and without rows, into rows 1, 2, 3... Rules past the last row are
// left out (the caller warns about them).
void writePublishRules(TextGrid& grid, const QList<PublishRule>& rules,
                       const QList<int>& rows = {});
void writeSubscribeRules(TextGrid& grid, const QList<SubscribeRule>& rules,
                         const QList<int>& rows = {});

// The rows that hold anything, check boxes aside, in order: a blank row between rules
// is skipped, never the end of the list.
QList<int> filledTopicRows(const TextGrid& grid);

// The rules of the filled rows (filledTopicRows), in order; a filled row with a blank
// topic is a rule too, so that the checks can name it.
QList<PublishRule> publishRulesOf(const TextGrid& grid);
QList<SubscribeRule> subscribeRulesOf(const TextGrid& grid);
