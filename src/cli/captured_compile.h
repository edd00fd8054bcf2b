#pragma once

#include <QString>

class ImageCompiler;
class TextTable;

// One configuration compiled as `compile DIR` does: its checks, its images, and its words on
// standard output and standard error. Returns the exit status.
int compileConfigurationFolder(const QString& typed, bool force, const TextTable& texts,
                               ImageCompiler& compiler);

// The same with its words kept instead of printed, on any thread: for many compiles in one
// process (compile --stdin, a series).
struct CapturedCompile {
    bool ok = false;
    QString errors; // what it would have said on standard error, lines joined by "; "
};
CapturedCompile compileCapturingWords(const QString& typed, bool force, const TextTable& texts,
                                      ImageCompiler& compiler);
