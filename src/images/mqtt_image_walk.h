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

// Record is TMQTT (layout) or const TMQTT (writing).
template <class Record, class Visitor> void WalkMqttTextArea(Record& m, Visitor& v) {
    // 1. the header's texts
    v.plain(m.Server_Address, m.Server_Address_Add);
    v.ref(m.Connect_Data.ClientID);
    v.ref(m.Connect_Data.Will.TopicName);
    v.ref(m.Connect_Data.Will.WillMessage);
    v.ref(m.Connect_Data.Username);
    v.ref(m.Connect_Data.Password);
    v.plain(m.TLS_Server_Cert, m.TLS_Server_Cert_Add, &m.TLS_Server_Cert_Len);
    v.plain(m.TLS_Client_Cert, m.TLS_Client_Cert_Add, &m.TLS_Client_Cert_Len);
    v.plain(m.TLS_Client_Key, m.TLS_Client_Key_Add, &m.TLS_Client_Key_Len);
    v.plain(m.TLS_Client_Key_Pass, m.TLS_Client_Key_Add_Pass);
    v.plain(m.NTP_Server_Address, m.NTP_Server_Address_Add);
    v.ref(m.onconnect.topicName);
    v.ref(m.onconnect.conn_message);
    v.ref(m.topic_answer_dali);
    v.plain(m.TLS_CA_Cert, m.TLS_CA_Cert_Add, &m.TLS_CA_Cert_Len);

    // 2. the subscribe rules: filter references, filter texts, QoS table, records, templates
    if (m.Topic_Filter_Count > 0) {
        v.table(MqttTable::TopicFilterRefs, m.Topic_Filter_Count, m.Topic_Filters_Add);
        for (auto& filter : m.Topic_Filters)
            v.ref(filter);
        v.table(MqttTable::TopicFilterQoS, m.Topic_Filter_Count, m.Topic_Filter_QoS_Add);
        v.table(MqttTable::SubscribeRecords, m.Topic_Filter_Count, m.Subscribe_Data_Add);
        for (auto& rule : m.Subscribe_Data) {
            v.plain(rule.Input_Template, rule.Input_Template_Add);
            v.plain(rule.Output_Template, rule.Output_Template_Add);
        }
    }

    // 3. the publish rules: records, then each rule's texts
    if (m.Publish_Topic_Count > 0) {
        v.table(MqttTable::PublishRecords, m.Publish_Topic_Count, m.Publish_Data_Add);
        for (auto& rule : m.Publish_Data) {
            v.plain(rule.Description, rule.Desc_Add);
            v.ref(rule.Publish_Topic);
            v.plain(rule.Input_Template, rule.Input_Template_Add);
            v.plain(rule.Output_Template, rule.Output_Template_Add);
        }
    }
}
