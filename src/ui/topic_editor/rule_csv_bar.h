#pragma once

#include <QWidget>

class QPushButton;
class TextTable;

// The Export… and Import… buttons under a rule table of the topic editor.
class RuleCsvBar : public QWidget {
    Q_OBJECT
public:
    explicit RuleCsvBar(const QString& listName, QWidget* parent = nullptr);
    void setTexts(const TextTable& texts);

signals:
    void exportClicked();
    void importClicked();

private:
    QPushButton* exportButton_ = nullptr;
    QPushButton* importButton_ = nullptr;
};
