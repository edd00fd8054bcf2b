#pragma once

#include "params/comm_params.h"

#include <QString>
#include <QStringList>

class TextTable;

// The fields a converter needs to reach its MQTT broker: the server, the client identifier
// and the keep-alive. The checks let them stay empty (a configuration is often made before
// the broker is known), so an empty one is a warning that stops nothing: check, compile and
// the parameter editor's OK say which ones, and the editor marks them.

// The ParGen.xml elements of those fields that the values leave empty, in the editor's order.
QStringList brokerFieldsMissing(const CommParams& values);

// "The converter cannot reach its MQTT broker until these are filled in: ..." with the fields
// named by the editor's captions, or by their ParGen.xml names when names is true (for the
// command line); empty when none is missing.
QString brokerWarning(const CommParams& values, const TextTable& texts, bool names);
// The editor's captions of those fields, each after its panel's name.
QStringList brokerFieldCaptions(const QStringList& missing, const TextTable& texts);
// The same for the fields brokerFieldsMissing gave.
QString brokerWarningFor(const QStringList& missing, const TextTable& texts, bool names);
