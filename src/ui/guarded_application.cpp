/*
 * Routes every event delivery through runStep, so an exception from any handler is shown; after
 * one, notify reports the event as not handled.
 */
#include "ui/guarded_application.h"

#include "ui/error_handler.h"

GuardedApplication::GuardedApplication(int& argc, char** argv, UserDialogs& dialogs)
    : QApplication(argc, argv), dialogs_(dialogs) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    runStep(dialogs_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
