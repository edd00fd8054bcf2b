#pragma once

#include <QByteArray>
#include <QString>

// A MQTT_Set_Topic.xml: the publish and subscribe lists holding the rows given (each a whole
// <row .../> text), then `options` (for instance topicOptions("Y")), all inside the root.
QByteArray topicFile(const QByteArray& publishRows, const QByteArray& subscribeRows = {},
                     const QByteArray& options = {});
QByteArray topicFile(const QString& publishRows, const QString& subscribeRows,
                     const QString& options = {});

// The MQTT_Options element with the text of Option_Allow_CR_LF.
QByteArray topicOptions(const QByteArray& allowCrLf);
