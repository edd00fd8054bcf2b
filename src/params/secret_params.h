#pragma once

#include <QString>

// Whether the value of this ParGen.xml element is a secret (a password, a key password, a
// PIN): compared and stored like any value, but never shown in a comparison or a report.
bool isSecretParam(const QString& name);
