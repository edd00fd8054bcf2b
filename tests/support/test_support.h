#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh program directory for one test: MASTER, PROJECTS and LANGUAGE beside nothing else.
QString makeTempDir(QTemporaryDir& dir);
// Writes bytes to a file, creating its folders; fails the test (QFAIL) on error.
void writeTestFile(const QString& path, const QByteArray& bytes);
QByteArray readTestFile(const QString& path);
