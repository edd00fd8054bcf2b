#pragma once

#include "topics/cell_changes.h"

#include <QUndoCommand>

#include <functional>

class TopicGridModel;

// One edit of a table on the editor's undo stack: the cells it wrote, before and after. It is
// pushed once the edit is made, so its first redo does nothing.
class GridEditCommand : public QUndoCommand {
public:
    GridEditCommand(TopicGridModel& model, CellChanges changes, const QString& text);

    void undo() override;
    void redo() override;

    // Called after each undo and redo with the model and the changes, to show them.
    std::function<void(TopicGridModel&, const CellChanges&)> shown;

private:
    TopicGridModel& model_;
    CellChanges changes_;
    bool made_ = true; // the edit is in the grid already when pushed
};
