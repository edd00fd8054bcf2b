/*
 * Writes the recorded cells back to their old values on undo and their new ones on redo, then
 * calls shown. The first redo, made by QUndoStack::push, is skipped through made_.
 */
#include "ui/topic_editor/grid_edit_command.h"

#include "ui/topic_editor/topic_grid_model.h"

GridEditCommand::GridEditCommand(TopicGridModel& model, CellChanges changes, const QString& text)
    : QUndoCommand(text), model_(model), changes_(std::move(changes)) {}

void GridEditCommand::undo() {
    model_.applyChanges(changes_, true);
    if (shown) shown(model_, changes_);
}

void GridEditCommand::redo() {
    if (std::exchange(made_, false)) return;
    model_.applyChanges(changes_, false);
    if (shown) shown(model_, changes_);
}
