/*
 * Keeps each AppError's English message in step with its parts: every change ends in setMessage,
 * which also refreshes the UTF-8 copy that what() returns. The factories make a bare error, worded
 * or indexed, and about() attaches the file and position.
 */
#include "common/app_error.h"

#include "common/english_texts.h"
#include "common/text_arguments.h"
#include "common/text_index.h"

#include <QDir>

AppError::AppError(QString message) {
    setMessage(std::move(message));
}

AppError::AppError(int textIndex, QStringList arguments, Kind kind)
    : kind_(kind), textIndex_(textIndex), arguments_(std::move(arguments)) {
    setMessage(wording(EnglishTexts::text));
}

void AppError::setMessage(QString message) {
    message_ = std::move(message);
    utf8_ = message_.toUtf8();
}

QString AppError::wording(const std::function<QString(int)>& text) const {
    // Without an entry, what_ stands in; it is empty for an error made from a finished message.
    const QString what = textIndex_ >= 0 ? withArguments(text(textIndex_), arguments_) : what_;
    if (file_.isEmpty()) return what;
    // For example, file a.xml and what "bad" give "a.xml: bad".
    if (!placed_) return QStringLiteral("%1: %2").arg(file_, what);
    return withArguments(text(TextAtLineAndColumn),
                         {file_, QString::number(line_), QString::number(column_), what});
}

AppError AppError::withPathShownAs(const QString& from, const QString& to) const {
    AppError shown = *this;
    shown.file_.replace(from, to);
    shown.what_.replace(from, to);
    for (QString& argument : shown.arguments_)
        argument.replace(from, to);
    // Rewording from the rewritten parts names the path the same way everywhere; an error with
    // neither an entry nor a file has only its message to rewrite.
    shown.setMessage(shown.isWordedWhereShown() ? shown.wording(EnglishTexts::text)
                                                : QString(message_).replace(from, to));
    return shown;
}

AppError AppError::about(AppError error, const QString& path, bool placed, int line, int column) {
    error.file_ = QDir::toNativeSeparators(path);
    error.placed_ = placed;
    error.line_ = line;
    error.column_ = column;
    // Without this, the cached message and its UTF-8 copy would keep the old wording.
    error.setMessage(error.wording(EnglishTexts::text));
    return error;
}

AppError AppError::worded(const QString& what) {
    // message_ stays empty until about() rewords it with the file.
    AppError error{QString()};
    error.what_ = what;
    return error;
}

AppError AppError::inFile(const QString& path, const QString& what) {
    return about(worded(what), path, false, 0, 0);
}

AppError AppError::inFile(const QString& path, int textIndex, QStringList arguments) {
    return about(AppError(textIndex, std::move(arguments)), path, false, 0, 0);
}

AppError AppError::inXml(const QString& path, int line, int column, const QString& what) {
    return about(worded(what), path, true, line, column);
}

AppError AppError::inXml(const QString& path, int line, int column, int textIndex,
                         QStringList arguments) {
    return about(AppError(textIndex, std::move(arguments)), path, true, line, column);
}
