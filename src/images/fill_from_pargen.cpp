#include "images/fill_from_pargen.h"

#include "images/mqtt_image_header.h"

void FillFromParGen(const ParGenFile& parGen, const QString& certificatesDir, ParamImage& image,
                    TMQTT& mqtt) {
    if (!parGen.present) return;
    const ParGenValues values(parGen);
    FillParamImage(image, values);
    FillMqttHeader(mqtt, values, certificatesDir);
}
