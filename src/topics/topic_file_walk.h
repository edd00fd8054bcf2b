#pragma once

#include "common/app_error.h"

#include <QAnyStringView>
#include <QString>
#include <optional>

// What a pass over MQTT_Set_Topic.xml found besides the rows themselves.
struct TopicFileOutline {
    // What begins the document.
    enum class FirstNode { Element, Comment, Other };

    struct List {
        bool found = false;
        int rows = 0;
        std::optional<AppError> error; // what the row handler threw for a row of this list
    };

    FirstNode firstNode = FirstNode::Other;
    // The root element's name, or the target of a processing instruction (an XML
    // declaration's is "xml"); empty for a comment.
    QString firstNodeName;
    List publish;
    List subscribe;
    std::optional<QString> allowCrLf;
};

// The reading rules of MQTT_Set_Topic.xml, the same whichever tokenizer reads the file: the
// document's first node is its root, whatever it is (after an XML declaration or a comment
// placed first no list is found); of each list only the first of its name among the root's
// child elements counts; every child element of a list is a row; the text of
// MQTT_Options/Option_Allow_CR_LF is its pieces that are not blank, joined, and nothing when
// it holds elements. A tokenizer turns the file into these calls; the walk records in the
// outline what they mean.
class TopicFileWalk {
public:
    explicit TopicFileWalk(TopicFileOutline& outline) : outline_(outline) {}

    void declaration() { noteFirstNode(TopicFileOutline::FirstNode::Other, u"xml"); }
    void comment();
    void processingInstruction(QAnyStringView target);
    // An element starts. When it is a row, its list (with the row counted); else nullptr.
    TopicFileOutline::List* startElement(QAnyStringView name);
    void endElement();
    // Whether text met now belongs to the option.
    bool inOptionText() const { return depth_ == 3 && inAllowCrLf_; }
    // One piece of text: the text between two pieces of markup, or one CDATA section.
    void text(QStringView piece);

private:
    void noteFirstNode(TopicFileOutline::FirstNode kind, QAnyStringView name);

    TopicFileOutline& outline_;
    bool haveFirstNode_ = false;
    // Depth of the element last opened: the root is 1, its lists 2, their rows 3.
    int depth_ = 0;
    bool rootIsFirstNode_ = false;
    TopicFileOutline::List* list_ = nullptr; // the list whose rows are being read
    bool optionsSeen_ = false;
    bool inOptions_ = false;
    bool allowCrLfSeen_ = false;
    bool inAllowCrLf_ = false;
    bool allowCrLfHoldsElements_ = false;
};
