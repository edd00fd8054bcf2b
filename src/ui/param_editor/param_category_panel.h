#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A panel that collapses under its header: clicking the header shows or hides the rows.
// A disabled panel still shows its header but can neither be expanded nor edited.
class ParamCategoryPanel : public QWidget {
    Q_OBJECT
public:
    ParamCategoryPanel(const QString& caption, QWidget* parent = nullptr);

    QToolButton* header() const { return header_; }
    // Where the rows go, top to bottom; a hidden row takes no room.
    QVBoxLayout* rows() const { return rows_; }
    QWidget* content() const { return content_; }

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

signals:
    // Whenever the panel opens or closes, by the user or by the program.
    void expandedChanged(bool expanded);

private:
    QToolButton* header_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    bool expanded_ = true;
};
