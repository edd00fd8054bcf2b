#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The one seam between the program's logic and its message boxes and file pickers.
// The widgets implement it with real dialogs; tests use ScriptedDialogs.
class UserDialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~UserDialogs() = default;
    virtual void showError(const QString& text) = 0;
    virtual void showWarning(const QString& text) = 0;
    virtual void showInformation(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // An empty result means the user cancelled.
    virtual QString pickOpenFile(const QString& title, const QString& startDir,
                                 const QString& filter) = 0;
    virtual QString pickSaveFile(const QString& title, const QString& startDir,
                                 const QString& filter) = 0;
    // A line of text typed by the user, starting from `initial`; empty means cancelled.
    virtual QString askText(const QString& label, const QString& initial) {
        Q_UNUSED(label);
        Q_UNUSED(initial);
        return {};
    }
};

// Records what would have been shown and answers from a script. Unscripted questions
// answer No, unscripted pickers answer "cancelled".
class ScriptedDialogs : public UserDialogs {
public:
    enum class Kind { Error, Warning, Information, YesNo, YesNoCancel, OpenFile, SaveFile, Text };
    struct Shown {
        Kind kind;
        QString text;   // the message, or the picker's start directory
        QString filter; // the picker's filter, or the starting text of askText
    };

    QList<Shown> shown;
    QList<Answer> answers;   // consumed by askYesNo / askYesNoCancel, front first
    QStringList pickedFiles; // consumed by the pickers, front first
    QStringList typedTexts;  // consumed by askText, front first

    void showError(const QString& text) override;
    void showWarning(const QString& text) override;
    void showInformation(const QString& text) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    QString pickOpenFile(const QString& title, const QString& startDir,
                         const QString& filter) override;
    QString pickSaveFile(const QString& title, const QString& startDir,
                         const QString& filter) override;
    QString askText(const QString& label, const QString& initial) override;

    // The texts shown so far, of any kind, in order.
    QStringList texts() const;
    // The text of the last message of that kind, or "" when none was shown.
    QString last(Kind kind) const;
    void clear() { shown.clear(); }

private:
    Answer nextAnswer();
    QString nextFile();
};
