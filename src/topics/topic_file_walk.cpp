/*
 * Turns a tokenizer's calls into the file's outline, using depth to tell apart the root (1), the
 * lists (2), the rows (3) and the option's inner elements. Lists and the option are looked for
 * only when the root element is the document's first node. Each is taken from the first child of
 * its name.
 */
#include "topics/topic_file_walk.h"

#include "topics/topic_file_reader.h"

namespace {

const QString OptionsElement = QStringLiteral("MQTT_Options");
const QString AllowCrLfElement = QStringLiteral("Option_Allow_CR_LF");

} // namespace

void TopicFileWalk::comment() {
    if (depth_ == 0) noteFirstNode(TopicFileOutline::FirstNode::Comment, {});
}

void TopicFileWalk::processingInstruction(QAnyStringView target) {
    if (depth_ == 0) noteFirstNode(TopicFileOutline::FirstNode::Other, target);
}

TopicFileOutline::List* TopicFileWalk::startElement(QAnyStringView name) {
    ++depth_;
    if (depth_ == 1) {
        // A comment or processing instruction was noted before the root, so nothing under this
        // root counts.
        rootIsFirstNode_ = !haveFirstNode_;
        noteFirstNode(TopicFileOutline::FirstNode::Element, name);
    } else if (!rootIsFirstNode_) {
        return nullptr;
    } else if (depth_ == 2) {
        TopicFileOutline::List* named = name == TopicFileReader::PublishList ? &outline_.publish
                                        : name == TopicFileReader::SubscribeList
                                            ? &outline_.subscribe
                                            : nullptr;
        if (named && !named->found) {
            named->found = true;
            list_ = named;
        } else if (name == OptionsElement && !optionsSeen_) {
            optionsSeen_ = true;
            inOptions_ = true;
        }
    } else if (depth_ == 3 && list_) {
        // The count is read right after this increment, so a list's first row sees rows == 1,
        // matching TopicFileRow::number.
        ++list_->rows;
        return list_;
    } else if (depth_ == 3 && inOptions_ && name == AllowCrLfElement && !allowCrLfSeen_) {
        allowCrLfSeen_ = true;
        inAllowCrLf_ = true;
        // Emplacing makes an option with no text read as an empty string, not as missing.
        outline_.allowCrLf.emplace();
    } else if (depth_ == 4 && inAllowCrLf_) {
        allowCrLfHoldsElements_ = true;
    }
    return nullptr;
}

void TopicFileWalk::endElement() {
    if (depth_ == 2) {
        list_ = nullptr;
        inOptions_ = false;
    } else if (depth_ == 3 && inAllowCrLf_) {
        inAllowCrLf_ = false;
        // An element inside the option leaves it with no text at all, even if pieces were already
        // appended.
        if (allowCrLfHoldsElements_) outline_.allowCrLf.reset();
    }
    --depth_;
}

void TopicFileWalk::text(QStringView piece) {
    // Blank pieces are no text, as in a document tree.
    if (inOptionText() && !piece.trimmed().isEmpty()) *outline_.allowCrLf += piece;
}

void TopicFileWalk::noteFirstNode(TopicFileOutline::FirstNode kind, QAnyStringView name) {
    if (haveFirstNode_) return;
    haveFirstNode_ = true;
    outline_.firstNode = kind;
    outline_.firstNodeName = name.toString();
}
