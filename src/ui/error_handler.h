#pragma once

#include "common/user_dialogs.h"

#include <QApplication>

#include <functional>

// The program's general error handler: runs one step of the user's; an error the step does
// not handle itself (AppError, or any other exception) ends the step and its message is
// shown in an error box. The program goes on.
void runStep(UserDialogs& dialogs, const std::function<void()>& step);

// The last line of defence: an exception that escapes an event handler is shown the same way
// instead of ending the program. Every handler of ours already runs its work through runStep.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv, UserDialogs& dialogs);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    UserDialogs& dialogs_;
};
