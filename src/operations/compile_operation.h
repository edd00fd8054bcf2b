#pragma once

#include "configuration/configuration_checks.h"
#include "configuration/configuration_snapshot.h"
#include "topics/byte_map.h"

#include <QString>
#include <QStringList>

#include <optional>

class ConfigurationLock;
class ImageCompiler;
class TextTable;

// What a compile run does with the images it builds.
enum class CompileMode {
    CheckOnly, // built in memory only, nothing written: `check` OK means compile succeeds
    Write,     // written when every check passes: `compile`, step 5, the update
    // written when every check passes and they differ from the images on disk: a series'
    // compile leaves current images as they are (no write, no flush)
    WriteWhenChanged,
    WriteAnyway, // written even when a check fails (`compile --force`); the failure is kept
};

struct CompileOutcome {
    ConfigurationFiles files;
    std::optional<ConfigurationFailure> failure; // the first failed check
    bool imagesBuilt = false;                    // built, and written unless CheckOnly
    bool imagesWereCurrent = false; // WriteWhenChanged: the images on disk were these already
    qsizetype paramImageBytes = 0;  // bank1.bin
    qsizetype mqttImageBytes = 0;   // bank2.bin
    // The broker fields left empty: a warning that stops nothing (ParGen.xml names).
    QStringList brokerFieldsMissing;
    // Subscribe rules writing the same output bits: a warning that stops nothing either.
    QList<RuleOverlap> ruleOverlaps;
};

// The checks before every compile run, then the images, from one read of the configuration
// that the caller holds under its lock. A failed check stops the run (unless WriteAnyway);
// anything the image builder refuses, and a file that cannot be written, throws AppError.
CompileOutcome compileConfiguration(const ConfigurationSnapshot& configuration, CompileMode mode,
                                    const TextTable& texts, ImageCompiler& compiler);

// The job of `check`, `compile` and the main window's step 5: takes the configuration lock,
// reads the configuration once and runs compileConfiguration on it.
CompileOutcome checkAndCompile(const QString& configurationDir, CompileMode mode,
                               const TextTable& texts, ImageCompiler& compiler);
// The same for a caller that holds the lock already (a series, right after it wrote the
// configuration).
CompileOutcome checkAndCompile(const ConfigurationLock& held, const QString& configurationDir,
                               CompileMode mode, const TextTable& texts, ImageCompiler& compiler);
