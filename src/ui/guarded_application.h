#pragma once

#include "ui/user_dialogs.h"

#include <QApplication>

// The last line of defence: an exception that escapes an event handler anyway is shown the
// same way instead of ending the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv, UserDialogs& dialogs);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    UserDialogs& dialogs_;
};
