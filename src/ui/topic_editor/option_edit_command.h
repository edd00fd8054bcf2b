#pragma once

#include <QUndoCommand>

class QCheckBox;

// A click on the editor's "Allow CR and LF in Template" on the undo stack: undo and redo set
// the box back and forth. Pushed once the box changed, so its first redo does nothing.
class OptionEditCommand : public QUndoCommand {
public:
    OptionEditCommand(QCheckBox& box, bool checked, const QString& text);

    void undo() override;
    void redo() override;

private:
    void set(bool checked);

    QCheckBox& box_;
    bool checked_;
    bool made_ = true;
};
