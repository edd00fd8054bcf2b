#include "images/fill_from_pargen.h"

#include "common/xml_read.h"
#include "images/mqtt_image_header.h"

#include <QFileInfo>

void FillFromParGen(const QString& parGenPath, const QString& certificatesDir, ParamImage& image,
                    TMQTT& mqtt) {
    if (!QFileInfo::exists(parGenPath)) return;
    const QDomDocument doc = parseXmlFile(parGenPath);
    const ParGenValues values(rootNode(doc));
    FillParamImage(image, values);
    FillMqttHeader(mqtt, values, certificatesDir);
}
