/*
 * Runs the configuration checks and builds the two bank images from one snapshot, then writes them
 * as the compile mode says. checkAndCompile takes the configuration lock and reads the snapshot; a
 * caller already holding the lock uses its second form. The warnings about empty broker fields and
 * overlapping rules are gathered before a failed check can stop the run, so they are reported
 * either way.
 */
#include "operations/compile_operation.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "configuration/broker_readiness.h"
#include "images/image_compiler.h"
#include "topics/topic_checks.h"
#include "workspace/configuration_lock.h"

namespace {

// The images on disk are those just built; a missing, linked or unreadable file is not.
bool imagesOnDiskAre(const ImageCompiler& compiler, const ConfigurationFiles& files) {
    try {
        return readFileIfPresent(files.bank1) == compiler.paramImageBytes() &&
               readFileIfPresent(files.bank2) == compiler.mqttImageBytes();
    } catch (const AppError&) {
        return false;
    }
}

} // namespace

CompileOutcome compileConfiguration(const ConfigurationSnapshot& configuration, CompileMode mode,
                                    const TextTable& texts, ImageCompiler& compiler) {
    CompileOutcome outcome;
    outcome.files = configuration.files;
    outcome.failure = configurationCheckFailure(configuration, texts);
    outcome.brokerFieldsMissing = brokerFieldsMissing(configuration.parGen.params);
    outcome.ruleOverlaps =
        ruleOverlaps(configuration.topics.table, topicByteCountsOf(configuration.parGen.params),
                     configuration.topics.rows.subscribe);
    // With WriteAnyway a failed check still goes on to build and write, and the failure stays in
    // the outcome.
    if (outcome.failure && mode != CompileMode::WriteAnyway) return outcome;
    compiler.compileImages(configuration);
    if (mode == CompileMode::WriteWhenChanged)
        outcome.imagesWereCurrent = imagesOnDiskAre(compiler, configuration.files);
    if (mode != CompileMode::CheckOnly && !outcome.imagesWereCurrent) compiler.writeImageFiles();
    // Set only after building and any write have returned; a throw from either leaves the caller
    // no outcome at all.
    outcome.imagesBuilt = true;
    outcome.paramImageBytes = compiler.paramImageBytes().size();
    outcome.mqttImageBytes = compiler.mqttImageBytes().size();
    return outcome;
}

CompileOutcome checkAndCompile(const QString& configurationDir, CompileMode mode,
                               const TextTable& texts, ImageCompiler& compiler) {
    // The checks and the images come from one read, under the lock.
    const ConfigurationLock lock(configurationDir);
    return checkAndCompile(lock, configurationDir, mode, texts, compiler);
}

CompileOutcome checkAndCompile(const ConfigurationLock& /*held*/, const QString& configurationDir,
                               CompileMode mode, const TextTable& texts, ImageCompiler& compiler) {
    return compileConfiguration(readConfiguration(configurationDir), mode, texts, compiler);
}
