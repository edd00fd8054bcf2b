#pragma once

#include <QString>

// The program's identity, shared by every dialog.
namespace Identity {
inline const QString SoftwareCode = QStringLiteral("QS40283");
inline const QString ProductDescription = QStringLiteral("PROFIBUS Slave / MQTT - Converter");
// The program version, set once in the build (project(VERSION) in CMakeLists.txt); the
// "SW_VERSION" marks inside the files are file-format marks of their own.
extern const QString ProgramVersion;
// Sent in the version query; equal in value to SoftwareCode but a constant of its own.
inline const QString VersionQueryCode = QStringLiteral("QS40283");
inline const QString DocumentCode = QStringLiteral("QM40283");
inline const QString WindowTitle =
    QStringLiteral("Tarvix - Configurator QS40283 - PROFIBUS Slave / MQTT ");
// The maker's web server: home page, version service and download page all live there.
inline const QString MakerHost = QStringLiteral("www.tarvix.com");
inline const QString MakerWebAddress = QStringLiteral("www.tarvix.com");
} // namespace Identity
