#include "topics/topic_table.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_characters.h"
#include "common/xml_read.h"

#include <QFileInfo>

namespace {

const QString PublishList = QStringLiteral("MQTT_Publish");
const QString SubscribeList = QStringLiteral("MQTT_Subscribe");

} // namespace

const QList<RuleField<PublishRule>>& publishRuleFields() {
    using R = PublishRule;
    static const QList<RuleField<PublishRule>> fields = {
        {"Topic", &R::Topic, 1, nullptr},
        {"Retained", &R::Retained, 2, nullptr},
        {"QoS", &R::QoS, 3, nullptr},
        {"DataType", &R::DataType, 4, ""},
        {"Dimension", &R::Dimension, 5, ""},
        {"Position", &R::Position, 6, ""},
        {"IPAddress", &R::IPAddress, 7, ""},
        {"FormatHex", &R::FormatHex, 8, "N"},
        {"InputTemplate", &R::InputTemplate, 9, ""},
        {"Template", &R::Template, 10, ""},
        {"OnChange", &R::OnChange, 11, "N"},
        {"OnCMD", &R::OnCMD, 12, "N"},
        {"OnTimer", &R::OnTimer, 13, "N"},
        {"Time", &R::Time, 14, ""},
        // Column 15 is a channel column that no rule field fills.
        {"Swap", &R::Swap, 16, "N"},
        {"Swap_Word", &R::Swap_Word, 17, "N"},
        {"Mnemonic", &R::Mnemonic, 18, nullptr},
    };
    return fields;
}

const QList<RuleField<SubscribeRule>>& subscribeRuleFields() {
    using R = SubscribeRule;
    static const QList<RuleField<SubscribeRule>> fields = {
        {"Topic", &R::Topic, 1, nullptr},
        {"Retained", &R::Retained, 2, nullptr},
        {"QoS", &R::QoS, 3, nullptr},
        {"DataType", &R::DataType, 4, ""},
        {"Dimension", &R::Dimension, 5, ""},
        {"Position", &R::Position, 6, ""},
        {"IPAddress", &R::IPAddress, 7, ""},
        {"Port", &R::Port, 8, ""},
        {"EthType", &R::EthType, 9, ""},
        {"InputTemplate", &R::InputTemplate, 10, ""},
        {"FormatHex", &R::FormatHex, 11, "N"},
        {"Template", &R::Template, 12, ""},
        {"Swap", &R::Swap, 13, "N"},
        {"Swap_Word", &R::Swap_Word, 14, "N"},
        {"Mnemonic", &R::Mnemonic, 15, nullptr},
    };
    return fields;
}

bool isBlankTopic(const QString& topic) {
    return topic.trimmed().isEmpty();
}

// ---- Reading ----

namespace {

QString describeNode(const QDomNode& node) {
    if (node.isElement()) return QStringLiteral("the root element %1").arg(node.nodeName());
    if (node.isComment()) return QStringLiteral("the comment that begins the document");
    return QStringLiteral("the first node of the document (%1)").arg(node.nodeName());
}

QDomElement requiredList(const QDomNode& root, const QString& list, const QString& path) {
    const QDomElement element = childElement(root, list);
    if (element.isNull())
        throw AppError::inFile(path,
                               QStringLiteral("%1 holds no %2 list").arg(describeNode(root), list));
    return element;
}

template <class Rule>
QList<Rule> readRules(const QDomElement& list, const QList<RuleField<Rule>>& fields,
                      const QString& path) {
    QList<Rule> rules;
    // Every child element is a rule, whatever its name; comments between rows are not.
    for (QDomElement row = list.firstChildElement(); !row.isNull();
         row = row.nextSiblingElement()) {
        Rule rule;
        for (const RuleField<Rule>& field : fields) {
            const QString attribute = QString::fromLatin1(field.attribute);
            const std::optional<QString> value = attributeOf(row, attribute);
            if (!value && !field.loadDefault)
                throw AppError::inFile(
                    path, QStringLiteral("row %1 of %2 has no %3 attribute, which every row needs")
                              .arg(rules.size() + 1)
                              .arg(list.tagName(), attribute));
            rule.*field.member = value ? *value : QString::fromLatin1(field.loadDefault);
        }
        rules.append(rule);
    }
    return rules;
}

} // namespace

