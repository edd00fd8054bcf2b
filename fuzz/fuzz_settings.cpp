// The settings reader over any bytes: it never throws (every value has a fallback), and
// what it read is written back and read again unchanged.
#include "common/app_error.h"
#include "fuzz_support.h"
#include "workspace/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = scratchPath(QStringLiteral("Mendrel.xml"));
    static const QString again = scratchPath(QStringLiteral("Mendrel-again.xml"));

    writeInputFile(path, inputBytes(data, size));
    AppSettings settings;
    try {
        settings = readSettingsFile(path);
    } catch (...) {
        fuzzFailure("ReadSettingsFile threw; a bad file must give the defaults");
    }
    try {
        saveSettings(again, settings);
    } catch (const AppError&) {
        return 0; // a value the file cannot hold is refused with a message: fine
    }
    if (readSettingsFile(again) != settings)
        fuzzFailure("the settings changed on their way through Save_Setting");
    return 0;
}
