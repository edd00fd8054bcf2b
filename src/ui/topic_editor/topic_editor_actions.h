#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TextTable;

// The topic editor's commands as actions: each with its keys (working wherever the focus is
// in the editor, a cell editor's own keys first), its caption in the user's language, its
// place in the context menu and its line on the keyboard page.
class TopicEditorActions : public QObject {
    Q_OBJECT
public:
    explicit TopicEditorActions(QWidget* editor);

    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* fillDown = nullptr;
    QAction* fillSeries = nullptr;
    QAction* place = nullptr;
    QAction* find = nullptr;
    QAction* moveUp = nullptr;
    QAction* moveDown = nullptr;
    QAction* insertRow = nullptr;
    QAction* deleteRow = nullptr;
    QAction* apply = nullptr;
    QAction* nextTable = nullptr;
    QAction* previousTable = nullptr;
    QAction* keyboard = nullptr;

    void applyTexts(const TextTable& texts);
    // The context menu of the cells and the row numbers.
    void fillMenu(QMenu& menu) const;
    // Every action, in the keyboard page's order.
    QList<QAction*> all() const;
};
