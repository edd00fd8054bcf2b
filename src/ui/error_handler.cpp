/*
 * Keeps the text table for wording errors in a function-local static pointer, null until
 * setErrorTexts is called, and runs a step, showing any AppError or std::exception it throws.
 */
#include "ui/error_handler.h"

#include "common/app_error.h"
#include "texts/error_text.h"

#include <exception>

namespace {

const TextTable*& errorTexts() {
    static const TextTable* texts = nullptr;
    return texts;
}

} // namespace

void setErrorTexts(const TextTable* texts) {
    errorTexts() = texts;
}

void runStep(UserDialogs& dialogs, const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& error) {
        dialogs.showError(errorTexts() ? errorText(error, *errorTexts()) : error.message());
    } catch (const std::exception& error) {
        dialogs.showError(QString::fromLocal8Bit(error.what()));
    }
}
