/*
 * Compiles one configuration folder the way the compile command does, and runs the same compile
 * with its output kept for callers that compile many folders. compileConfigurationFolder resolves
 * the typed name, runs the checks and the image build, then prints the check failure, the warnings
 * and both image sizes, and returns an exit status. compileCapturingWords runs it while an
 * OutputCapture is active, turns a thrown AppError into printed error text, and returns the error
 * output joined into one line.
 */
#include "cli/captured_compile.h"
#include "common/text_index.h"

#include "cli/command.h"
#include "cli/configuration_gate.h"
#include "cli/output_capture.h"
#include "common/app_error.h"
#include "images/image_compiler.h"
#include "operations/compile_operation.h"
#include "texts/error_text.h"

#include <QDir>
#include <QFileInfo>

int compileConfigurationFolder(const QString& typed, bool force, const TextTable& texts,
                               ImageCompiler& compiler, const ConfigurationLock* held) {
    const QString dir = configurationPath(typed);
    // A name that is not a folder is thrown as an error, not returned as a status; the capturing
    // variant below catches it and turns it into error text.
    if (!QFileInfo(dir).isDir()) throw AppError::inFile(dir, TextNotConfigurationFolder);
    const CompileMode mode = force ? CompileMode::WriteAnyway : CompileMode::Write;
    // With a lock passed in, the compile runs under that lock; without one, checkAndCompile uses
    // its own.
    const CompileOutcome outcome = held ? checkAndCompile(*held, dir, mode, texts, compiler)
                                        : checkAndCompile(dir, mode, texts, compiler);
    // The failure is printed before the images test, so a failure that stops the build still shows
    // its reason.
    if (outcome.failure) printCheckFailure(*outcome.failure, force, texts);
    // Without images there are no warnings or sizes to print.
    if (!outcome.imagesBuilt) return ExitFailure;
    printConfigurationWarnings(outcome, texts);
    // bank1 is printed with the parameter image size and bank2 with the MQTT image size, each path
    // in native separators.
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(outcome.files.bank1))
                 .arg(outcome.paramImageBytes));
    printOut(QStringLiteral("%1: %2 bytes")
                 .arg(QDir::toNativeSeparators(outcome.files.bank2))
                 .arg(outcome.mqttImageBytes));
    return ExitOk;
}

CapturedCompile compileCapturingWords(const QString& typed, bool force, const TextTable& texts,
                                      ImageCompiler& compiler, const ConfigurationLock* held) {
    CapturedCompile result;
    // Created before the compile so that its error output, and the error printed in the catch
    // below, is read back from capture.err.
    OutputCapture capture;
    try {
        // ok is true only for ExitOk, and it stays false when an AppError escapes.
        result.ok = compileConfigurationFolder(typed, force, texts, compiler, held) == ExitOk;
    } catch (const AppError& e) {
        printErr(errorText(e, texts));
    }
    // For example, "a\nb\n" becomes "a; b".
    result.errors = capture.err.trimmed().replace(QLatin1Char('\n'), QStringLiteral("; "));
    return result;
}
