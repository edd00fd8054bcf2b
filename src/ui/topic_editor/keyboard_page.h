#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QList>

class TextTable;
class QTableWidget;

// One line of the keyboard page: the keys and the text index of what they do.
struct EditorKey {
    const char* action; // the object name of the editor's action; nullptr: not an action
    QList<QKeySequence> keys;
    int text;
};

// The topic editor's commands and their keys, in the page's order (the editor's actions are
// made from this list).
const QList<EditorKey>& topicEditorKeys();

// Every key of the editors in the user's language: the topic editor's commands, its mouse
// gestures and the communication editor's undo. Shown by F1 in the topic editor and from the
// about box.
class KeyboardPage : public QDialog {
    Q_OBJECT
public:
    KeyboardPage(const TextTable& texts, QWidget* parent = nullptr);

    void applyTexts(const TextTable& texts);
    // Each line as "keys<TAB>what they do".
    QStringList lines() const { return lines_; }

private:
    QTableWidget* keys_ = nullptr;
    QStringList lines_;
};
