#pragma once

#include "topics/topic_columns.h"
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

    bool operator==(const TopicByteCounts&) const = default;
};

// The counts from the texts of PROFINET_NB_IN and PROFINET_NB_OUT: decimal integers, any
// other text 244.
TopicByteCounts topicByteCountsOf(const QString& byteIn, const QString& byteOut);

// Byte_IN and Byte_OUT from ParGen.xml: the root's PROFINET_NB_IN and PROFINET_NB_OUT read
// as decimal integers; a missing element, text that is not an integer, or a missing file
// gives 244. Throws AppError when the file is not well-formed XML.
TopicByteCounts ReadTopicByteCounts(const QString& parGenPath);

// True when a template is wrong: it holds an odd number of "$" characters.
bool Error_In_Topic_Template(const QString& text);

// The row number of each rule as the user sees it: the editor skips blank rows, so its
// rules need not stand in rows 1, 2, 3... An empty list means rule i is row i + 1.
struct TopicRowNumbers {
    QList<int> publish;
    QList<int> subscribe;
};

// A failed check: the list, the row as the user counts it, the editor's column and the file's
// attribute name of the field that fails, and the message.
struct TopicFailure {
    TopicList list = TopicList::Publish;
    int row = 0;
    int column = 0;
    QString attribute;
    QString message;
};

// The first failing check: publish rules first, then subscribe rules; every rule is
// checked, and a rule with a blank topic fails. The message is text 751, the row number
// and the check's text (for a position, followed by the largest allowed one).
std::optional<TopicFailure> firstTopicFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                              const TextTable& texts,
                                              const TopicRowNumbers& rows = {});
// The message of the first failing check.
std::optional<QString> topicCheckFailure(const TopicTable& table, const TopicByteCounts& bytes,
                                         const TextTable& texts);

// The topic editor's check before saving: shows the first failure as an error and gives
// false, or gives true when every rule passes.
bool checkTopicTable(const TopicTable& table, const TopicByteCounts& bytes, const TextTable& texts,
                     UserDialogs& dialogs);
