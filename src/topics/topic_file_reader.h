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
// (topic_file_strict_scan.h); what it does not take, libxml2 reads. The file is tokenized by
// libxml2 when it is UTF-8 (Qt's stream reader builds every name and
// value one character at a time, which made it most of a compile run). libxml2 and Qt's
// reader do not refuse exactly the same documents and do not word their faults alike, so the
// libxml2 pass only collects: when it reports anything at all, or meets what it cannot hand
// over exactly as Qt's reader would, its rows are dropped and the file is read again by Qt's
// reader, which then gives the rows and messages. libxml2's rows go to the handler only once
// its pass succeeded, so none is handed over twice. Both tokenizers follow the reading rules
// of TopicFileWalk.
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
    // well-formed XML anywhere (after the lists too) or outside the shape every XML file of
    // ours keeps; such an error wins over what onRow threw.
    TopicFileReader(const QString& path, const RowHandler& onRow);

    // Which tokenizers read the file, in turn; tests compare them. The first constructor takes
    // StrictThenLibXml2ThenQt.
    enum class Tokenizer { StrictThenLibXml2ThenQt, LibXml2ThenQt, QtOnly };
    TopicFileReader(const QString& path, const RowHandler& onRow, Tokenizer tokenizer);

    // The file's bytes, read already (pathForMessages names it in messages).
    TopicFileReader(QByteArray data, const QString& pathForMessages, const RowHandler& onRow,
                    Tokenizer tokenizer = Tokenizer::StrictThenLibXml2ThenQt);

    // Whether the strict scan gave the rows, or libxml2's pass (else Qt's reader did).
    bool readStrictly() const { return readStrictly_; }
    bool readByLibXml2() const { return readByLibXml2_; }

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
    void parse(const QByteArray& data, const QString& pathForMessages, const RowHandler& onRow);
    // The strict scan, and libxml2's pass, over plain UTF-8 from byte start on (declaration:
    // an XML declaration begins it): each frees data when it read the file.
    bool parseStrictly(QByteArray& data, qsizetype start, const RowHandler& onRow);
    bool parseWithLibXml2(QByteArray& data, qsizetype start, bool declaration,
                          const RowHandler& onRow);
    // Hands the rows over; data and start are the file the pass read (a row's line and column
    // are counted in it when asked for).
    void deliverCollected(CollectedRows& pass, const QByteArray& data, qsizetype start,
                          const RowHandler& onRow);
    void deliver(List& list, const RowHandler& onRow, const TopicFileRow& row);

    TopicFileOutline outline_;
    bool readStrictly_ = false;
    bool readByLibXml2_ = false;
};
