#include "common/app_error.h"

#include <QDir>

AppError::AppError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

AppError::AppError(Kind kind, int textIndex, QStringList arguments, QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()), kind_(kind), textIndex_(textIndex),
      arguments_(std::move(arguments)) {}

AppError AppError::inFile(const QString& path, const QString& what) {
    return AppError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what));
}

AppError AppError::inXml(const QString& path, int line, int column, const QString& what) {
    return AppError(QStringLiteral("%1, line %2, column %3: %4")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(line)
                        .arg(column)
                        .arg(what));
}
