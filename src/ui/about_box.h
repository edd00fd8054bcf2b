#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's identity and version. Its texts are fixed English, not from the text table.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr;  // product description
    QLabel* Label9 = nullptr;  // software code
    QLabel* Label10 = nullptr; // version
    QLabel* Label12 = nullptr; // document code
    QPushButton* LbButton1 = nullptr;
};
