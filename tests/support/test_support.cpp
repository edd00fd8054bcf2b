/*
 * File helpers and an error catcher for tests: they write and read whole files, and turn a thrown
 * AppError into its message so a check can compare plain text.
 */
#include "support/test_support.h"

#include "common/app_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

void writeTestFile(const QString& path, const QByteArray& bytes) {
    // mkpath creates every missing parent folder, so a test may write straight into a fresh nested
    // path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
}

QByteArray readTestFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString thrownBy(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
