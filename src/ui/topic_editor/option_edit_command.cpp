#include "ui/topic_editor/option_edit_command.h"

#include <QCheckBox>
#include <QSignalBlocker>

OptionEditCommand::OptionEditCommand(QCheckBox& box, bool checked, const QString& text)
    : QUndoCommand(text), box_(box), checked_(checked) {}

void OptionEditCommand::undo() {
    set(!checked_);
}

void OptionEditCommand::redo() {
    if (std::exchange(made_, false)) return;
    set(checked_);
}

void OptionEditCommand::set(bool checked) {
    // Set back quietly: the editor records clicks, not its own undo.
    const QSignalBlocker quiet(box_);
    box_.setChecked(checked);
}
