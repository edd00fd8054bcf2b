#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Placeholders in a template's texts: "{Column}", where Column is a letter or "_" followed by
// letters, digits and "_" (so that JSON payload templates such as {"t":$VALUE$} hold none).

// The placeholder names in text, in order, each once.
QStringList placeholdersIn(const QString& text);

// text with every placeholder whose name values holds replaced by its value; other text, an
// unknown placeholder included, stays as it is.
QString withPlaceholdersReplaced(const QString& text, const QHash<QString, QString>& values);
