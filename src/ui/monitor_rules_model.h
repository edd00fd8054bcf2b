#pragma once

#include "monitor/monitor_store.h"

#include <QAbstractTableModel>

class TextTable;

// The monitor's table: one line per rule (table and row, mnemonic, topic, last value, time
// since it arrived, count, rate), refreshed from store snapshots. Lines of rules that failed
// to decode are red with the reason as the hint; watched rules not seen for the chosen time
// are amber.
class MonitorRulesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class LineState { Fresh, NotSeen, Mismatch, NotWatched };
    static constexpr int StateRole = Qt::UserRole + 1;
    static const QColor MismatchColor;
    static const QColor NotSeenColor;

    MonitorRulesModel(const MonitorStore& store, const TextTable& texts, QObject* parent = nullptr);

    void setSnapshot(MonitorSnapshot snapshot, qint64 nowMs, int notSeenSeconds);
    LineState lineState(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString age(qint64 ms) const;

    const MonitorStore& store_;
    const TextTable& texts_;
    MonitorSnapshot snapshot_;
    qint64 nowMs_ = 0;
    int notSeenSeconds_ = 10;
};
