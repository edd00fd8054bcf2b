#pragma once

#include <QString>

class UserDialogs;
class TextTable;

// The two sizes of the GSD file from ParGen.xml: input length from PROFINET_NB_OUT (the
// converter's output area is the master's input), output length from PROFINET_NB_IN. A
// missing element or a text that is not an integer gives 0. Throws AppError when the file is
// not well-formed XML.
struct GsdSizes {
    qint32 inputLength = 0;
    qint32 outputLength = 0;
};
GsdSizes ReadGsdSizes(const QString& parGenPath);

// The PROFIBUS GSD step for the configuration in projectDir: without ParGen.xml an error box
// (text 1104); otherwise the save picker, the ".gsd" rule, the overwrite question (text 1103)
// and the file, written atomically. Returns the path written, or "" when nothing was written.
// Throws AppError for a ParGen.xml that is not well-formed or a file that cannot be written.
QString generateGsd(const QString& projectDir, UserDialogs& dialogs, const TextTable& texts);
