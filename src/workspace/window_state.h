#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// What the windows keep while the program runs and never save: the update dialog's last
// choices, the row copied last in a rule table and the monitor's pane sizes.
struct WindowState {
    int updateOption = 0; // the index of the update dialog's option list (UpdateOption)
    bool readBack = true;
    // The cells of the row copied last, column 1 first; shared by every table.
    QStringList rowClipboard;
    // The live monitor's splitters as the user left them, by object name: a monitor opened
    // again, for this configuration or another, shows its panes the same.
    QHash<QString, QByteArray> monitorPanes;
};
