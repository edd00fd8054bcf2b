#pragma once

#include "topics/topic_table.h"

#include <QString>
#include <optional>

class TextTable;
class UserDialogs;

// The sizes of the PROFIBUS input and output areas, which bound the publish and
// subscribe positions.
struct TopicByteCounts {
    int Byte_IN = 244;
    int Byte_OUT = 244;
};

// Byte_IN and Byte_OUT from ParGen.xml: the root's PROFINET_NB_IN and PROFINET_NB_OUT read
// as decimal integers; a missing element, text that is not an integer, or a missing file
// gives 244. Throws AppError when the file is not well-formed XML.
TopicByteCounts ReadTopicByteCounts(const QString& parGenPath);

// True when a template is wrong: it holds an odd number of "$" characters.
bool Error_In_Topic_Template(const QString& text);

// The message of the first failing check: publish rules first, then subscribe rules,
// each list up to its first rule with a blank topic. The message is text 751, the row
// number and the check's text (for a position, followed by the largest allowed one).
std::optional<QString> topicCheckFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                         const TextTable& texts);

// The topic editor's check before saving: shows the first failure as an error and gives
// false, or gives true when every rule passes.
bool checkTopicTable(const TopicTable& table, const TopicByteCounts& bytes, const TextTable& texts,
                     UserDialogs& dialogs);
