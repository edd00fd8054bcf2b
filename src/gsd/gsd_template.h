#pragma once

#include <QList>
#include <utility>

// The text of the PROFIBUS GSD file, with placeholders that gsdFileText fills.
extern const char* const GsdTemplate;
// Placeholder and text of the six vendor lines of the header box.
extern const QList<std::pair<const char*, const char*>> GsdVendorLines;
