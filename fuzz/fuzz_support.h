#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: a scratch folder of its own, living as long as the
// process, and a way to turn the fuzzer's bytes into a file there.

// The scratch folder, created on first use (removed when the process ends).
QString scratchDir();
// scratchDir()/name.
QString scratchPath(const QString& name);
// Replaces the file at path by exactly these bytes (a plain write: speed matters here).
void writeInputFile(const QString& path, const QByteArray& bytes);
void removeFile(const QString& path);

inline QByteArray inputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken promise of the code under test: prints what and aborts, so libFuzzer keeps the
// input as a crash.
[[noreturn]] void fuzzFailure(const char* what, const QString& detail = QString());
