#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Every window of the program opens fully inside the screen, centred on it, at the same
// place every time.

// The available area (without task bars) of the screen that holds the program's main
// window: the window's parent's screen, or its own for a window without parent.
QRect programScreenArea(const QWidget* window);

// At every showing: the window takes its designed size (its size at this call) again,
// shrunk to the screen's available area less room for the window's frame where that is
// smaller, and is centred on that area (again once its frame is known).
// A window laid out by a layout shrinks through it (its lists and tables scroll); a window
// of fixed positions gets a scroll area around its content, with the push buttons of its
// bottom row kept visible in the window's bottom-right corner. Call once, at the end of
// the window's constructor.
void keepOnScreen(QWidget* window);

// A child of a window of fixed positions that stays in the window's top-right corner when the
// content has to scroll (the main window's close button).
void keepInTopRightCorner(QWidget* child);

// The window shows again at the size it had when it was last hidden (the user's choice),
// still shrunk to the screen; the first showing takes the designed size. Call before showing.
void keepSizeBetweenShowings(QWidget* window);

// What keepOnScreen does at a showing, for a given available area (tests use it too).
void placeOnScreen(QWidget* window, QSize designed, const QRect& available);
