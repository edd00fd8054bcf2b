#pragma once

#include "params/comm_params.h"
#include "topics/topic_columns.h"
#include "topics/topic_table.h"

#include <QString>
#include <optional>

class TextTable;

// The sizes of the PROFIBUS input and output areas, which bound the publish and
// subscribe positions.
struct TopicByteCounts {
    int inputBytes = 244;
    int outputBytes = 244;

    bool operator==(const TopicByteCounts&) const = default;
};

// inputBytes and outputBytes: PROFINET_NB_IN and PROFINET_NB_OUT as every reader takes them
// (params/profibus_byte_counts.h).
TopicByteCounts topicByteCountsOf(const CommParams& params);

// True when a template is wrong: it holds an odd number of "$" characters.
bool hasOddDollarSigns(const QString& text);

// A failed check: the list, the row as the user counts it, the editor's column and the file's
// attribute name of the field that fails, and the message.
struct TopicFailure {
    TopicList list = TopicList::Publish;
    int row = 0;
    int column = 0;
    QString attribute;
    QString message;
};

// The first failing check. First the editor's checks: publish rules, then subscribe rules,
// each rule checked, a rule with a blank topic failing (and a publish topic holding "+" or "#",
// a subscribe filter with "+" not a whole level or "#" not the whole last one). When both
// tables pass them, the checks that make sure the device can take every value, publish rules
// first again: QoS 0, 1 or 2; a data type of Int, SInt, Float, String or Base64 (trimmed, any
// case); the check boxes the image reads hold Y, N or nothing (any case); Position + Dimension (a
// subscribe template's bit fields where it has them) within the byte count; at most TopicEditorRows
// rules. A table that passes them all compiles. The message is text 751, the row number and
// the check's text (for a position, followed by the limit).
std::optional<TopicFailure> firstTopicFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                              const TextTable& texts,
                                              const TopicRowNumbers& rows = {});
// The message of the first failing check.
std::optional<QString> topicCheckFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                         const TextTable& texts);
