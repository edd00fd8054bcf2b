#pragma once

#include "topics/collected_rows.h"

// The first and quickest pass over MQTT_Set_Topic.xml: a scanner of the plain shape this
// program writes (elements with ASCII names, attributes in double or single quotes with the
// predefined entities and character references, blanks between elements, comments, UTF-8
// values), collecting the rows as libxml2's pass does. Anything else (an XML declaration, a
// document type, CDATA, a processing instruction, text outside the option, a name with a
// colon or a letter outside ASCII, a fault) makes it give up at once, and libxml2's pass reads
// the file instead; so what it accepts it hands over exactly as that pass would.
class TopicFileStrictScan : public CollectedRows {
public:
    // data from start on (after a byte-order mark); data must outlive the scan.
    TopicFileStrictScan(const QByteArray& data, qsizetype start);

    // Whether the whole file was read by the strict rules.
    bool run();

private:
    struct Attribute {
        qsizetype name;   // where the name starts in the file
        qsizetype length; // of the name
    };

    bool scan();
    bool element();
    bool endTag();
    bool comment();
    bool content();
    bool name(qsizetype& length);
    bool attributeValue();
    bool reference();
    bool blank() const;
    void endPiece();

    const QByteArray& data_;
    const char* d_;
    qsizetype size_;
    qsizetype at_;
    TopicFileWalk walk_{collectedOutline};
    std::vector<std::pair<qsizetype, qsizetype>> open_; // names of the open elements
    std::vector<Attribute> attributes_;                 // of the start tag being read
    char* out_ = nullptr; // where the next value byte goes in collectedValues
    QByteArray piece_;    // text of the option not yet handed to the walk
};
