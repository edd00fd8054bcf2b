#include "monitor/monitor_store.h"

#include <algorithm>

MonitorStore::MonitorStore(QList<MonitorRule> rules, bool watchSubscribeRules,
                           const TextTable& texts, MonitorLimits limits)
    : rules_(std::move(rules)), router_(rules_, watchSubscribeRules), texts_(texts),
      limits_(limits), unmatched_(limits.unmatchedEntries), log_(limits.logEntries) {
    states_.resize(rules_.size());
    for (RuleState& s : states_)
        s.points = BoundedRing<QPointF>(limits_.pointsPerRule);
}

MonitorEvent MonitorStore::decode(const QString& topic, const QByteArray& payload, bool retained,
                                  qint64 ms) const {
    MonitorEvent e;
    e.ms = ms;
    e.topic = topic;
    e.retained = retained;
    const QList<int> candidates = router_.rulesFor(topic);
    if (candidates.isEmpty()) {
        e.decoded = payloadAsText(payload, texts_);
    } else {
        // The first rule whose template the payload matches takes it; when none does, the
        // first rule of the topic shows the failure.
        for (int i : candidates) {
            DecodedPayload d = decodePayload(payload, rules_[i].decode, texts_);
            if (d.ok() || e.rule < 0) {
                e.rule = i;
                e.decoded = std::move(d);
            }
            if (e.decoded.ok()) break;
        }
        // The rule's own text, shared, instead of one copy per message.
        if (rules_[e.rule].topic == topic) e.topic = rules_[e.rule].topic;
    }
    if (e.decoded.text.size() > limits_.valueChars) {
        e.decoded.text.truncate(limits_.valueChars);
        e.decoded.text += QStringLiteral("...");
    }
    e.decoded.text.squeeze();
    return e;
}

void MonitorStore::countRate(RuleState& s, qint64 ms) {
    const qint64 second = ms / 1000;
    if (second != s.second) {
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
    if (age > RateSeconds || age < 0) return 0;
    quint32 sum = 0;
    for (qint64 i = age; i <= std::min<qint64>(RateSeconds - 1 + age, RateSeconds); ++i)
        sum += s.perSecond[static_cast<size_t>(i)];
    return static_cast<double>(sum) / RateSeconds;
}

void MonitorStore::record(const MonitorEvent& event) {
    const std::lock_guard lock(mutex_);
    ++generation_;
    log_.push(event);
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
        if (event.decoded.numeric)
            s.points.push(QPointF(static_cast<double>(event.ms), event.decoded.number));
    } else {
        ++st.mismatches;
        st.lastValue.clear();
        st.lastReason = event.decoded.reason;
    }
    countRate(s, event.ms);
}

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
}

MonitorSnapshot MonitorStore::snapshot(qint64 nowMs) const {
    const std::lock_guard lock(mutex_);
    MonitorSnapshot snap;
    snap.rules.reserve(states_.size());
    for (const RuleState& s : states_) {
        snap.rules.append(s.stats);
        snap.rules.last().rate = rateOf(s, nowMs);
    }
    snap.unmatched = unmatched_.toList();
    snap.unmatchedCount = unmatchedCount_;
    snap.generation = generation_;
    return snap;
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

qsizetype MonitorStore::pointCount(int rule) const {
    const std::lock_guard lock(mutex_);
    return rule >= 0 && rule < states_.size() ? states_[rule].points.size() : 0;
}

qsizetype MonitorStore::logSize() const {
    const std::lock_guard lock(mutex_);
    return log_.size();
}
