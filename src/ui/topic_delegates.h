#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

class QComboBox;
class QKeyEvent;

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
};

// "Y" when ticked, "N" when cleared; "" (never touched) shows as cleared. The box is drawn
// in the middle of the cell; a click or the space bar toggles it.
class CheckBoxCellDelegate : public TopicCellDelegate {
    Q_OBJECT
public:
    using TopicCellDelegate::TopicCellDelegate;

    static bool isTicked(const QString& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return nullptr;
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QString cellHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {}; }

private:
    QRect boxRect(const QStyleOptionViewItem& option) const;
};

// A drop-down list. Fixed lists store the chosen item's text and open at once; an
// editable one (the template) takes any text and offers its items in the drop-down.
// The cell shows a drop-down arrow so that the list can be seen before editing.
class ListCellDelegate : public TopicCellDelegate {
    Q_OBJECT
public:
    ListCellDelegate(QStringList items, bool editable, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    int textWidth(const QStyleOptionViewItem& option) const override;
    // A fixed list: keys typed into the cell and its open list choose together; Tab,
    // Shift+Tab, Enter or a click elsewhere keep the highlighted entry; Escape closes the
    // list and keeps the cell; Delete and Backspace clear it.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Stores the editor's choice and hands the cell back to the table.
    void leave(QComboBox* editor, QAbstractItemDelegate::EndEditHint hint);

    static constexpr int ArrowWidth = 14;
    QStringList items_;
    bool editable_;
};
