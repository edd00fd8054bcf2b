#pragma once

#include "ui/user_dialogs.h"

class TextTable;

// The seam's real side: message boxes and file pickers of Qt Widgets, opened over the
// window the user is working in.
class WidgetDialogs : public UserDialogs {
public:
    // The boxes' titles come from this table once it is set (English before that).
    void setTexts(const TextTable* texts) { texts_ = texts; }

    void showError(const QString& text) override;
    void showWarning(const QString& text) override;
    void showInformation(const QString& text) override;
    void showFindings(const QString& summary, const QStringList& findings) override;
    bool askYesNo(const QString& text) override;
    bool askYesNoDefaultNo(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    Answer askYesNoCancelDefaultNo(const QString& text) override;
    QString pickOpenFile(const QString& title, const QString& startDir,
                         const QString& filter) override;
    QString pickSaveFile(const QString& title, const QString& startDir,
                         const QString& filter) override;
    QString askText(const QString& label, const QString& initial) override;

private:
    QString title(int index, const char* english) const;

    const TextTable* texts_ = nullptr;
};

// Turns a filter written as "Description|pattern;pattern|Description|pattern" into Qt's
// "Description (pattern pattern);;Description (pattern)". A filter without "|" is kept.
QString qtFileFilter(const QString& filter);
