#pragma once

#include <QString>
#include <QStringList>

// `text` with %1 to %9 replaced by the arguments in one pass: an argument's own "%1" (a file
// name, say) stays as it is.
QString withArguments(const QString& text, const QStringList& arguments);
