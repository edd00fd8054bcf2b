#pragma once

#include "ui/user_dialogs.h"

#include <QList>
#include <QStringList>

// Records what would have been shown and answers from a script. Unscripted questions
// answer No, unscripted pickers answer "cancelled".
class ScriptedDialogs : public UserDialogs {
public:
    enum class Kind {
        Error,
        Warning,
        Information,
        YesNo,
        YesNoCancel,
        OpenFile,
        SaveFile,
        Text,
        Findings,
    };
    struct Shown {
        Kind kind;
        QString text;              // the message, or the picker's start directory
        QString filter;            // the picker's filter, or the starting text of askText
        bool defaultNo = false;    // a question whose Enter answers No
        QStringList findings = {}; // the list of a findings box (text is its summary)
    };

    QList<Shown> shown;
    QList<Answer> answers;   // consumed by askYesNo / askYesNoCancel, front first
    QStringList pickedFiles; // consumed by the pickers, front first
    QStringList typedTexts;  // consumed by askText, front first

    void showError(const QString& text) override;
    void showWarning(const QString& text) override;
    void showInformation(const QString& text) override;
    void showFindings(const QString& summary, const QStringList& findings) override;
    bool askYesNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    Answer askYesNoCancelDefaultNo(const QString& text) override;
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
