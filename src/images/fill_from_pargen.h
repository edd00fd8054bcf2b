#pragma once

#include "images/mqtt_image.h"
#include "images/param_image.h"

#include <QString>

// The one reading pass over a configuration's ParGen.xml: fills the parameter image and the
// header of the MQTT record. Without the file both keep their reset values. The root is the
// document's first node, whatever it is. Throws AppError with the parser's message when the
// file is not well-formed XML. Certificates are looked up in certificatesDir.
void FillFromParGen(const QString& parGenPath, const QString& certificatesDir, ParamImage& image,
                    TMQTT& mqtt);
