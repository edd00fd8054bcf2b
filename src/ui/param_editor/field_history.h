#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QUndoStack;
class QWidget;

// The undo history of a window of fields (line edits, check boxes, lists): each committed
// change of a field (a line edit when it loses the focus or takes Enter, a box when toggled, a
// list when chosen) is one step. Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y go back and forth across
// the fields wherever the focus is; a line edit with typing of its own to undo undoes that
// first. An undone change puts the focus on its field.
class FieldHistory : public QObject {
    Q_OBJECT
public:
    // `changed` runs after each undo and redo (the window lays itself out for the values).
    FieldHistory(QWidget* window, const QHash<QString, QWidget*>& fields,
                 std::function<void()> changed);

    // The values on screen become the start: the history is emptied (each opening).
    void reset();
    QUndoStack* stack() const { return stack_; }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

    // Whether the field's value is being put back (the window then records nothing else).
    bool isApplying() const { return applying_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit(const QString& element);
    void apply(const QString& element, const QString& value);

    QHash<QString, QWidget*> fields_;
    QHash<QString, QString> committed_;
    std::function<void()> changed_;
    QUndoStack* stack_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    bool applying_ = false;
};

// A field's value as text: a line edit's text, "Y" or "N" for a box, a list's index.
QString fieldValue(const QWidget* field);
