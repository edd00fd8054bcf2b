#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A rule's template read as a pattern for the payloads that carry its value: the literal
// text must stand as written, "$VALUE$" marks the value and every other "$...$" pair
// matches any text on one line. Pairs are taken from the left ("$" characters 1 and 2, 3
// and 4...); an odd last "$" is literal text. Only the first "$VALUE$" is the value; a
// later one matches like any other pair.
class PayloadTemplate {
public:
    enum class PartKind { Literal, Value, Any };
    struct Part {
        PartKind kind = PartKind::Literal;
        QString text; // literal text only
        bool operator==(const Part&) const = default;
    };

    // The outcome of a match: where the value stands, or which literal text was missed.
    struct Match {
        bool matched = false;
        qsizetype valueStart = -1; // -1: the template holds no value
        qsizetype valueLength = 0;
        // Not matched: the part the payload fails at. Leading and trailing literals are
        // named (the payload's beginning or end differs); otherwise the whole template.
        enum class Miss { None, Beginning, End, Middle } miss = Miss::None;
    };

    PayloadTemplate() = default;
    explicit PayloadTemplate(const QString& text);

    const QList<Part>& parts() const { return parts_; }
    bool hasValue() const;
    // The literal text before the first placeholder and after the last one.
    QString leadingText() const;
    QString trailingText() const;

    // Matches the whole payload text. The value and every "any text" part take the
    // shortest text that lets the rest match.
    Match match(QStringView payload) const;

private:
    bool matchFrom(QStringView payload, qsizetype at, qsizetype part, Match& m, int& budget) const;

    QList<Part> parts_;
};
