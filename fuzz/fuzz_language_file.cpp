// The language file loader over any bytes: it never throws, the table keeps its 5300
// entries, and entries from 5100 on stay English whatever the file says.
#include "fuzz_support.h"
#include "texts/text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TextTable defaults = [] {
        TextTable t;
        t.loadDefaults();
        return t;
    }();
    static const QString path = scratchPath(QStringLiteral("Lang.lng"));

    writeInputFile(path, inputBytes(data, size));
    TextTable table = defaults;
    try {
        loadLanguageFile(table, path);
    } catch (...) {
        fuzzFailure("LoadLanguageFile threw; it must leave the table as it was instead");
    }
    if (table.size() != TextTable::Size) fuzzFailure("the table lost its size");
    for (int i = TextTable::OverrideLimit; i < TextTable::Size; ++i)
        if (table.text(i) != defaults.text(i))
            fuzzFailure("an entry past the override limit changed", QString::number(i));
    return 0;
}
