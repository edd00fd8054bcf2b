/*
 * Builds ParGenValues once and feeds both the parameter image and the MQTT header from it.
 */
#include "images/fill_from_pargen.h"

#include "images/mqtt_image_header.h"

void fillFromParGen(const ParGenFile& parGen, const QString& certificatesDir, ParamImage& image,
                    MqttRecords& mqtt) {
    // An absent file leaves image and mqtt exactly as they were passed in.
    if (!parGen.present) return;
    const ParGenValues values(parGen);
    fillParamImage(image, values);
    fillMqttHeader(mqtt, values, certificatesDir);
}
