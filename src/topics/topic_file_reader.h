#pragma once

#include "common/app_error.h"
#include "topics/topic_file_row.h"
#include "topics/topic_file_walk.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>

class CollectedRows;

// The one pass over MQTT_Set_Topic.xml that the topic table's reader and the image builder
// share. The file never becomes a document tree: each row of the lists MQTT_Publish and
// MQTT_Subscribe goes to the reader's row handler as the pass reaches it, and the pass keeps
// only the text of MQTT_Options/Option_Allow_CR_LF. The readers apply their own field rules
// and messages.
//
// A strict scan of the plain shape this program writes reads most files
// (topic_file_strict_scan.h) in a fraction of libxml2's time; it hands over exactly what
// libxml2 would, and gives up on anything else, which libxml2 then reads.
//
// libxml2 tokenizes the file, whatever encoding its byte-order mark or declaration names:
// a file not in UTF-8 is turned into UTF-8 by libxml2's converters first, so places are
// counted the same way in every encoding. Names are taken as written (prefixes included, no
// namespace processing); no entity but the predefined ones is expanded and nothing is
// loaded. The first fault ends the pass; its message names the file, the line and column and
// the reason (texts of the text table, from libxml2's error code). The rows before the fault
// are handed over first. The reading rules are TopicFileWalk's.
class TopicFileReader {
public:
    static const QString PublishList;
    static const QString SubscribeList;

    using FirstNode = TopicFileOutline::FirstNode;

    // list is PublishList or SubscribeList. An AppError the handler throws ends the handling
    // of that list (its later rows are skipped) and is kept for throwRowError.
    using RowHandler = std::function<void(const QString& list, const TopicFileRow& row)>;

    // Reads the whole file, rows to onRow. Throws AppError naming the file when it cannot be
    // read, is too large or is a symbolic link, and with the line and column when it is not
    // well-formed XML anywhere (after the lists too), is not valid in its encoding or is
    // outside the shape every XML file of ours keeps; such an error wins over what onRow threw.
    TopicFileReader(const QString& path, const RowHandler& onRow);

    // Which tokenizers read the file, in turn; tests compare them. The first constructor takes
    // StrictThenLibXml2.
    enum class Tokenizer { StrictThenLibXml2, LibXml2Only };
    TopicFileReader(const QString& path, const RowHandler& onRow, Tokenizer tokenizer);

    // The file's bytes, read already (pathForMessages names it in messages).
    TopicFileReader(QByteArray data, const QString& pathForMessages, const RowHandler& onRow,
                    Tokenizer tokenizer = Tokenizer::StrictThenLibXml2);

    // Whether the strict scan gave the rows (else libxml2 did).
    bool readStrictly() const { return readStrictly_; }

    FirstNode firstNode() const { return outline_.firstNode; }
    // The root element's name, or the target of a processing instruction (an XML
    // declaration's is "xml"); empty for a comment.
    const QString& firstNodeName() const { return outline_.firstNodeName; }

    // Whether the root holds the list PublishList or SubscribeList.
    bool hasList(const QString& list) const;

    // Throws the AppError the row handler threw for a row of this list, if it did.
    void throwRowError(const QString& list) const;

    // The text of the root's MQTT_Options/Option_Allow_CR_LF (its text and CDATA pieces that
    // are not blank, joined); nothing when it is missing or holds elements.
    const std::optional<QString>& allowCrLfText() const { return outline_.allowCrLf; }

private:
    using List = TopicFileOutline::List;
    const QString& nameOf(const List& list) const;
    // Hands the rows over; text and start are the UTF-8 the pass read (a row's line and column
    // are counted in it when asked for).
    void deliverCollected(CollectedRows& pass, const QByteArray& text, qsizetype start,
                          const RowHandler& onRow);
    void deliver(List& list, const RowHandler& onRow, const TopicFileRow& row);

    TopicFileOutline outline_;
    bool readStrictly_ = false;
};
