#include "topics/topic_file_reader.h"

#include "common/xml_read.h"

#include <QXmlStreamReader>

const QString TopicFileReader::PublishList = QStringLiteral("MQTT_Publish");
const QString TopicFileReader::SubscribeList = QStringLiteral("MQTT_Subscribe");

namespace {

const QString OptionsElement = QStringLiteral("MQTT_Options");
const QString AllowCrLfElement = QStringLiteral("Option_Allow_CR_LF");

} // namespace

std::optional<QStringView> TopicFileRow::attribute(QStringView name) const {
    const qsizetype count = attributes_.size();
    for (qsizetype k = 0; k < count; ++k) {
        const qsizetype i = (next_ + k) % count;
        if (attributes_[i].qualifiedName() == name) {
            next_ = i + 1;
            return attributes_[i].value();
        }
    }
    return std::nullopt;
}

TopicFileReader::TopicFileReader(const QString& path, const RowHandler& onRow) {
    parse(readXmlFile(path), path, onRow);
}

TopicFileReader::List* TopicFileReader::listNamed(QStringView name) {
    if (name == PublishList) return &publish_;
    if (name == SubscribeList) return &subscribe_;
    return nullptr;
}

bool TopicFileReader::hasList(const QString& list) const {
    return list == PublishList ? publish_.found : list == SubscribeList && subscribe_.found;
}

void TopicFileReader::throwRowError(const QString& list) const {
    const List& l = list == PublishList ? publish_ : subscribe_;
    if (l.error) throw *l.error;
}

void TopicFileReader::parse(const QByteArray& data, const QString& pathForMessages,
                            const RowHandler& onRow) {
    // Given all bytes at once, the reader decodes them all before the first token, so bytes
    // that are not valid in the file's encoding are reported before anything else, wherever
    // they are (line 1).
    QXmlStreamReader xml(data);
    // Element and attribute names are taken as written, prefixes included.
    xml.setNamespaceProcessing(false);

    bool haveFirstNode = false;
    auto noteFirstNode = [&](FirstNode kind, QStringView name) {
        if (haveFirstNode) return;
        haveFirstNode = true;
        firstNode_ = kind;
        firstNodeName_ = name.toString();
    };

    // Depth of the element last opened: the root is 1, its lists 2, their rows 3.
    int depth = 0;
    bool rootIsFirstNode = false;
    List* list = nullptr; // the list whose rows are being read
    const QString* listName = nullptr;
    bool optionsSeen = false;
    bool inOptions = false;
    bool allowCrLfSeen = false;
    bool inAllowCrLf = false;
    bool allowCrLfHoldsElements = false;

    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            // An XML declaration is a node of its own, placed before the root element.
            if (!xml.documentVersion().isEmpty()) noteFirstNode(FirstNode::Other, u"xml");
            break;
        case QXmlStreamReader::Comment:
            if (depth == 0) noteFirstNode(FirstNode::Comment, {});
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (depth == 0) noteFirstNode(FirstNode::Other, xml.processingInstructionTarget());
            break;
        case QXmlStreamReader::StartElement: {
            ++depth;
            const QStringView name = xml.qualifiedName();
            if (depth == 1) {
                rootIsFirstNode = !haveFirstNode;
                noteFirstNode(FirstNode::Element, name);
            } else if (!rootIsFirstNode) {
                break;
            } else if (depth == 2) {
                List* named = listNamed(name);
                if (named && !named->found) {
                    named->found = true;
                    list = named;
                    listName = named == &publish_ ? &PublishList : &SubscribeList;
                } else if (name == OptionsElement && !optionsSeen) {
                    optionsSeen = true;
                    inOptions = true;
                }
            } else if (depth == 3 && list) {
                ++list->rows;
                if (list->error) break;
                const QXmlStreamAttributes attributes = xml.attributes();
                try {
                    onRow(*listName, TopicFileRow(name, attributes, list->rows, xml.lineNumber(),
                                                  xml.columnNumber()));
                } catch (const AppError& e) {
                    list->error = e;
                }
            } else if (depth == 3 && inOptions && name == AllowCrLfElement && !allowCrLfSeen) {
                allowCrLfSeen = true;
                inAllowCrLf = true;
                allowCrLf_.emplace();
            } else if (depth == 4 && inAllowCrLf) {
                allowCrLfHoldsElements = true;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (depth == 2) {
                list = nullptr;
                inOptions = false;
            } else if (depth == 3 && inAllowCrLf) {
                inAllowCrLf = false;
                if (allowCrLfHoldsElements) allowCrLf_.reset();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Blank pieces are no text, as in a document tree.
            if (depth == 3 && inAllowCrLf && !xml.text().trimmed().isEmpty())
                *allowCrLf_ += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        throw xmlSyntaxError(pathForMessages, xml.lineNumber(), xml.columnNumber(),
                             xml.errorString());
}
