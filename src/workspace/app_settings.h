#pragma once

#include <QString>

// The settings kept in Mendrel.xml.
struct AppSettings {
    QString activeConfiguration;
    QString lastIpAddress = QStringLiteral("192.168.2.205");
    QString language = QStringLiteral("English");
    bool enableInternet = false;
    bool enableUpdate = false;
    bool enableJumpFieldTables = false;
    bool doubleClickAutoSize = false;

    bool operator==(const AppSettings&) const = default;
};

// Reads Mendrel.xml value by value, each with its own fallback. A missing file, one that
// is not well-formed XML, or one that cannot be read gives every default.
AppSettings readSettingsFile(const QString& path);

// Writes the whole file anew in the fixed order, atomically. Throws AppError on failure, and
// when the file would not read back as these settings (a control character in a value): the
// old file then stays as it was.
void saveSettings(const QString& path, const AppSettings& settings);
