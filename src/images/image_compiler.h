#pragma once

#include "configuration/configuration_snapshot.h"
#include "images/mqtt_image.h"
#include "images/param_image.h"

#include <QByteArray>
#include <QString>

// The compile run: turns a configuration's ParGen.xml and MQTT_Set_Topic.xml into the two
// device images and writes them as bin/bank1.bin and bin/bank2.bin. One object holds the
// images and their buffers; every run starts from the reset values, so nothing of an earlier
// run or another configuration survives.
class ImageCompiler {
public:
    static constexpr qint64 ParamBufferSize = 0x20000;
    static constexpr qint64 MqttBufferSize = MqttImageBufferSize;

    ImageCompiler();

    // Builds both images of a configuration from the one read of its files
    // (certificates are read from its Certificates folder). Throws AppError (a rule that
    // cannot be converted, a certificate that cannot be read, an image that does not fit);
    // the images of a failed run are never written.
    void compileImages(const ConfigurationSnapshot& configuration);
    // The same after reading both files once (callers that hold a read pass it instead).
    void compileImages(const QString& configurationDir);

    // Writes bank1.bin and bank2.bin of the last successful run together (both or neither,
    // see writeFilesTogether), creating the bin folder when it is missing. Throws AppError
    // when there is nothing compiled or the files cannot be written.
    void writeImageFiles() const;

    // The used parts of the two buffers (empty before a successful run).
    QByteArray paramImageBytes() const { return paramBuffer_.left(paramUsed_); }
    QByteArray mqttImageBytes() const { return mqttBuffer_.left(mqttUsed_); }

    const ParamImage& paramImage() const { return param_; }
    const MqttRecords& mqttRecords() const { return mqtt_; }

private:
    void forgetLastRun();

    QString configurationDir_;
    ParamImage param_;
    MqttRecords mqtt_;
    QByteArray paramBuffer_;
    QByteArray mqttBuffer_;
    qint64 paramUsed_ = 0;
    qint64 mqttUsed_ = 0;
};
