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

GuardedApplication::GuardedApplication(int& argc, char** argv, UserDialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runStep(dialogs_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
