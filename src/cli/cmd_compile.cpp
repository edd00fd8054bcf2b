#include "cli/captured_compile.h"
#include "cli/command.h"
#include "cli/command_args.h"
#include "cli/commands.h"
#include "cli/configuration_gate.h"
#include "cli/output_capture.h"
#include "common/app_error.h"
#include "images/image_compiler.h"
#include "operations/compile_operation.h"
#include "texts/error_text.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <string>

namespace {

// One folder of compile --stdin: its result line, with what compile DIR would have printed on
// standard error as the reason of a failure.
QString resultLine(const QString& typed, bool force, const TextTable& texts,
                   ImageCompiler& compiler) {
    const CapturedCompile compiled = compileCapturingWords(typed, force, texts, compiler);
    if (compiled.ok) return escapedOneLine(typed) + QStringLiteral("\tcompiled");
    return escapedOneLine(typed) + QStringLiteral("\tfailed\t") + escapedOneLine(compiled.errors);
}

// The next line of standard input without its line end; false at the end of the input.
bool nextLine(QString& line) {
    std::string bytes;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, stdin)) {
        bytes += chunk;
        if (bytes.back() == '\n') break;
    }
    if (bytes.empty()) return false;
    if (bytes.back() == '\n') bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    line = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return true;
}

// Every folder named on a line of standard input, in one process: a series compiles many
// configurations, and a process each would cost more than most compiles.
int compileEachLine(bool force, const TextTable& texts) {
    ImageCompiler compiler;
    bool allOk = true;
    QString typed;
    while (nextLine(typed)) {
        if (typed.isEmpty()) continue;
        const QString result = resultLine(typed, force, texts, compiler);
        allOk = allOk && result.endsWith(QLatin1String("\tcompiled"));
        printOut(result);
        std::fflush(stdout); // the caller waits for this line before it sends the next folder
    }
    return allOk ? ExitOk : ExitFailure;
}

} // namespace

int runCompile(const CommandArgs& args) {
    const bool force = args.has("--force");
    if (args.has("--stdin")) {
        if (!args.positional().isEmpty())
            throw UsageError{QStringLiteral("compile --stdin takes the folders from standard "
                                            "input, not as arguments")};
        return compileEachLine(force, args.texts());
    }
    if (args.positional().size() != 1) throw UsageError{QStringLiteral("compile takes one folder")};
    ImageCompiler compiler;
    return compileConfigurationFolder(args.positional().first(), force, args.texts(), compiler);
}
