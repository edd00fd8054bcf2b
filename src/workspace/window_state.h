#pragma once

#include <QStringList>

// What the windows keep while the program runs and never save: the update dialog's last
// choices and the row copied last in a rule table.
struct WindowState {
    int updateOption = 0; // the index of the update dialog's option list (UpdateOption)
    bool readBack = true;
    // The cells of the row copied last, column 1 first; shared by every table.
    QStringList rowClipboard;
};
