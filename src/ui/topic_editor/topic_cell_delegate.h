#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

// The cell editors of the topic tables. The base is the free-text editor; it also gives a
// cell whose text does not fit its column the whole text as a hint, and hands Enter typed
// in an open editor to the table's Enter jump when that option is on.
class TopicCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TopicCellDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // Asked when Enter is typed in an open editor: true when the table moves on by itself
    // (the editor is then committed and closed first).
    std::function<bool()> enterJumps;
    std::function<void()> jumpAfterEnter;

    // The hint of a cell: its whole text when the text does not fit, else "".
    virtual QString cellHint(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    // The width the cell's text may use.
    virtual int textWidth(const QStyleOptionViewItem& option) const;
    static QStyle* styleOf(const QStyleOptionViewItem& option);
    // The margin the item view leaves on each side of a cell's text.
    static int textMargin(const QStyleOptionViewItem& option);
};
