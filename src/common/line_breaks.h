#pragma once

#include <QString>

// The text with every carriage return and line feed removed: what a one-line field (a topic,
// a template written without line breaks, a message shown on one line) holds.
QString withoutLineBreaks(QString text);
