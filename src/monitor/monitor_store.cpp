/*
 * Keeps what the monitor has received, shared between the session's thread and readers under
 * mutex_. It holds per-rule statistics, plot rings and per-second counts, a ring of unmatched
 * messages, a log bounded by entries and bytes, and a list of connection gaps. Decoding needs no
 * lock: decodeReceived and decodeOversized take candidate rules from the router, place tries their
 * templates, and finished trims the texts. record then files the events under the lock. snapshot
 * or trySnapshot copy everything out, with plot points thinned when a ring holds more than two per
 * column.
 */
#include "monitor/monitor_store.h"

#include "monitor/min_max_decimator.h"

#include <algorithm>

namespace {

// Only rules whose values can be numbers get a ring of plotted values.
bool plotsNumbers(const MonitorRule& rule) {
    switch (rule.decode.type) {
    case ValueType::Int:
    case ValueType::SInt:
    case ValueType::Float:
        // A rule whose template holds bit fields gets no plot ring, even with a numeric type.
        return !rule.decode.bitFields;
    case ValueType::String:
    case ValueType::Base64:
        break;
    }
    return false;
}

// The memory a text holds as the allocator hands it out: its block (Qt's header, the
// characters of its whole capacity and the terminator) with the allocator's own word,
// rounded to its 16 bytes; nothing for an empty text. A text shared with a rule is counted
// all the same, so the sum never falls short.
qint64 textBytes(const QString& text) {
    if (text.isEmpty()) return 0;
    // For example, a capacity of 10 characters gives 16 + 2 × 11 + 8 = 46 bytes, rounded up to 48.
    const qint64 block = 16 + 2 * (qint64(text.capacity()) + 1) + 8;
    return (block + 15) / 16 * 16;
}

// What one message of the log holds, for its byte budget: its slot in the ring, its entry in
// the list of sizes and its texts. The budget is of memory, not of characters: counting the
// characters alone let the log hold about six times its bound.
qint64 eventBytes(const MonitorEvent& e) {
    return qint64(sizeof(MonitorEvent)) + qint64(sizeof(qint64)) + textBytes(e.topic) +
           textBytes(e.decoded.text) + textBytes(e.decoded.reason);
}

QString shortened(QString text, int chars) {
    // A text of at most chars characters is kept whole. A longer one keeps chars characters plus
    // three dots, so it can end up chars + 3 long. squeeze then drops spare capacity, which
    // textBytes would otherwise count.
    if (text.size() > chars) {
        text.truncate(chars);
        text += QStringLiteral("...");
    }
    text.squeeze();
    return text;
}

} // namespace

QString shortenedTopic(const QString& topic, qsizetype utf8Bytes, int chars) {
    if (topic.size() <= chars) return topic;
    // With chars 8 and a 20-character topic, 4 characters from each end remain around a marker
    // giving the full UTF-8 size. half is at least 1 even when chars is 0 or 1.
    const qsizetype half = std::max(1, chars / 2);
    QString kept =
        topic.left(half) + QStringLiteral("\u2026(%1 B)\u2026").arg(utf8Bytes) + topic.right(half);
    kept.squeeze();
    return kept;
}

MonitorStore::MonitorStore(QList<MonitorRule> rules, bool watchSubscribeRules,
                           const TextTable& texts, MonitorLimits limits)
    : rules_(std::move(rules)), router_(rules_, watchSubscribeRules), texts_(texts),
      limits_(limits), unmatched_(limits.unmatchedEntries), log_(limits.logEntries) {
    // states_ has one entry per rule, watched or not, so a rule index addresses it directly. Only
    // watched rules that plot numbers get a ring of pointsPerRule; the others keep a
    // default-constructed ring.
    states_.resize(rules_.size());
    for (qsizetype i = 0; i < rules_.size(); ++i)
        if (router_.watches(static_cast<int>(i)) && plotsNumbers(rules_[i]))
            states_[i].points = BoundedRing<QPointF>(limits_.pointsPerRule);
}

MonitorEvent MonitorStore::decode(const QString& topic, const QByteArray& payload, bool retained,
                                  qint64 ms) const {
    MonitorEvent e;
    e.ms = ms;
    e.topic = topic;
    e.retained = retained;
    QList<int> candidates = router_.rulesFor(topic);
    // unwatchedRulesFor is asked only when no watched rule matches the topic.
    if (candidates.isEmpty()) candidates = router_.unwatchedRulesFor(topic);
    return place(std::move(e), candidates, payload);
}

