#pragma once

#include "monitor/monitor_store.h"

#include <QAbstractTableModel>

#include <utility>

class TextTable;

// The monitor's table: one line per rule (table and row, mnemonic, topic, last value, time
// since it arrived, count, rate), refreshed from store snapshots. Lines of rules that failed
// to decode are red with the reason as the hint; watched rules not seen for the chosen time
// are amber. Only the lines whose text or colour changed are redrawn.
class MonitorRulesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class LineState { Fresh, NotSeen, Mismatch, NotWatched };
    static constexpr int StateRole = Qt::UserRole + 1;
    static const QColor MismatchColor;
    static const QColor NotSeenColor;

    MonitorRulesModel(const MonitorStore& store, const TextTable& texts, QObject* parent = nullptr);

    void setSnapshot(MonitorSnapshot snapshot, qint64 nowMs, int notSeenSeconds);
    // The texts changed (a change of language): every caption and line again.
    void textsChanged();
    // The rule's last message came before the connection was last lost (and is back).
    bool beforeGap(int row) const;
    LineState lineState(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // What a line shows, in numbers: a line is redrawn only when one of them changes.
    struct Shown {
        qint64 count = 0;
        qint64 lastMs = -1;
        qint64 age = 0; // the figure and unit shown for the time since the last message
        int rateTenths = 0;
        int state = 0;
        bool beforeGap = false;
        bool operator==(const Shown&) const = default;
    };
    enum AgeUnit { Seconds, Minutes, Hours };
    static std::pair<AgeUnit, qint64> ageOf(qint64 ms, qint64 nowMs);
    Shown shownOf(int row) const;
    QString age(qint64 ms) const;

    const MonitorStore& store_;
    const TextTable& texts_;
    MonitorSnapshot snapshot_;
    QList<Shown> shown_;
    qint64 nowMs_ = 0;
    int notSeenSeconds_ = 10;
};
