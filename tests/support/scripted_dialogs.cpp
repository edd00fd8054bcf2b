/*
 * Records every dialog in shown, in call order, and answers from queues the test fills in advance:
 * answers for questions, pickedFiles for file choices and typedTexts for text input. Each question
 * takes the first queued entry; an empty queue gives No or an empty string.
 */
#include "support/scripted_dialogs.h"

void ScriptedDialogs::showError(const QString& text) {
    shown.append({Kind::Error, text, {}});
}
void ScriptedDialogs::showWarning(const QString& text) {
    shown.append({Kind::Warning, text, {}});
}
void ScriptedDialogs::showInformation(const QString& text) {
    shown.append({Kind::Information, text, {}});
}

// The summary is recorded as the text and the list in a field of its own; the fourth field, false
// here, is the one askYesNoCancelDefaultNo sets.
void ScriptedDialogs::showFindings(const QString& summary, const QStringList& findings) {
    shown.append({Kind::Findings, summary, {}, false, findings});
}

// True only for a queued Yes; Cancel and an empty queue both count as no.
bool ScriptedDialogs::askYesNo(const QString& text) {
    shown.append({Kind::YesNo, text, {}});
    return nextAnswer() == Answer::Yes;
}

UserDialogs::Answer ScriptedDialogs::askYesNoCancel(const QString& text) {
    shown.append({Kind::YesNoCancel, text, {}});
    return nextAnswer();
}

UserDialogs::Answer ScriptedDialogs::askYesNoCancelDefaultNo(const QString& text) {
    // Recorded with the same kind as askYesNoCancel, told apart only by the true flag.
    shown.append({Kind::YesNoCancel, text, {}, true});
    return nextAnswer();
}

QString ScriptedDialogs::pickOpenFile(const QString&, const QString& startDir,
                                      const QString& filter) {
    // The start folder is recorded as the text and the filter beside it; the caption is not
    // recorded.
    shown.append({Kind::OpenFile, startDir, filter});
    return nextFile();
}

QString ScriptedDialogs::pickSaveFile(const QString&, const QString& startDir,
                                      const QString& filter) {
    shown.append({Kind::SaveFile, startDir, filter});
    return nextFile();
}

QString ScriptedDialogs::askText(const QString& label, const QString& initial) {
    shown.append({Kind::Text, label, initial});
    return typedTexts.isEmpty() ? QString() : typedTexts.takeFirst();
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Shown& s : shown)
        result.append(s.text);
    return result;
}

// Searches from the newest entry, so the most recent dialog of that kind wins; empty when there is
// none.
QString ScriptedDialogs::last(Kind kind) const {
    for (auto it = shown.crbegin(); it != shown.crend(); ++it)
        if (it->kind == kind) return it->text;
    return {};
}

UserDialogs::Answer ScriptedDialogs::nextAnswer() {
    return answers.isEmpty() ? Answer::No : answers.takeFirst();
}

QString ScriptedDialogs::nextFile() {
    return pickedFiles.isEmpty() ? QString() : pickedFiles.takeFirst();
}
