/*
 * Keeps an undo stack of committed field values for one window. Each field's last committed value
 * is held in committed_ as text (see fieldValue); when a field signals a finished change, commit
 * compares the field's text with it and pushes a FieldEdit holding both. Undo and redo call back
 * into apply, which writes the value into the widget with applying_ set, so that the widget's own
 * change signal records no new step, and then runs the window's callback. reset must run first:
 * until it fills committed_, every change is ignored.
 */
#include "ui/param_editor/field_history.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// One committed change of one field.
class FieldEdit : public QUndoCommand {
public:
    // put writes a value into the field; before and after are the field's text forms, for example
    // "N" and "Y" for a box.
    FieldEdit(std::function<void(const QString&)> put, QString before, QString after)
        : put_(std::move(put)), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { put_(before_); }
    void redo() override {
        // QUndoStack::push runs redo at once; that first call is skipped because the new value is
        // already on screen, and only later redos write after_.
        if (!std::exchange(first_, false)) put_(after_);
    }

private:
    std::function<void(const QString&)> put_;
    QString before_;
    QString after_;
    bool first_ = true; // pushed once the change is on screen
};

} // namespace

// The same text form is used for comparing in commit and for writing back in apply, so the two
// must agree; an unknown widget gives an empty string.
QString fieldValue(const QWidget* field) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text();
    if (const auto* box = qobject_cast<const QCheckBox*>(field))
        return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    if (const auto* list = qobject_cast<const QComboBox*>(field))
        return QString::number(list->currentIndex());
    return {};
}

FieldHistory::FieldHistory(QWidget* window, const QHash<QString, QWidget*>& fields,
                           std::function<void()> changed)
    : QObject(window), fields_(fields), changed_(std::move(changed)), stack_(new QUndoStack(this)) {
    // The actions are added to the window with WidgetWithChildrenShortcut, so their keys work
    // wherever the focus is inside the window.
    undo_ = new QAction(window);
    undo_->setObjectName(QStringLiteral("undoFieldAction"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = new QAction(window);
    redo_->setObjectName(QStringLiteral("redoFieldAction"));
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undo_, redo_}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(action);
    }
    connect(undo_, &QAction::triggered, stack_, &QUndoStack::undo);
    connect(redo_, &QAction::triggered, stack_, &QUndoStack::redo);
    // Each kind of field is tied to the signal that ends one change; only line edits get the
    // filter, which hands Ctrl+Z to the history once the field has no typing of its own left.
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const QString element = it.key();
        if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            // editingFinished comes on Enter or when the focus leaves, so a run of typing in one
            // field becomes a single step.
            connect(edit, &QLineEdit::editingFinished, this, [this, element] { commit(element); });
            edit->installEventFilter(this);
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            connect(box, &QCheckBox::toggled, this, [this, element] { commit(element); });
        } else if (auto* list = qobject_cast<QComboBox*>(it.value())) {
            connect(list, &QComboBox::currentIndexChanged, this,
                    [this, element] { commit(element); });
        }
    }
}

// Values set before the window opens are read in as the starting point, so showing them is not
// itself a step.
void FieldHistory::reset() {
    stack_->clear();
    committed_.clear();
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        committed_.insert(it.key(), fieldValue(it.value()));
}

void FieldHistory::commit(const QString& element) {
    // apply's setChecked and setCurrentIndex emit toggled and currentIndexChanged, which land
    // here; applying_ stops them from pushing a second step.
    if (applying_ || committed_.isEmpty()) return;
    const QString now = fieldValue(fields_.value(element));
    const QString before = committed_.value(element);
    // A change back to the committed value, such as typing a character and deleting it, makes no
    // step.
    if (now == before) return;
    committed_.insert(element, now);
    // The command calls apply through this object; the stack is a child of this object, so the
    // commands go when it does.
    stack_->push(new FieldEdit([this, element](const QString& value) { apply(element, value); },
                               before, now));
}

void FieldHistory::apply(const QString& element, const QString& value) {
    QWidget* field = fields_.value(element);
    applying_ = true;
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(value);
    else if (auto* box = qobject_cast<QCheckBox*>(field))
        box->setChecked(value == QLatin1String("Y"));
    else if (auto* list = qobject_cast<QComboBox*>(field))
        list->setCurrentIndex(value.toInt());
    // The restored value becomes the committed one, so the next commit of this field compares
    // against what undo or redo put back.
    committed_.insert(element, value);
    applying_ = false;
    if (changed_) changed_();
    // Only a visible field takes the focus; a field in a hidden row or a collapsed panel keeps the
    // focus where it was.
    if (field && field->isVisible()) field->setFocus(Qt::OtherFocusReason);
}

bool FieldHistory::eventFilter(QObject* watched, QEvent* event) {
    // A line edit takes Ctrl+Z for its own typing; with none left to undo (or redo), the key
    // goes to the window's history.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Ctrl+Y is checked on its own because the platform's Redo sequence does not include it
        // everywhere.
        if (edit && ((key->matches(QKeySequence::Undo) && !edit->isUndoAvailable()) ||
                     (key->matches(QKeySequence::Redo) && !edit->isRedoAvailable()) ||
                     (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Y &&
                      !edit->isRedoAvailable()))) {
            // Typing not yet committed is committed first, so that it can be undone.
            for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
                if (it.value() == edit) commit(it.key());
            // Ignoring the ShortcutOverride while returning true keeps the line edit from claiming
            // the key, so it goes on to the window's undo or redo action.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
