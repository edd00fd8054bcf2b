#include "ui/error_handler.h"

#include "common/app_error.h"

#include <exception>

void runStep(UserDialogs& dialogs, const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& error) {
        dialogs.showError(error.message());
    } catch (const std::exception& error) {
        dialogs.showError(QString::fromLocal8Bit(error.what()));
    }
}
