#pragma once

#include "params/comm_params.h"
#include "topics/topic_table.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The mosquitto command-line clients as user "conv" of MosquittoBroker's plain listener on
// 127.0.0.1: what the plant and the converter would send, and what a subscriber receives.

// One message with exactly these bytes (read from standard input). False when the client
// fails or is missing.
bool publishMessage(quint16 port, const QString& topic, const QByteArray& payload,
                    bool retained = true, int qos = 1);
// One message per line of `lines`, as fast as the client sends them.
bool publishLines(quint16 port, const QString& topic, const QByteArray& lines);
// The retained message of a topic, byte for byte; empty when none came within 5 s.
QByteArray retainedMessage(quint16 port, const QString& topic);
bool mqttClientsInstalled();

// A configuration in parent/name for the broker on port (user "conv", client identifier
// "converter-7") with the rules given; `change` adjusts its parameters.
QString writeMonitorConfiguration(const QString& parent, const QString& name, quint16 port,
                                  const TopicTable& rules,
                                  const std::function<void(CommParams&)>& change = {});

PublishRule monitoredPublishRule(const QString& topic, const QString& dataType, const QString& tmpl,
                                 const QString& mnemonic);
SubscribeRule monitoredSubscribeRule(const QString& topic, const QString& tmpl, int qos,
                                     bool retained, const QString& mnemonic);
