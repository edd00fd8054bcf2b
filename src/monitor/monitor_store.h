#pragma once

#include "monitor/bounded_ring.h"
#include "monitor/message_router.h"
#include "monitor/monitor_rule.h"
#include "texts/text_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <deque>
#include <mutex>

// How much the monitor keeps, whatever the message rate.
struct MonitorLimits {
    int pointsPerRule = 500;    // plotted values per rule
    int logEntries = 50000;     // messages kept for the export
    int unmatchedEntries = 500; // messages no rule takes, listed apart
    int valueChars = 512;       // of a value or payload kept per message
    int topicChars = 256;       // of a topic kept per message (its middle cut out, size noted)
    // The messages kept for the export hold at most this many bytes (their texts counted);
    // the oldest go first, so that no traffic, however long its topics, grows the log past it.
    qint64 logBytes = 32LL * 1024 * 1024;
};

// A topic as kept: one longer than `chars` loses its middle, which is replaced by its full
// size in bytes ("plant/aaa…(65535 B)…zzz/temp"), so that what is shown still names it.
QString shortenedTopic(const QString& topic, qsizetype utf8Bytes, int chars);

// One received message, placed and decoded.
struct MonitorEvent {
    qint64 ms = 0; // arrival, milliseconds since the epoch
    int rule = -1; // index into the rule list; -1: no rule takes the topic
    QString topic;
    bool retained = false;
    DecodedPayload decoded;
};

// A time without a connection, between a loss and the next subscription.
struct ConnectionGap {
    qint64 fromMs = 0;
    qint64 toMs = -1; // -1 while it lasts
};

// What the view shows of one rule.
struct RuleStats {
    qint64 count = 0;
    qint64 mismatches = 0;
    qint64 lastMs = -1; // -1: never seen
    DecodeStatus lastStatus = DecodeStatus::Value;
    QString lastValue;  // the last message's value, or empty when it failed
    QString lastReason; // why the last message failed
    double rate = 0;    // messages per second over the last RateSeconds
};

// The rules whose values a snapshot also takes for a plot `columns` columns wide.
struct PlotRequest {
    QList<int> rules;
    int columns = 0;
};

struct MonitorSnapshot {
    QList<RuleStats> rules;
    QList<MonitorEvent> unmatched; // oldest first
    qint64 unmatchedCount = 0;
    quint64 generation = 0;    // changes whenever a message arrives or the store is cleared
    QList<ConnectionGap> gaps; // the last MaxGaps, oldest first
    // For a PlotRequest: the span of time from the oldest to the newest value of its rules
    // (at least a second) and each rule's values in it, each column's lowest and highest.
    PlotRequest plot;
    double plotFrom = 0, plotTo = 0;
    QList<QList<QPointF>> plotted; // one list per requested rule
};

// The received messages of one monitor run: per rule its figures and a ring of values,
// the messages no rule takes, and a log of the last messages for the export. Messages are
// decoded by the thread that receives them; the view reads snapshots from its own thread.
class MonitorStore {
public:
    static constexpr int RateSeconds = 10;
    static constexpr int MaxGaps = 32;

    MonitorStore(QList<MonitorRule> rules, bool watchSubscribeRules, const TextTable& texts,
                 MonitorLimits limits = {});

    const QList<MonitorRule>& rules() const { return rules_; }
    const MessageRouter& router() const { return router_; }
    const MonitorLimits& limits() const { return limits_; }

    // Places and decodes one message (no lock held), then records it. Thread-safe.
    MonitorEvent decode(const QString& topic, const QByteArray& payload, bool retained,
                        qint64 ms) const;
    // The same for a topic as received (UTF-8): a topic that a rule names is not copied.
    MonitorEvent decodeReceived(QByteArrayView topicUtf8, const QByteArray& payload, bool retained,
                                qint64 ms) const;
    // A message whose payload (of `size` bytes, more than MaxDecodedPayload) was not kept:
    // placed on its rule and reported as too large.
    MonitorEvent decodeOversized(QByteArrayView topicUtf8, qint64 size, bool retained,
                                 qint64 ms) const;
    void record(const MonitorEvent& event);
    // Records messages in one go: the receiving thread takes the store once per batch.
    void record(const QList<MonitorEvent>& events);

    // The connection was lost at ms / is back at ms (the session's reconnection).
    void openGap(qint64 ms);
    void closeGap(qint64 ms);
    bool gapOpen() const;

    void clear();
    MonitorSnapshot snapshot(qint64 nowMs, const PlotRequest& plot = {}) const;
    // The same without waiting: false (and `into` untouched) while another thread holds
    // the store, so that a view never stalls behind a receiving thread that was preempted.
    bool trySnapshot(qint64 nowMs, const PlotRequest& plot, MonitorSnapshot& into) const;
    // The numeric values of a rule, oldest first: x in milliseconds since the epoch.
    QList<QPointF> points(int rule) const;
    QList<MonitorEvent> log() const;
    // For the memory bounds: the points held for a rule, the log's length and its bytes.
    qsizetype pointCount(int rule) const;
    qsizetype logSize() const;
    qint64 logBytes() const;

private:
    MonitorEvent place(MonitorEvent e, const QList<int>& candidates,
                       const QByteArray& payload) const;
    QList<int> candidatesFor(MonitorEvent& e, QByteArrayView topicUtf8) const;
    MonitorEvent finished(MonitorEvent e) const;

    struct RuleState {
        RuleStats stats;
        BoundedRing<QPointF> points;
        std::array<quint32, RateSeconds + 1> perSecond{};
        qint64 second = 0; // the second perSecond's newest bucket counts
    };
    void recordLocked(const MonitorEvent& event);
    void fillSnapshot(MonitorSnapshot& snap, qint64 nowMs, const PlotRequest& plot) const;
    // A rule's values from xFrom to xTo thinned for a plot of `columns` columns: each
    // column's lowest and highest value (see MinMaxDecimator), read without copying the ring;
    // all of them when they are no more than two per column.
    QList<QPointF> plotPointsLocked(int rule, double xFrom, double xTo, int columns) const;
    void countRate(RuleState& s, qint64 ms);
    double rateOf(const RuleState& s, qint64 nowMs) const;

    const QList<MonitorRule> rules_;
    const MessageRouter router_;
    const TextTable texts_;
    const MonitorLimits limits_;

    mutable std::mutex mutex_;
    QList<RuleState> states_;
    BoundedRing<MonitorEvent> unmatched_;
    qint64 unmatchedCount_ = 0;
    BoundedRing<MonitorEvent> log_;
    std::deque<qint64> logEntryBytes_; // of each message in log_, oldest first
    qint64 logBytes_ = 0;
    quint64 generation_ = 0;
    QList<ConnectionGap> gaps_;
};