QList<int> MonitorStore::candidatesFor(MonitorEvent& e, QByteArrayView topicUtf8) const {
    QList<int> candidates;
    // With wildcard filters the topic has to be matched as text. Without them, the lookup uses the
    // raw UTF-8 name, and the name is converted only when no rule has it.
    if (router_.hasWildcards()) {
        e.topic = QString::fromUtf8(topicUtf8);
        candidates = router_.rulesFor(e.topic);
    } else {
        candidates = router_.rulesNamed(topicUtf8);
        // The rule's own text, shared, instead of one copy per message.
        e.topic = candidates.isEmpty() ? QString::fromUtf8(topicUtf8) : rules_[candidates[0]].topic;
    }
    if (candidates.isEmpty()) candidates = router_.unwatchedRulesFor(e.topic);
    return candidates;
}

MonitorEvent MonitorStore::decodeReceived(QByteArrayView topicUtf8, const QByteArray& payload,
                                          bool retained, qint64 ms) const {
    MonitorEvent e;
    e.ms = ms;
    e.retained = retained;
    const QList<int> candidates = candidatesFor(e, topicUtf8);
    return place(std::move(e), candidates, payload);
}

MonitorEvent MonitorStore::decodeOversized(QByteArrayView topicUtf8, qint64 size, bool retained,
                                           qint64 ms) const {
    MonitorEvent e;
    e.ms = ms;
    e.retained = retained;
    const QList<int> candidates = candidatesFor(e, topicUtf8);
    // An oversized payload is never decoded. The first candidate, if any, takes it with a
    // too-large result built from the size alone.
    e.rule = candidates.isEmpty() ? -1 : candidates.first();
    e.decoded = payloadTooLarge(size, texts_);
    return finished(std::move(e));
}

MonitorEvent MonitorStore::place(MonitorEvent e, const QList<int>& candidates,
                                 const QByteArray& payload) const {
    if (candidates.isEmpty()) {
        e.decoded = payloadAsText(payload, texts_);
    } else {
        // The first rule whose template the payload matches takes it; when none does, the
        // first rule of the topic shows the failure.
        for (int i : candidates) {
            DecodedPayload d = decodePayload(payload, rules_[i].decode, texts_);
            // Example: with candidates 3 and 7, rule 3 fails and is kept as the fallback. Rule 7
            // then matches, replaces it, and the loop stops. If neither matches, rule 3's failure
            // stays.
            if (d.ok() || e.rule < 0) {
                e.rule = i;
                e.decoded = std::move(d);
            }
            if (e.decoded.ok()) break;
        }
        // The rule's own text, shared, instead of one copy per message.
        if (rules_[e.rule].topic == e.topic) e.topic = rules_[e.rule].topic;
    }
    return finished(std::move(e));
}

MonitorEvent MonitorStore::finished(MonitorEvent e) const {
    // Both decoded texts are cut to valueChars. The topic is shortened only when it is longer than
    // topicChars, and the marker keeps its full UTF-8 size.
    e.decoded.text = shortened(std::move(e.decoded.text), limits_.valueChars);
    // A reason may quote the payload.
    e.decoded.reason = shortened(std::move(e.decoded.reason), limits_.valueChars);
    if (e.topic.size() > limits_.topicChars)
        e.topic = shortenedTopic(e.topic, e.topic.toUtf8().size(), limits_.topicChars);
    return e;
}

void MonitorStore::countRate(RuleState& s, qint64 ms) {
    // perSecond holds one count per second with the newest last, and s.second is the second of
    // that newest slot.
    const qint64 second = ms / 1000;
    if (second != s.second) {
        // Example: with the newest slot at second 100 and a message at 103, three rotations zero
        // the slots for 101 and 102 and count 103. The cap of RateSeconds + 1 shifts is enough to
        // empty the array, so a long silence costs no more than that. A backwards step makes steps
        // negative, so no rotation runs.
        const qint64 steps = std::min<qint64>(second - s.second, RateSeconds + 1);
        for (qint64 k = 0; k < steps; ++k) {
            std::rotate(s.perSecond.begin(), s.perSecond.begin() + 1, s.perSecond.end());
            s.perSecond.back() = 0;
        }
        if (second < s.second) s.perSecond.fill(0); // the clock went back
        s.second = second;
    }
    ++s.perSecond.back();
}

