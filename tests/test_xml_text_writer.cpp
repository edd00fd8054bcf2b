// The writer of ParGen.xml and MQTT_Set_Topic.xml: what each character becomes in a text and
// in an attribute value (bytes written out by hand), and, for ParGen.xml's texts, the same
// bytes as the XML document model wrote them before, so stored files do not change.
#include "common/xml_text_writer.h"

#include <QDomDocument>
#include <QTest>

class TestXmlTextWriter : public QObject {
    Q_OBJECT

    static QByteArray textElementBytes(const QString& text) {
        XmlTextWriter xml;
        xml.textElement(1, u"V", text);
        return xml.bytes();
    }

private slots:
    // In a text only "<" and "&" are always escaped, while '"' and "'" stay as they are. In an
    // attribute "<", ">", "&" and '"' become references, and the apostrophe stays.
    void textsAndAttributes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("asText");
        QTest::addColumn<QByteArray>("asAttribute");
        QTest::newRow("plain") << QStringLiteral("plant/l1") << QByteArray(" <V>plant/l1</V>\n")
                               << QByteArray(" <row a=\"plant/l1\"/>\n");
        QTest::newRow("markup") << QStringLiteral("a<b>c&d\"e'f")
                                << QByteArray(" <V>a&lt;b>c&amp;d\"e'f</V>\n")
                                << QByteArray(" <row a=\"a&lt;b&gt;c&amp;d&quot;e'f\"/>\n");
        // In a text ">" is escaped only right after "]]", so "x]]>y]>" keeps its last ">"; an
        // attribute escapes both.
        QTest::newRow("end of CDATA")
            << QStringLiteral("x]]>y]>") << QByteArray(" <V>x]]&gt;y]></V>\n")
            << QByteArray(" <row a=\"x]]&gt;y]&gt;\"/>\n");
        // In a text a CR becomes &#xd; while LF and tab stay literal. An attribute turns all three
        // into references so a reader keeps them.
        QTest::newRow("line breaks and tab")
            << QStringLiteral("l1\r\nl2\tt") << QByteArray(" <V>l1&#xd;\nl2\tt</V>\n")
            << QByteArray(" <row a=\"l1&#xd;&#xa;l2&#x9;t\"/>\n");
        // A text of blanks only is wrapped in CDATA so its whitespace survives; the attribute form
        // uses references instead.
        QTest::newRow("blanks only")
            << QStringLiteral(" \r\n\t") << QByteArray(" <V><![CDATA[ \r\n\t]]></V>\n")
            << QByteArray(" <row a=\" &#xd;&#xa;&#x9;\"/>\n");
        // An empty text gives a self-closing element, but an empty attribute is still written as
        // a="".
        QTest::newRow("empty") << QString() << QByteArray(" <V/>\n")
                               << QByteArray(" <row a=\"\"/>\n");
        // Characters beyond ASCII, including a surrogate pair, are written as their UTF-8 bytes,
        // never as references.
        QTest::newRow("beyond ASCII") << QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80")
                                      << QByteArray(" <V>\xC3\xA9\xF0\x9F\x98\x80</V>\n")
                                      << QByteArray(" <row a=\"\xC3\xA9\xF0\x9F\x98\x80\"/>\n");
    }
    void textsAndAttributes() {
        QFETCH(QString, value);
        QFETCH(QByteArray, asText);
        QFETCH(QByteArray, asAttribute);
        QCOMPARE(textElementBytes(value), asText);
        // The attribute form is built in three calls, used in this order: open "<row", append the
        // escaped attribute, close with "/>".
        XmlTextWriter xml;
        xml.beginEmptyWithAttributes(1, u"row");
        xml.attribute(QLatin1String("a"), value);
        xml.endEmptyWithAttributes();
        QCOMPARE(xml.bytes(), asAttribute);
    }

    // Every text case above, and some more, as the document model writes a text element.
    void textsAsTheDocumentModelWroteThem() {
        // These values add edge cases: "]]]>" has three brackets before ">", "a\rb" a lone CR, "
        // x  " blanks that are not the whole text, and "&amp;", which must be escaped again.
        const QStringList values{QStringLiteral("a<b>c&d\"e'f"), QStringLiteral("x]]>y"),
                                 QStringLiteral("]]]>"),         QStringLiteral("l1\r\nl2\tt"),
                                 QStringLiteral("  x  "),        QStringLiteral("a\rb"),
                                 QStringLiteral(">>"),           QStringLiteral("&amp;")};
        for (const QString& value : values) {
            QDomDocument doc;
            QDomElement root = doc.createElement(QStringLiteral("R"));
            doc.appendChild(root);
            QDomElement element = doc.createElement(QStringLiteral("V"));
            element.appendChild(doc.createTextNode(value));
            root.appendChild(element);
            // A comment after the root element checks that the writer places it after the closed
            // root, as the document model does.
            doc.appendChild(doc.createComment(QStringLiteral("C")));
            XmlTextWriter xml;
            xml.open(0, u"R");
            xml.textElement(1, u"V", value);
            xml.close(0, u"R");
            xml.comment(u"C");
            // toByteArray(1) indents one space per level, matching depth 0 for R and 1 for V given
            // to the writer.
            QCOMPARE(xml.bytes(), doc.toByteArray(1));
        }
    }
};

QTEST_GUILESS_MAIN(TestXmlTextWriter)
#include "test_xml_text_writer.moc"