TopicTable LoadTopicTable(const QString& path) {
    TopicTable table;
    if (!QFileInfo::exists(path)) return table;
    const QDomDocument doc = parseXmlFile(path);
    const QDomNode root = rootNode(doc);
    const QDomElement publish = requiredList(root, PublishList, path);
    const QDomElement subscribe = requiredList(root, SubscribeList, path);
    table.publish = readRules(publish, publishRuleFields(), path);
    table.subscribe = readRules(subscribe, subscribeRuleFields(), path);
    const QDomElement option = childElement(childElement(root, QStringLiteral("MQTT_Options")),
                                            QStringLiteral("Option_Allow_CR_LF"));
    table.Option_Allow_CR_LF = singleText(option) == QStringLiteral("Y");
    return table;
}

// ---- Writing ----

namespace {

// The XML document model writes attributes in no fixed order, while the file keeps them
// in the order of the rule tables; so this file is written out directly.
class TopicXmlWriter {
public:
    explicit TopicXmlWriter(const QString& path) : path_(path) {}

    void open(int depth, const QString& name) { line(depth, u'<' + name + u'>'); }
    void close(int depth, const QString& name) { line(depth, QStringLiteral("</") + name + u'>'); }
    void empty(int depth, const QString& name) { line(depth, u'<' + name + QStringLiteral("/>")); }
    void textElement(int depth, const QString& name, const QString& text) {
        line(depth, u'<' + name + u'>' + text + QStringLiteral("</") + name + u'>');
    }
    void comment(const QString& text) {
        line(0, QStringLiteral("<!--") + text + QStringLiteral("-->"));
    }

    template <class Rule>
    void rows(int depth, const QString& list, const QList<Rule>& rules,
              const QList<RuleField<Rule>>& fields) {
        qsizetype count = 0;
        while (count < rules.size() && !isBlankTopic(rules[count].Topic))
            ++count;
        if (count == 0) return empty(depth, list);
        open(depth, list);
        for (qsizetype i = 0; i < count; ++i) {
            QString row = QStringLiteral("<row");
            for (const RuleField<Rule>& field : fields) {
                const QString attribute = QString::fromLatin1(field.attribute);
                row += u' ' + attribute + QStringLiteral("=\"") +
                       escaped(rules[i].*field.member, list, i + 1, attribute) + u'"';
            }
            line(depth + 1, row + QStringLiteral("/>"));
        }
        close(depth, list);
    }

    QByteArray bytes() const { return out_.toUtf8(); }

private:
    void line(int depth, const QString& text) { out_ += QString(depth, u' ') + text + u'\n'; }

    // Line breaks and tabs as character references, so that they survive the
    // normalisation of attribute values when the file is read.
    QString escaped(const QString& value, const QString& list, qsizetype row,
                    const QString& attribute) const {
        const qsizetype bad = firstCharacterXmlCannotHold(value);
        if (bad >= 0)
            throw AppError::inFile(path_,
                                   QStringLiteral("not written: %1 of row %2 of %3 holds the "
                                                  "character %4, which an XML file cannot hold")
                                       .arg(attribute)
                                       .arg(row)
                                       .arg(list, describeCharacterAt(value, bad)));
        QString result;
        result.reserve(value.size());
        for (QChar c : value) {
            switch (c.unicode()) {
            case u'&':
                result += QStringLiteral("&amp;");
                break;
            case u'<':
                result += QStringLiteral("&lt;");
                break;
            case u'>':
                result += QStringLiteral("&gt;");
                break;
            case u'"':
                result += QStringLiteral("&quot;");
                break;
            case u'\r':
                result += QStringLiteral("&#xd;");
                break;
            case u'\n':
                result += QStringLiteral("&#xa;");
                break;
            case u'\t':
                result += QStringLiteral("&#x9;");
                break;
            default:
                result += c;
            }
        }
        return result;
    }

    QString path_;
    QString out_;
};

} // namespace

QByteArray topicTableXml(const TopicTable& table, const QString& pathForMessages) {
    TopicXmlWriter xml(pathForMessages);
    xml.open(0, QStringLiteral("MQTT_Set_Topic"));
    xml.rows(1, PublishList, table.publish, publishRuleFields());
    xml.rows(1, SubscribeList, table.subscribe, subscribeRuleFields());
    xml.open(1, QStringLiteral("MQTT_Options"));
    xml.textElement(2, QStringLiteral("Option_Allow_CR_LF"),
                    table.Option_Allow_CR_LF ? QStringLiteral("Y") : QStringLiteral("N"));
    xml.close(1, QStringLiteral("MQTT_Options"));
    xml.close(0, QStringLiteral("MQTT_Set_Topic"));
    xml.comment(QStringLiteral("SW_VERSION = 1.001"));
    return xml.bytes();
}

void SaveTopicTable(const TopicTable& table, const QString& path) {
    writeFileAtomically(path, topicTableXml(table, path));
}
