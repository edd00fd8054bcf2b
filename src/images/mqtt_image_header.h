#pragma once

#include "images/mqtt_image.h"
#include "images/par_gen_values.h"

#include <QString>

// The header half of the pass: broker, will, on-connect message, TLS and NTP fields of mqtt.
// Certificates are looked up in certificatesDir (the configuration's Certificates folder).
void FillMqttHeader(TMQTT& mqtt, const ParGenValues& values, const QString& certificatesDir);

// A certificate element's value: when name is a bare file name (no "/" or "\", not "." or
// "..") of an existing file inside certificatesDir, that file's text with every line ended by
// CR LF; otherwise name itself. Nothing outside certificatesDir is ever read. Throws AppError
// when the file exists but cannot be read or is larger than the whole image, and when the
// file or certificatesDir is a symbolic link (naming it).
QString CertificateText(const QString& name, const QString& certificatesDir);
