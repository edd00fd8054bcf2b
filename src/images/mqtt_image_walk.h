#pragma once

#include "images/mqtt_image.h"

// The one order of the text area, shared by the layout and the writing so that they cannot
// drift apart. The visitor is called, in image order, with
//   plain(text, add[, len])   a text referred to by a plain address (and maybe a length)
//   ref(text)                 a text referred to by a text reference
//   table(kind, count, add)   a table of count fixed-size entries
// Empty texts are visited too; the visitor decides that they take no bytes.

enum class MqttTable { TopicFilterRefs, TopicFilterQoS, SubscribeRecords, PublishRecords };

constexpr qint64 tableEntrySize(MqttTable table) {
    switch (table) {
    case MqttTable::TopicFilterRefs:
        return TextReferenceSize;
    case MqttTable::TopicFilterQoS:
        return TopicFilterQoSSize;
    case MqttTable::SubscribeRecords:
        return SubscribeRecordSize;
    case MqttTable::PublishRecords:
        return PublishRecordSize;
    }
    return 0;
}

// Record is MqttRecords (layout) or const MqttRecords (writing).
template <class Record, class Visitor> void walkMqttTextArea(Record& m, Visitor& v) {
    // 1. the header's texts
    v.plain(m.serverAddress, m.serverAddressAddress);
    v.ref(m.connectData.clientId);
    v.ref(m.connectData.will.topicName);
    v.ref(m.connectData.will.willMessage);
    v.ref(m.connectData.username);
    v.ref(m.connectData.password);
    v.plain(m.tlsServerCertificate, m.tlsServerCertificateAddress, &m.tlsServerCertificateLength);
    v.plain(m.tlsClientCertificate, m.tlsClientCertificateAddress, &m.tlsClientCertificateLength);
    v.plain(m.tlsClientKey, m.tlsClientKeyAddress, &m.tlsClientKeyLength);
    v.plain(m.tlsClientKeyPassphrase, m.tlsClientKeyPassphraseAddress);
    v.plain(m.ntpServerAddress, m.ntpServerAddressAddress);
    v.ref(m.onConnect.topicName);
    v.ref(m.onConnect.message);
    v.ref(m.daliAnswerTopic);
    v.plain(m.tlsCaCertificate, m.tlsCaCertificateAddress, &m.tlsCaCertificateLength);

    // 2. the subscribe rules: filter references, filter texts, QoS table, records, templates
    if (m.topicFilterCount > 0) {
        v.table(MqttTable::TopicFilterRefs, m.topicFilterCount, m.topicFiltersAddress);
        for (auto& filter : m.topicFilters)
            v.ref(filter);
        v.table(MqttTable::TopicFilterQoS, m.topicFilterCount, m.topicFilterQoSAddress);
        v.table(MqttTable::SubscribeRecords, m.topicFilterCount, m.subscribeDataAddress);
        for (auto& rule : m.subscribeData) {
            v.plain(rule.inputTemplate, rule.inputTemplateAddress);
            v.plain(rule.outputTemplate, rule.outputTemplateAddress);
        }
    }

    // 3. the publish rules: records, then each rule's texts
    if (m.publishTopicCount > 0) {
        v.table(MqttTable::PublishRecords, m.publishTopicCount, m.publishDataAddress);
        for (auto& rule : m.publishData) {
            v.plain(rule.description, rule.descriptionAddress);
            v.ref(rule.publishTopic);
            v.plain(rule.inputTemplate, rule.inputTemplateAddress);
            v.plain(rule.outputTemplate, rule.outputTemplateAddress);
        }
    }
}
