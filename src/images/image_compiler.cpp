#include "images/image_compiler.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/file_group_writer.h"
#include "images/fill_from_pargen.h"
#include "workspace/workspace.h"

#include <QDir>

ImageCompiler::ImageCompiler() {
    resetParamImage(param_);
    resetMqttRecords(mqtt_);
}

void ImageCompiler::forgetLastRun() {
    // Nothing of an earlier run may be written should this one fail.
    configurationDir_.clear();
    paramUsed_ = 0;
    mqttUsed_ = 0;
}

void ImageCompiler::compileImages(const ConfigurationSnapshot& configuration) {
    forgetLastRun();

    const ConfigurationFiles& files = configuration.files;
    resetParamImage(param_);
    resetMqttRecords(mqtt_);
    fillFromParGen(configuration.parGen, files.certificatesDir, param_, mqtt_);
    prepareMqttRecords(mqtt_, configuration.topics, files.mqttSetTopic);
    // The buffers are made by the first run, once the configuration files have been read: they do
    // not add to what reading the largest topic file takes.
    if (paramBuffer_.isEmpty()) paramBuffer_ = QByteArray(ParamBufferSize, '\0');
    if (mqttBuffer_.isEmpty()) mqttBuffer_ = QByteArray(MqttBufferSize, '\0');
    // The base address is part of the parameter image, so it is set before the checksum.
    param_.setU32(ParamOffset::MqttImageAddress, MqttImageBase);
    const qint64 mqttLength =
        buildMqttImage(mqtt_, MqttImageBase, 0, mqttBuffer_, MqttBufferSize - 1);
    const qint64 paramLength = emitParamImage(param_, paramBuffer_, 0);

    mqttUsed_ = mqttLength;
    paramUsed_ = paramLength;
    configurationDir_ = configuration.dir;
}

void ImageCompiler::compileImages(const QString& configurationDir) {
    forgetLastRun(); // also when the files cannot be read
    compileImages(readConfiguration(configurationDir));
}

void ImageCompiler::writeImageFiles() const {
    if (configurationDir_.isEmpty() || paramUsed_ == 0 || mqttUsed_ == 0)
        throw AppError(TextNoCompiledImages);
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir_);
    // Both images or neither: the device must never get one image of this run beside one of
    // an earlier run. Only the bin folder itself is created; a configuration folder that has
    // vanished is an error, not something to recreate.
    // Written straight from the buffers, which outlive the call: no copy of either image.
    writeFilesTogether(files.binDir,
                       {{QStringLiteral("bank1.bin"),
                         QByteArray::fromRawData(paramBuffer_.constData(), paramUsed_)},
                        {QStringLiteral("bank2.bin"),
                         QByteArray::fromRawData(mqttBuffer_.constData(), mqttUsed_)}},
                       FileAccess::OwnerOnly); // the images carry the credentials to the device
}
