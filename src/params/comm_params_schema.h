#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How a value of ParGen.xml is held and written.
enum class ParamKind {
    Flag,   // "1" on, "0" off
    Index,  // zero-based position in the value's pick list, "-1" when nothing is chosen
    Item,   // the chosen pick-list entry's own text
    Octet,  // one byte of a dotted IPv4 address, as typed
    Number, // a decimal integer, as typed
    Text,   // free text, as typed
};

// How a flag reads its stored text.
enum class FlagReading {
    ExactlyOne, // on exactly when the text is "1"
    IntegerOne, // on when the text reads as an integer equal to 1 (so "01" is on)
};

struct PickList {
    // The entries in English, in order. The stored form (a position, or an item's own
    // text) never depends on the displayed language.
    QStringList entries;
    // How each entry is shown: entry n from the TextTable at shownTexts[n], or as it is
    // stored where that is -1 or missing (numbers, "WPA", names the same in every language).
    QList<int> shownTexts = {};
};

struct ParamDef {
    QString name; // the element name in ParGen.xml
    ParamKind kind;
    QString defaultText;                // the value of a configuration without ParGen.xml
    QString fallbackText;               // the value of a missing or unreadable element
    const PickList* pickList = nullptr; // Index and Item kinds only
    FlagReading flagReading = FlagReading::ExactlyOne;
    // A password, a key password or a PIN: stored and compared like any value, but never
    // shown in a message, a comparison or a report.
    bool secret = false;
};

// The 115 values of ParGen.xml, in the order the writer emits them.
const QList<ParamDef>& commParamDefs();
// The position of a value in commParamDefs(), -1 for an unknown name.
int commParamPosition(const QString& name);

namespace PickLists {
extern const PickList ConnectionType; // Select_Device
extern const PickList WiFiMode;       // WiFi_Type
extern const PickList WiFiSecurity;   // WiFi_Secure_Type
extern const PickList WiFiChannel;    // WiFi_Channel
extern const PickList WiFiMaxClients; // WiFi_Max_Client
extern const PickList WillQoS;        // MQTT_Will_QoS
extern const PickList Authentication; // GSM_GPRS_AUTHTYPE, GSM_GPRS_AUTHTYPE_2
extern const PickList MainSim;        // GSM_GPRS_MAIN_SIM
} // namespace PickLists
