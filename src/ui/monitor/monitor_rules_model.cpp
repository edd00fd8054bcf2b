/*
 * Turns the monitor store's rules and the latest snapshot's statistics into a seven-column table.
 * setSnapshot replaces the snapshot, recomputes each row's Shown record (count, last time, age
 * figure, rate, state, gap mark) and compares it with the previous one, so views repaint only the
 * rows whose numbers changed. data() works out the line state afresh on each call from the
 * snapshot, the store's router and the saved time and threshold. All captions and formats come
 * from the TextTable, so a change of language only needs textsChanged.
 */
#include "ui/monitor/monitor_rules_model.h"

#include "common/text_index.h"
#include "texts/text_table.h"

#include <QColor>

#include <cmath>

namespace {
// Rule, mnemonic, topic, last value, since, count, rate: one caption each from
// MonitorText::FirstColumn.
constexpr int ColumnCount = 7;
} // namespace

const QColor MonitorRulesModel::MismatchColor(255, 205, 205);
const QColor MonitorRulesModel::NotSeenColor(255, 232, 170);

MonitorRulesModel::MonitorRulesModel(const MonitorStore& store, const TextTable& texts,
                                     QObject* parent)
    : QAbstractTableModel(parent), store_(store), texts_(texts) {
    // Sized to the store's rules before any snapshot arrives, so data() and shownOf() can index
    // every row; until then each row has default statistics.
    snapshot_.rules.resize(store.rules().size());
    shown_.resize(store.rules().size());
    for (int row = 0; row < shown_.size(); ++row)
        shown_[row] = shownOf(row);
}

void MonitorRulesModel::setSnapshot(MonitorSnapshot snapshot, qint64 nowMs, int notSeenSeconds) {
    snapshot_ = std::move(snapshot);
    nowMs_ = nowMs;
    notSeenSeconds_ = notSeenSeconds;
    // Neighbouring changed lines go out as one range: few signals, and the view repaints
    // only what changed and is visible.
    const int rows = rowCount();
    int first = -1;
    // The loop runs one step past the last row so that a run of changed rows reaching the end is
    // still emitted: with five rows where rows 3 and 4 changed, the pass at row 5 counts as
    // unchanged and emits rows 3 to 4.
    for (int row = 0; row <= rows; ++row) {
        bool changed = false;
        if (row < rows) {
            const Shown now = shownOf(row);
            changed = !(now == shown_[row]);
            shown_[row] = now;
        }
        if (changed && first < 0) first = row;
        if (!changed && first >= 0) {
            emit dataChanged(index(first, 0), index(row - 1, columnCount() - 1));
            first = -1;
        }
    }
}

MonitorRulesModel::Shown MonitorRulesModel::shownOf(int row) const {
    const RuleStats& s = snapshot_.rules[row];
    Shown shown;
    shown.count = s.count;
    shown.lastMs = s.lastMs;
    if (s.lastMs >= 0) {
        const auto [unit, figure] = ageOf(s.lastMs, nowMs_);
        // The figure and the unit are packed into one number so that a change of either one
        // redraws the row: 90 s packs to 90 * 3 + 0 = 270, and 130 s (2 minutes) packs to 2 * 3 +
        // 1 = 7.
        shown.age = figure * 3 + unit;
    }
    // Rounded to tenths, matching the one decimal the rate column shows: 0.46/s becomes 5, so a
    // change below that precision redraws nothing.
    shown.rateTenths = static_cast<int>(std::lround(s.rate * 10));
    shown.state = static_cast<int>(lineState(row));
    shown.beforeGap = beforeGap(row);
    return shown;
}

bool MonitorRulesModel::beforeGap(int row) const {
    const qint64 last = snapshot_.rules[row].lastMs;
    if (last < 0 || snapshot_.gaps.isEmpty()) return false;
    // Only the most recent gap counts, and it is compared by its start time.
    return last < snapshot_.gaps.last().fromMs;
}

