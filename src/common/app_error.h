#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

// The one exception the core throws for a failure a step does not handle itself
// (a configuration file that is not well-formed, a file that cannot be written...).
// An error carries its kind, its entry of the text table with the arguments and the file (and
// line and column) it is about, so that the window or the command line words it where it is
// shown, in the user's language (errorText, texts/error_text.h). message() is its English
// wording, for logs and for callers without a text table.
class AppError : public std::exception {
public:
    // What failed, for a caller that treats kinds apart without reading the text.
    enum class Kind { General, ConfigurationLocked };

    // An error worded where it was thrown (by a caller that had the user's text table).
    explicit AppError(QString message);
    // Entry textIndex of the text table, its %1, %2... replaced by arguments.
    explicit AppError(int textIndex, QStringList arguments = {}, Kind kind = Kind::General);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    Kind kind() const noexcept { return kind_; }
    int textIndex() const noexcept { return textIndex_; } // -1: worded where it was thrown
    const QStringList& arguments() const noexcept { return arguments_; }
    // The file it is about, as shown; empty: about no file.
    const QString& file() const noexcept { return file_; }

    // The wording with the texts of a table (text(index) gives an entry): the entry with its
    // arguments (or the text it was thrown with), after the file and position it is about.
    QString wording(const std::function<QString(int)>& text) const;
    // Whether the error carries an entry of the table or at least the file it is about, so
    // that wording() in another language differs from message().
    bool isWordedWhereShown() const noexcept { return textIndex_ >= 0 || !file_.isEmpty(); }

    // The same error with `from` (a path as shown) shown as `to` wherever it appears: a file
    // written under a temporary name is named as the user knows it.
    AppError withPathShownAs(const QString& from, const QString& to) const;

    // "<file>: <what>", the file shown with the platform's separators.
    static AppError inFile(const QString& path, const QString& what);
    static AppError inFile(const QString& path, int textIndex, QStringList arguments = {});
    // "<file>, line L, column C: <what>" for errors at a place in a file.
    static AppError inXml(const QString& path, int line, int column, const QString& what);
    static AppError inXml(const QString& path, int line, int column, int textIndex,
                          QStringList arguments = {});

private:
    // error about the file at path (at line and column when placed), its English wording
    // made anew.
    static AppError about(AppError error, const QString& path, bool placed, int line, int column);
    // An error of no entry whose text goes after the file it is about.
    static AppError worded(const QString& what);
    void setMessage(QString message);

    QString message_;
    QByteArray utf8_;
    Kind kind_ = Kind::General;
    int textIndex_ = -1;
    QStringList arguments_;
    QString what_;        // the text an error of no entry was thrown with, after its file
    QString file_;        // shown with the platform's separators; empty: about no file
    bool placed_ = false; // at a line and column of the file
    int line_ = 0;
    int column_ = 0;
};
