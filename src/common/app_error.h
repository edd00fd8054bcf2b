#pragma once

#include <QString>
#include <exception>

// The one exception the core throws for a failure a step does not handle itself
// (a project file that is not well-formed, a file that cannot be written...).
// The main window's step handler and the command-line tool show message() as it is.
class AppError : public std::exception {
public:
    explicit AppError(QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

    // "<file>: <what>", the file shown with the platform's separators.
    static AppError inFile(const QString& path, const QString& what);
    // "<file>, line L, column C: <what>" for XML parse errors.
    static AppError inXml(const QString& path, int line, int column, const QString& what);

private:
    QString message_;
    QByteArray utf8_;
};
