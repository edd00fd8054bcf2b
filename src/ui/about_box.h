#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TextTable;

// The program's identity and version. The captions come from the text table; the names and
// numbers they introduce are the same in every language.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    void Set_Lang(const TextTable& texts);

    QLabel* Label2 = nullptr;  // product description
    QLabel* Label9 = nullptr;  // software code
    QLabel* Label10 = nullptr; // version
    QLabel* Label12 = nullptr; // document code
    QPushButton* LbButton1 = nullptr;

private:
    QLabel* Label6 = nullptr; // "Software Code : "
    QLabel* Label3 = nullptr; // "Version :"
    QLabel* Label8 = nullptr; // "Document Code :"
};
