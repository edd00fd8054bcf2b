#pragma once

#include <QString>
#include <QStringList>
#include <exception>

// The one exception the core throws for a failure a step does not handle itself
// (a configuration file that is not well-formed, a file that cannot be written...).
// An error may carry its kind and its entry of the text table with the arguments, so that
// the window or the command line words it where it is shown, in the user's language
// (errorText, texts/error_text.h); message() is its wording when it was thrown, for callers
// without a text table.
class AppError : public std::exception {
public:
    // What failed, for a caller that treats kinds apart without reading the text.
    enum class Kind { General, ConfigurationLocked };

    explicit AppError(QString message);
    // A message of the text table: entry textIndex, its %1, %2... replaced by arguments;
    // `message` is the same in the table the thrower had (English in the core).
    AppError(Kind kind, int textIndex, QStringList arguments, QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    Kind kind() const noexcept { return kind_; }
    int textIndex() const noexcept { return textIndex_; } // -1: not an entry of the table
    const QStringList& arguments() const noexcept { return arguments_; }

    // "<file>: <what>", the file shown with the platform's separators.
    static AppError inFile(const QString& path, const QString& what);
    // "<file>, line L, column C: <what>" for XML parse errors.
    static AppError inXml(const QString& path, int line, int column, const QString& what);

private:
    QString message_;
    QByteArray utf8_;
    Kind kind_ = Kind::General;
    int textIndex_ = -1;
    QStringList arguments_;
};