double MonitorStore::rateOf(const RuleState& s, qint64 nowMs) const {
    // The completed seconds of the window; the running one would show too few.
    const qint64 age = nowMs / 1000 - s.second;
    // Sums the slots for seconds now - RateSeconds to now - 1 that the array still holds. With age
    // 0 that is every slot except the newest, which is the running second. The divisor stays
    // RateSeconds when fewer slots are summed, since the seconds without a slot had no messages.
    if (age > RateSeconds || age < 0) return 0;
    quint32 sum = 0;
    for (qint64 i = age; i <= std::min<qint64>(RateSeconds - 1 + age, RateSeconds); ++i)
        sum += s.perSecond[static_cast<size_t>(i)];
    return static_cast<double>(sum) / RateSeconds;
}

void MonitorStore::record(const MonitorEvent& event) {
    const std::lock_guard lock(mutex_);
    recordLocked(event);
}

void MonitorStore::record(const QList<MonitorEvent>& events) {
    // An empty batch returns without taking the lock.
    if (events.isEmpty()) return;
    const std::lock_guard lock(mutex_);
    for (const MonitorEvent& e : events)
        recordLocked(e);
}

void MonitorStore::recordLocked(const MonitorEvent& event) {
    // generation_ changes with every event, so a reader can compare snapshots to tell whether
    // anything arrived.
    ++generation_;
    if (log_.capacity() > 0) {
        // When the ring is full, the push overwrites its oldest entry, so that entry's size leaves
        // the byte sum first.
        if (log_.size() == log_.capacity()) {
            logBytes_ -= logEntryBytes_.front(); // pushed out by this one
            logEntryBytes_.pop_front();
        }
        log_.push(event);
        logEntryBytes_.push_back(eventBytes(event));
        logBytes_ += logEntryBytes_.back();
        // Older entries are dropped until the bytes fit, but the newest always stays, even when it
        // alone exceeds logBytes.
        while (logBytes_ > limits_.logBytes && log_.size() > 1) {
            log_.dropOldest();
            logBytes_ -= logEntryBytes_.front();
            logEntryBytes_.pop_front();
        }
    }
    // A message without a rule counts only in the unmatched ring and its total, never in any
    // rule's statistics or rate.
    if (event.rule < 0) {
        unmatched_.push(event);
        ++unmatchedCount_;
        return;
    }
    RuleState& s = states_[event.rule];
    RuleStats& st = s.stats;
    ++st.count;
    st.lastMs = event.ms;
    st.lastStatus = event.decoded.status;
    if (event.decoded.ok()) {
        st.lastValue = event.decoded.text;
        st.lastReason.clear();
        // Only decodes that yield a number are plotted, at x equal to the receive time in
        // milliseconds.
        if (event.decoded.numeric)
            s.points.push(QPointF(static_cast<double>(event.ms), event.decoded.number));
    } else {
        // A mismatch clears the last value, so a rule never shows an old value next to a current
        // reason.
        ++st.mismatches;
        st.lastValue.clear();
        st.lastReason = event.decoded.reason;
    }
    // Every message of the rule counts toward its rate, whether it matched or not.
    countRate(s, event.ms);
}

void MonitorStore::openGap(qint64 ms) {
    const std::lock_guard lock(mutex_);
    // A gap that is already open is left as it is, so a second loss before reconnecting starts no
    // new gap. Past MaxGaps the oldest gap is dropped.
    if (!gaps_.isEmpty() && gaps_.last().toMs < 0) return;
    if (gaps_.size() >= MaxGaps) gaps_.removeFirst();
    gaps_.append({ms, -1});
    ++generation_;
}

void MonitorStore::closeGap(qint64 ms) {
    const std::lock_guard lock(mutex_);
    // Only an open gap is closed; a call without one changes nothing and leaves the generation as
    // it is.
    if (gaps_.isEmpty() || gaps_.last().toMs >= 0) return;
    gaps_.last().toMs = ms;
    ++generation_;
}

bool MonitorStore::gapOpen() const {
    const std::lock_guard lock(mutex_);
    return !gaps_.isEmpty() && gaps_.last().toMs < 0;
}

// The gaps are kept: the values and counts are emptied, but the connection history stays.
void MonitorStore::clear() {
    const std::lock_guard lock(mutex_);
    ++generation_;
    for (RuleState& s : states_) {
        s.stats = RuleStats();
        s.points.clear();
        s.perSecond.fill(0);
    }
    unmatched_.clear();
    unmatchedCount_ = 0;
    log_.clear();
    logEntryBytes_.clear();
    logBytes_ = 0;
}

