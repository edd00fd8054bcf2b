#pragma once

#include <QString>

class TextTable;
class UserDialogs;

// What the GSD step ended with. A failure to read or write is thrown as AppError.
struct GsdStepOutcome {
    enum Kind {
        Written,      // path holds the file written
        NoParameters, // the configuration has no ParGen.xml yet: the error was shown
        Cancelled,    // the user cancelled the picker or declined the overwrite
    } kind = Cancelled;
    QString path;
};

// The PROFIBUS GSD step for the configuration in configurationDir: without ParGen.xml an error box
// (text 1104); otherwise the save picker, the ".gsd" rule, the overwrite question (text 1103)
// and the file, written by writeConfigurationGsd (operations/gsd_write.h) under the
// configuration's lock. The file is built once before the picker opens, so sizes the file
// cannot describe are refused at once.
GsdStepOutcome runGsdStep(const QString& configurationDir, UserDialogs& dialogs,
                          const TextTable& texts);