void MonitorRulesModel::textsChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::pair<MonitorRulesModel::AgeUnit, qint64> MonitorRulesModel::ageOf(qint64 ms, qint64 nowMs) {
    // A time later than now counts as zero seconds. Up to 119 s the age shows in seconds, from 120
    // s in whole minutes (2), and from 7200 s in whole hours (2).
    const qint64 seconds = std::max<qint64>(0, (nowMs - ms) / 1000);
    if (seconds < 120) return {Seconds, seconds};
    if (seconds < 7200) return {Minutes, seconds / 60};
    return {Hours, seconds / 3600};
}

MonitorRulesModel::LineState MonitorRulesModel::lineState(int row) const {
    const RuleStats& s = snapshot_.rules[row];
    // A rule not watched still shows what came on its topic (a test value sent to it).
    if (!store_.router().watches(row)) {
        if (s.lastMs < 0) return LineState::NotWatched;
        return s.lastStatus != DecodeStatus::Value ? LineState::Mismatch : LineState::Fresh;
    }
    // For a watched rule, a failed decode takes precedence over staleness. A rule counts as not
    // seen when it never arrived or its last message is older than the threshold: with 10 s, a
    // message 10.5 s old is NotSeen.
    if (s.lastMs >= 0 && s.lastStatus != DecodeStatus::Value) return LineState::Mismatch;
    if (s.lastMs < 0 || nowMs_ - s.lastMs > qint64(notSeenSeconds_) * 1000)
        return LineState::NotSeen;
    return LineState::Fresh;
}

int MonitorRulesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(store_.rules().size());
}

int MonitorRulesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString MonitorRulesModel::age(qint64 ms) const {
    using namespace MonitorText;
    const auto [unit, figure] = ageOf(ms, nowMs_);
    switch (unit) {
    case Seconds:
        return texts_.text(AgeSeconds).arg(figure);
    case Minutes:
        return texts_.text(AgeMinutes).arg(figure);
    case Hours:
        break;
    }
    return texts_.text(AgeHours).arg(figure);
}

QVariant MonitorRulesModel::data(const QModelIndex& index, int role) const {
    using namespace MonitorText;
    if (!index.isValid()) return {};
    const MonitorRule& rule = store_.rules()[index.row()];
    const RuleStats& s = snapshot_.rules[index.row()];
    const LineState state = lineState(index.row());
    switch (role) {
    case StateRole:
        return int(state);
    case Qt::BackgroundRole:
        if (state == LineState::Mismatch) return MismatchColor;
        if (state == LineState::NotSeen) return NotSeenColor;
        return {};
    case Qt::ForegroundRole:
        return state == LineState::NotWatched ? QVariant(QColor(Qt::gray)) : QVariant();
    case Qt::ToolTipRole:
        // The time since, marked when it is from before the connection was lost, may be
        // cut in a narrow column.
        if (index.column() == 4 && beforeGap(index.row()))
            return data(index, Qt::DisplayRole).toString();
        return state == LineState::Mismatch ? s.lastReason : QString();
    case Qt::TextAlignmentRole:
        return index.column() >= 4 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case 0:
        return texts_.text(rule.kind == RuleKind::Publish ? PublishRow : SubscribeRow)
            .arg(rule.row);
    case 1:
        return rule.mnemonic;
    case 2:
        return rule.topic;
    case 3:
        if (s.lastMs < 0) return QString();
        return s.lastStatus == DecodeStatus::Value ? s.lastValue
                                                   : texts_.text(NoMatch).arg(s.lastReason);
    case 4:
        if (s.lastMs < 0) return texts_.text(Never);
        // Marked when the connection was lost since: the rule may have sent in the gap.
        return beforeGap(index.row()) ? age(s.lastMs) + QLatin1Char(' ') + texts_.text(BeforeGap)
                                      : age(s.lastMs);
    case 5:
        return s.count;
    case 6:
        // In the language's own figures: "0,5/s" in German.
        return texts_.text(PerSecond).arg(
            QString::number(s.rate, 'f', 1).replace(u'.', texts_.text(TextDecimalSeparator)));
    default:
        return {};
    }
}

QVariant MonitorRulesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    // Column captions are consecutive text entries starting at FirstColumn; the vertical header
    // shows 1-based row numbers.
    return texts_.text(MonitorText::FirstColumn + section);
}
