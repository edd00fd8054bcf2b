#pragma once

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
    // A warning that lists findings, however many: the summary above them, one finding a line
    // in a list that scrolls, in a box that fits the screen.
    virtual void showFindings(const QString& summary, const QStringList& findings) {
        showWarning(summary + QLatin1Char('\n') + findings.join(QLatin1Char('\n')));
    }
    virtual bool askYesNo(const QString& text) = 0;
    // A question whose safe answer is No (a deletion): Enter alone answers No.
    virtual bool askYesNoDefaultNo(const QString& text) { return askYesNo(text); }
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // A three-way question whose safe answer is No (secrets leaving the computer): Enter alone
    // answers No.
    virtual Answer askYesNoCancelDefaultNo(const QString& text) { return askYesNoCancel(text); }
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
