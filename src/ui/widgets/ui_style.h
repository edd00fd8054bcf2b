#pragma once

#include <QLabel>
#include <QString>
#include <QUrl>

#include <functional>

class QAbstractButton;
class QPushButton;

// Look and small helpers shared by the configurator's windows.

// The text size every window is laid out for.
void applyBaseFont(QWidget* window);

// The header of every window: the software code in large grey type at (left, top) and the
// description in bold grey under it. Returns {codeLabel_, descriptionLabel_}.
struct HeaderLabels {
    QLabel* code;
    QLabel* description;
};
HeaderLabels addHeader(QWidget* window, int left, int top, int descriptionTop);

// The rich text of a link label: an anchor around `text` pointing at `url`.
QString linkText(const QString& url, const QString& text);

// Opens a web page in the user's browser. Tests replace the browser to see what was opened.
void openInBrowser(const QUrl& url);
void setBrowser(std::function<void(const QUrl&)> browser);

// A label named `name` at `at` in parent, showing `text` (fitted to it) when one is given.
QLabel* addLabel(QWidget* parent, const char* name, QPoint at, const QString& text = {});

// A button named `name` in parent that never acts as the window's default button: Enter
// belongs to the window's fields and tables.
QPushButton* addButton(QWidget* parent, const QString& name);

// Sets a label's text and fits the label to it.
void setFittedText(QLabel* label, const QString& text);

// Keeps a button at least as wide as designed and as wide as its caption needs; call after
// setting the caption (a layout never squeezes it below that).
void fitButtonToText(QAbstractButton* button, int designedWidth);
