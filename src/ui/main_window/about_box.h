#pragma once

#include <QDialog>

class QLabel;
class KeyboardPage;
class QPushButton;
class TextTable;

// The program's identity and version. The captions come from the text table; the names and
// numbers they introduce are the same in every language.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    void applyTexts(const TextTable& texts);
    // The page of the editors' keys, beside the box.
    void showKeyboardPage();
    KeyboardPage* keyboardPage() const { return keyboardPage_; }

private:
    QPushButton* keyboardButton_ = nullptr;
    KeyboardPage* keyboardPage_ = nullptr;
    const TextTable* texts_ = nullptr;
    QLabel* descriptionLabel_ = nullptr;  // product description
    QLabel* softwareCodeLabel_ = nullptr; // software code
    QLabel* versionLabel_ = nullptr;      // version
    QLabel* documentCodeLabel_ = nullptr; // document code
    QPushButton* okButton_ = nullptr;
    QLabel* softwareCodeCaption_ = nullptr; // "Software Code : "
    QLabel* versionCaption_ = nullptr;      // "Version :"
    QLabel* documentCodeCaption_ = nullptr; // "Document Code :"
};