MonitorSnapshot MonitorStore::snapshot(qint64 nowMs, const PlotRequest& plot) const {
    MonitorSnapshot snap;
    const std::lock_guard lock(mutex_);
    fillSnapshot(snap, nowMs, plot);
    return snap;
}

bool MonitorStore::trySnapshot(qint64 nowMs, const PlotRequest& plot, MonitorSnapshot& into) const {
    // Gives up instead of waiting while the session's thread holds the lock, and leaves `into`
    // untouched.
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    MonitorSnapshot snap;
    fillSnapshot(snap, nowMs, plot);
    into = std::move(snap);
    return true;
}

void MonitorStore::fillSnapshot(MonitorSnapshot& snap, qint64 nowMs,
                                const PlotRequest& plot) const {
    snap.rules.reserve(states_.size());
    for (const RuleState& s : states_) {
        snap.rules.append(s.stats);
        // Rates are worked out for the snapshot's time, so a rule that went quiet drops to 0
        // without any new message.
        snap.rules.last().rate = rateOf(s, nowMs);
    }
    snap.unmatched = unmatched_.toList();
    snap.unmatchedCount = unmatchedCount_;
    snap.generation = generation_;
    snap.gaps = gaps_;
    snap.plot = plot;
    if (plot.rules.isEmpty()) return;
    bool any = false;
    for (int rule : plot.rules) {
        // Out-of-range rules and rules with no points are skipped. The range runs from the oldest
        // kept point to the newest point across the requested rules.
        if (rule < 0 || rule >= states_.size() || states_[rule].points.size() == 0) continue;
        const BoundedRing<QPointF>& ring = states_[rule].points;
        snap.plotFrom = any ? std::min(snap.plotFrom, ring.at(0).x()) : ring.at(0).x();
        snap.plotTo = any ? std::max(snap.plotTo, ring.newest().x()) : ring.newest().x();
        any = true;
    }
    // A time without a connection after the last value is shown too: the plot says why
    // nothing came.
    if (any)
        for (const ConnectionGap& gap : gaps_)
            if (gap.fromMs >= snap.plotFrom)
                snap.plotTo = std::max(snap.plotTo, double(gap.toMs < 0 ? nowMs : gap.toMs));
    // A range under one second is widened back from its end to one second: a single point at t
    // gives t - 1000 to t.
    if (snap.plotTo - snap.plotFrom < 1000) snap.plotFrom = snap.plotTo - 1000;
    snap.plotted.reserve(plot.rules.size());
    for (int rule : plot.rules)
        snap.plotted.append(any ? plotPointsLocked(rule, snap.plotFrom, snap.plotTo, plot.columns)
                                : QList<QPointF>());
}

QList<QPointF> MonitorStore::points(int rule) const {
    const std::lock_guard lock(mutex_);
    if (rule < 0 || rule >= states_.size()) return {};
    return states_[rule].points.toList();
}

QList<MonitorEvent> MonitorStore::log() const {
    const std::lock_guard lock(mutex_);
    return log_.toList();
}

QList<QPointF> MonitorStore::plotPointsLocked(int rule, double xFrom, double xTo,
                                              int columns) const {
    if (rule < 0 || rule >= states_.size()) return {};
    const BoundedRing<QPointF>& ring = states_[rule].points;
    // Thins only when the ring holds more than two points per column: 1000 points on 300 columns
    // are thinned, 500 are not.
    if (ring.size() > 2 * qsizetype(columns)) {
        MinMaxDecimator decimator(xFrom, xTo, columns);
        ring.forEach([&](const QPointF& p) { decimator.add(p); });
        return decimator.take();
    }
    // Already no more than the decimator would keep: every point as it is.
    QList<QPointF> points;
    points.reserve(ring.size());
    ring.forEach([&](const QPointF& p) {
        // Points earlier than xFrom are left out; the rest are kept as they are.
        if (p.x() >= xFrom) points.append(p);
    });
    return points;
}

qsizetype MonitorStore::pointCount(int rule) const {
    const std::lock_guard lock(mutex_);
    return rule >= 0 && rule < states_.size() ? states_[rule].points.size() : 0;
}

qsizetype MonitorStore::logSize() const {
    const std::lock_guard lock(mutex_);
    return log_.size();
}

qint64 MonitorStore::logBytes() const {
    const std::lock_guard lock(mutex_);
    return logBytes_;
}
