#pragma once

#include <QString>

// How a write of the GSD file ended, for the window and the command that word it.
enum class GsdWriteEnd {
    Written,      // path holds the file written
    NoParameters, // the configuration has no ParGen.xml yet: nothing written
    Exists,       // path exists and was not to be replaced: nothing written
};

struct GsdWriteOutcome {
    GsdWriteEnd end = GsdWriteEnd::NoParameters;
    QString path; // the file, with ".gsd" added when the chosen name lacked it
};

// The one write of a configuration's PROFIBUS GSD file, for the GSD step and `gsd`: under the
// configuration's lock, from one read of its ParGen.xml, into `chosen` (gsdFileName's rule)
// through the safe writer; an existing file is replaced only when `replace` says so. Throws
// AppError for a ParGen.xml that cannot be read, sizes the file cannot describe, a lock held
// elsewhere and a file that cannot be written.
GsdWriteOutcome writeConfigurationGsd(const QString& configurationDir, const QString& chosen,
                                      bool replace);
