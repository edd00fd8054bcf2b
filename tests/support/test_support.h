#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>

// Writes bytes to a file, creating its folders; a file that cannot be written ends the
// whole test program (qFatal), since every check after it would be meaningless.
void writeTestFile(const QString& path, const QByteArray& bytes);
// The file's bytes; empty when it is missing or cannot be read.
QByteArray readTestFile(const QString& path);

// The message of the AppError the step throws; empty when it throws none.
QString thrownBy(const std::function<void()>& step);
