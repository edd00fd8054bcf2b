#pragma once

#include <QDialog>

struct AppState;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

// The larger editor of one topic or template cell: a text area over a legend of keywords,
// with OK and Cancel. It does not check the text.
class TopicTemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TopicTemplateDialog(AppState& state, QWidget* parent = nullptr);

    // Whether the dialog edits a template (the only use in this model) or a topic; it
    // changes the window title and the title line.
    void setEditsTemplate(bool editsTemplate);
    bool editsTemplate() const { return editsTemplate_; }

    // Whether Enter may make a line break: off only for a publish template while "Allow CR
    // and LF in Template" is off (the compile would drop the break without a word); Enter
    // then makes none and a note says why. Subscribe templates keep their breaks always.
    void setLineBreaksAllowed(bool allowed);
    bool lineBreaksAllowed() const { return lineBreaksAllowed_; }

    // Empties the text area, then puts the cell's text into it.
    void setText(const QString& text);
    // The text area's text, its line breaks written as `lineBreak`.
    QString text(const QString& lineBreak) const;

    // The legend: the keywords a template of the list may hold ("$VALUE$", and the bit
    // fields of a subscribe template), each with its meaning, in the user's language.
    void loadKeywords(bool subscribeTemplate = false);
    // Puts the keyboard focus into the text, where the user types next.
    void focusText();
    void applyTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSplitter* splitter_ = nullptr;
    QLabel* descriptionLabel_ = nullptr; // the title line
    QPlainTextEdit* templateEdit_ = nullptr;
    QLabel* keywordsLabel_ = nullptr;
    QTableWidget* keywordsGrid_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* noLineBreaksNote_ = nullptr; // the note shown when Enter was refused
    AppState& state_;
    bool editsTemplate_ = true;
    bool lineBreaksAllowed_ = true;
    bool subscribeTemplate_ = false;
};

// The line break to store for a text edited in the dialog: the one the cell's text already
// uses, else CR LF, the break of the configurator's original platform, so that the same
// typed template gives the same file and image.
QString lineBreakFor(const QString& originalText);
