#pragma once

#include "images/mqtt_image.h"
#include "images/param_image.h"
#include "params/par_gen_file.h"

#include <QString>

// Fills the parameter image and the header of the MQTT record from the one read of a
// configuration's ParGen.xml. Without the file both keep their reset values. Certificates are
// read from certificatesDir.
void fillFromParGen(const ParGenFile& parGen, const QString& certificatesDir, ParamImage& image,
                    MqttRecords& mqtt);
