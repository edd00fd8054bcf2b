/*
 * Builds MQTT_Set_Topic XML text for tests by plain concatenation, so rows and options go in
 * unescaped and exactly as given. The QString overload only converts to UTF-8 and reuses the byte
 * version.
 */
#include "support/topic_files.h"

QByteArray topicFile(const QByteArray& publishRows, const QByteArray& subscribeRows,
                     const QByteArray& options) {
    return "<MQTT_Set_Topic><MQTT_Publish>" + publishRows + "</MQTT_Publish><MQTT_Subscribe>" +
           subscribeRows + "</MQTT_Subscribe>" + options + "</MQTT_Set_Topic>";
}

QByteArray topicFile(const QString& publishRows, const QString& subscribeRows,
                     const QString& options) {
    return topicFile(publishRows.toUtf8(), subscribeRows.toUtf8(), options.toUtf8());
}

// For example, topicOptions("Y") gives
// <MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF></MQTT_Options>.
QByteArray topicOptions(const QByteArray& allowCrLf) {
    return "<MQTT_Options><Option_Allow_CR_LF>" + allowCrLf +
           "</Option_Allow_CR_LF></MQTT_Options>";
}
