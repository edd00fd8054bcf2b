#pragma once

#include <QComboBox>
#include <QElapsedTimer>

class QKeyEvent;

// The editor of a fixed-list cell of the topic tables. The keys typed into the cell and into
// its open list search the items together (the first key reaches the cell before its list
// opens), and the entry the user highlighted in the open list is what the cell keeps when
// the list closes by anything but Escape.
class ListCellEditor : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Chooses the first item that begins with the keys typed within the keyboard interval,
    // else with this key alone; true when the key was one to search with.
    bool search(const QKeyEvent& key);
    // The entry the user moved to in the open list becomes the choice.
    void takeHighlighted();
    // Escape in the open list: the choice the editor opened with comes back.
    void escape();

    int original = -1;      // the choice the editor opened with
    bool userMoved = false; // in the open list, by a key or the mouse
    bool escaped = false;   // the list was closed by Escape
    bool closed = false;    // committed and handed back to the table

private:
    int itemStartingWith(const QString& text) const;
    void choose(int i);

    QString typed_;
    QElapsedTimer lastKey_;
};
