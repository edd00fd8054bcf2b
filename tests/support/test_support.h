#pragma once

#include <QString>
#include <QTemporaryDir>

// Writes bytes to a file, creating its folders; fails the test (QFAIL) on error.
void writeTestFile(const QString& path, const QByteArray& bytes);
QByteArray readTestFile(const QString& path);
