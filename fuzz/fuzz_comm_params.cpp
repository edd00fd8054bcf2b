// loadCommParams over any bytes: it gives values or throws AppError, nothing else; and
// values it gave survive saveCommParams and a second load unchanged.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "params/comm_params_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = scratchPath(QStringLiteral("ParGen.xml"));
    static const QString again = scratchPath(QStringLiteral("ParGen-again.xml"));

    writeInputFile(path, inputBytes(data, size));
    CommParams params;
    try {
        params = loadCommParams(path);
    } catch (const AppError& e) {
        if (e.message().isEmpty()) fuzzFailure("an AppError without a message");
        return 0;
    }
    try {
        saveCommParams(again, params);
    } catch (const AppError&) {
        return 0; // a value XML cannot hold is refused with a message: fine
    }
    if (loadCommParams(again) != params)
        fuzzFailure("the parameters changed on their way through SaveCommParams");
    return 0;
}
