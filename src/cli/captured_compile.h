#pragma once

#include <QString>

class ConfigurationLock;
class ImageCompiler;
class TextTable;

// One configuration compiled as `compile DIR` does: its checks, its images, and its words on
// standard output and standard error. Returns the exit status. Under the configuration's lock:
// the one held when given, else its own.
int compileConfigurationFolder(const QString& typed, bool force, const TextTable& texts,
                               ImageCompiler& compiler, const ConfigurationLock* held = nullptr);

// The same with its words kept instead of printed, on any thread: for many compiles in one
// process (compile --stdin, a series).
struct CapturedCompile {
    bool ok = false;
    QString errors; // what it would have said on standard error, lines joined by "; "
};
CapturedCompile compileCapturingWords(const QString& typed, bool force, const TextTable& texts,
                                      ImageCompiler& compiler,
                                      const ConfigurationLock* held = nullptr);
