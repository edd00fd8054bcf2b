/*
 * Worded errors are looked up in the table by index; the rest keep their thrown message.
 */
#include "texts/error_text.h"

#include "common/app_error.h"
#include "texts/text_table.h"

QString errorText(const AppError& error, const TextTable& texts) {
    if (!error.isWordedWhereShown()) return error.message();
    return error.wording([&texts](int index) { return texts.text(index); });
}
