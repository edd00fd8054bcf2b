#pragma once

#include "params/comm_params.h"

#include <QString>
#include <QStringList>

class TextTable;

// The parameters the checks need and that the values do not hold yet: every element that is
// empty and whose check fails, in check order (each failure is looked past as if filled, to
// find the next one). For a new configuration these are the fields without a usable
// default, which the user fills in; no value is chosen for them here.
QStringList paramsToFill(const CommParams& values, const TextTable& texts);

// The captions (text indexes) of the editor's rows holding those elements, each once.
QList<int> paramCaptionsToFill(const QStringList& elements);

// "Fill in these fields first...: A, B" (text 1710) for the elements, named by captions or,
// when names is true, by their ParGen.xml names (for the command line).
QString fillInMessage(const QStringList& elements, const TextTable& texts, bool names);
