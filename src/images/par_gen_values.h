#pragma once

#include <QDomNode>
#include <QString>
#include <optional>

// The reading rules of the one pass over ParGen.xml that fills both the parameter image and
// the MQTT header. Every element is looked up on its own among the root's children (first
// exact-name match) and takes its own fallback when it is missing or unreadable.
class ParGenValues {
public:
    explicit ParGenValues(const QDomNode& root) : root_(root) {}

    // The element's text; nothing when the element is missing or holds more than text.
    std::optional<QString> text(const QString& name) const;
    QString textOr(const QString& name, const QString& fallback = QString()) const {
        return text(name).value_or(fallback);
    }
    // Leading blanks, an optional sign, then decimal digits or hexadecimal digits after
    // "$", "x" or "0x"; anything else gives the fallback.
    qint32 number(const QString& name, qint32 fallback) const;
    // Set exactly when the text is the one character "1".
    bool flag(const QString& name) const;

private:
    QDomNode root_;
};
