#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// The writer of the configuration's two files, ParGen.xml and MQTT_Set_Topic.xml: one
// element a line, indented by one blank a level, UTF-8 without a declaration, in the layout
// those files have always had. It writes text as it is given; the caller refuses characters
// an XML file cannot hold before it writes them.
class XmlTextWriter {
public:
    explicit XmlTextWriter(qsizetype expectedChars = 0) { out_.reserve(expectedChars); }

    void open(int depth, QStringView name);
    void close(int depth, QStringView name);
    void empty(int depth, QStringView name); // <name/>
    // <name>text</name>; <name/> when text is empty; blanks and line breaks only in a CDATA
    // section, which a reader keeps (it drops such a text).
    void textElement(int depth, QStringView name, QStringView text);
    // <name a="v" b="w"/>: begun, given its attributes, ended.
    void beginEmptyWithAttributes(int depth, QStringView name);
    void attribute(QLatin1StringView name, QStringView value); // names are plain ASCII
    void endEmptyWithAttributes();
    void comment(QStringView text);

    QByteArray bytes() const { return out_.toUtf8(); }

private:
    void indent(int depth) {
        for (int i = 0; i < depth; ++i)
            out_.append(u' ');
    }
    void appendText(QStringView text);
    void appendAttributeValue(QStringView value);

    QString out_;
};
