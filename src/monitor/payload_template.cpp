/*
 * Turns a template text into literal parts and placeholders, and matches payloads against them.
 * The constructor splits the text at pairs of "$"; match first compares the fixed leading and
 * trailing literals, to name which end differs, then runs matchFrom, a recursive backtracking
 * search bounded by a shared step budget. The search records where $VALUE$ landed in the Match.
 */
#include "monitor/payload_template.h"

namespace {

// Backtracking steps allowed for one payload: enough for any template of a few
// placeholders, and an end to pathological ones (many placeholders, 64 KiB payloads).
constexpr int MatchBudget = 200000;

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

// Each "$...$" pair becomes a placeholder; only the first exact "$VALUE$" is the Value part and
// any later ones are Any. "t=$VALUE$ $X$" gives Literal "t=", Value, Literal " ", Any.
PayloadTemplate::PayloadTemplate(const QString& text) {
    bool valueSeen = false;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('$'), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('$'), open + 1);
        // A "$" without a partner stays literal text.
        if (close < 0) {
            literal += text.mid(i);
            break;
        }
        literal += text.mid(i, open - i);
        if (!literal.isEmpty()) parts_.append({PartKind::Literal, literal});
        literal.clear();
        const bool isValue =
            !valueSeen && QStringView(text).mid(open, close - open + 1) == QLatin1String("$VALUE$");
        valueSeen = valueSeen || isValue;
        parts_.append({isValue ? PartKind::Value : PartKind::Any, {}});
        i = close + 1;
    }
    if (!literal.isEmpty()) parts_.append({PartKind::Literal, literal});
}

bool PayloadTemplate::hasValue() const {
    for (const Part& p : parts_)
        if (p.kind == PartKind::Value) return true;
    return false;
}

QString PayloadTemplate::leadingText() const {
    return !parts_.isEmpty() && parts_.first().kind == PartKind::Literal ? parts_.first().text
                                                                         : QString();
}

QString PayloadTemplate::trailingText() const {
    // More than one part is required, so a template of a single literal does not report it as both
    // its leading and trailing text.
    return parts_.size() > 1 && parts_.last().kind == PartKind::Literal ? parts_.last().text
                                                                        : QString();
}

PayloadTemplate::Match PayloadTemplate::match(QStringView payload) const {
    Match m;
    // The fixed ends are checked first: they name what differs.
    const QString lead = leadingText();
    const QString trail = trailingText();
    // A template with no placeholder must equal the payload exactly.
    if (parts_.size() == 1 && parts_.first().kind == PartKind::Literal) {
        m.matched = payload == parts_.first().text;
        if (!m.matched) m.miss = Match::Miss::Middle;
        return m;
    }
    if (!payload.startsWith(lead)) {
        m.miss = Match::Miss::Beginning;
        return m;
    }
    // The size check keeps the two ends from overlapping: payload "ab" with lead "ab" and trail
    // "b" passes both tests, but 2 < 3, so it misses at the end.
    if (!payload.endsWith(trail) || payload.size() < lead.size() + trail.size()) {
        m.miss = Match::Miss::End;
        return m;
    }
    int budget = MatchBudget;
    m.matched = matchFrom(payload, 0, 0, m, budget);
    if (!m.matched) {
        m.miss = Match::Miss::Middle;
        m.valueStart = -1;
        m.valueLength = 0;
    }
    return m;
}

bool PayloadTemplate::matchFrom(QStringView payload, qsizetype at, qsizetype part, Match& m,
                                int& budget) const {
    // The budget is shared by every call of one search; once spent, each call fails and match
    // reports a miss in the middle.
    if (--budget < 0) return false;
    // Success needs every part used and the whole payload consumed.
    if (part == parts_.size()) return at == payload.size();
    const Part& p = parts_[part];
    if (p.kind == PartKind::Literal) {
        if (!payload.mid(at).startsWith(p.text)) return false;
        return matchFrom(payload, at + p.text.size(), part + 1, m, budget);
    }
    // A placeholder: the shortest text first. "Any" stops at a line break; the value may
    // hold any text (a String value may span lines).
    for (qsizetype end = at; end <= payload.size(); ++end) {
        // A line break just taken by an Any ends its tries, since any longer span would contain
        // it.
        if (end > at && p.kind == PartKind::Any && isLineBreak(payload[end - 1])) return false;
        // The next literal must follow: skip ends where it cannot.
        if (part + 1 < parts_.size() && parts_[part + 1].kind == PartKind::Literal) {
            const qsizetype next = payload.indexOf(parts_[part + 1].text, end);
            if (next < 0) return false;
            if (p.kind == PartKind::Any) {
                for (qsizetype k = end; k < next; ++k)
                    if (isLineBreak(payload[k])) return false;
            }
            // The end jumps to the next place the following literal occurs; after a failed try,
            // the loop's increment makes the next search start one past it, so on "a,b,c" with
            // literal "," the ends tried are 1, then 3.
            end = next;
        } else if (part + 1 == parts_.size()) {
            // The last part has a single possible end, so one failed try ends the loop.
            end = payload.size(); // the last part takes the rest
            if (p.kind == PartKind::Any)
                for (qsizetype k = at; k < end; ++k)
                    if (isLineBreak(payload[k])) return false;
        }
        if (matchFrom(payload, end, part + 1, m, budget)) {
            // The value's position is set on the way back up from the successful path, and only at
            // the Value part's level.
            if (p.kind == PartKind::Value && m.valueStart < 0) {
                m.valueStart = at;
                m.valueLength = end - at;
            }
            return true;
        }
        if (part + 1 == parts_.size()) return false;
    }
    return false;
}
