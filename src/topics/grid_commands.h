#pragma once

#include "topics/text_grid.h"
#include "topics/topic_columns.h"

#include <QList>
#include <QString>

// The topic editor's commands over many rows, widget-free: move, sort, fill, find. Each
// touches data cells only (rows 1.., columns 1..) and never changes the grid's size.

// Moves `count` rows from `firstRow` so that they start at `toRow` (counted in the grid as it
// is before the move); the rows between shift to make room. False when nothing moves.
bool moveTableRows(TextGrid& grid, int firstRow, int count, int toRow);

// Puts the filled rows in the order of one column's text, numbers as numbers (a stable
// sort: rows with the same text keep their order), into rows 1, 2, 3... and the blank rows
// after them. False when the order stays as it was.
bool sortTopicRows(TextGrid& grid, int column, bool descending);

// Fill down: each column's cell in the first of the rows is copied to the other rows.
void fillDown(TextGrid& grid, const QList<int>& rows, const QList<int>& columns);

// Fill series: like fill down, but a trailing number in the topic and the mnemonic counts
// on ("line/t1", "line/t2"..., zero padding kept) and Position advances by each rule's byte
// count (its Dimension) from the first row's Position.
void fillSeries(TextGrid& grid, TopicList list, const QList<int>& rows, const QList<int>& columns);

// The rows a filter shows: the filled rows whose topic, mnemonic or template holds the text
// (letter case aside); "byte N" (also "Byte N") shows the rules that use byte N. An empty
// filter shows every row. Ascending.
QList<int> matchingTopicRows(const TextGrid& grid, TopicList list, const QString& filter);

// The columns of the fields the commands know by name.
int topicColumnOf(TopicList list);
int mnemonicColumnOf(TopicList list);
int positionColumnOf(TopicList list);
int dimensionColumnOf(TopicList list);
