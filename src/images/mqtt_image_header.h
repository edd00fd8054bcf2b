#pragma once

#include "images/mqtt_image.h"
#include "images/par_gen_values.h"

#include <QString>

// The header half of the pass: broker, will, on-connect message, TLS and NTP fields of mqtt.
// Certificates are looked up in certificatesDir (the configuration's Certificates folder).
void fillMqttHeader(MqttRecords& mqtt, const ParGenValues& values, const QString& certificatesDir);

// A certificate element's value: the text of the file of that name in certificatesDir, read
// by the one certificate reader (params/certificates.h), with every line ended by CR LF; the
// name itself when no such file exists (or no name is given). Throws AppError for a name that
// is not a bare file name, a link, a file larger than the reader takes or one that cannot be
// read.
QString certificateText(const QString& name, const QString& certificatesDir);
