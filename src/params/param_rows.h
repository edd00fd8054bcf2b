#pragma once

#include "params/param_layout.h"

#include <QList>
#include <QString>

struct PickList;

// What a row of the communication-parameters editor holds beside its caption.
enum class RowKind {
    TextField,   // a one-line field
    CheckBox,    // the box's own text is the caption
    PickList,    // a drop-down list without free text
    FixedList,   // the baud rate: one entry, never enabled, not stored
    Address,     // four one-byte fields separated by points
    BoxAddress,  // a check box as caption, the four byte fields beside it (the gateways)
    Certificate, // a text field with a "..." button
};

// One row: its field, the ParGen.xml values it shows and its texts by TextTable index.
struct ParamRowDef {
    ParamRow row{};
    RowKind kind{};
    int caption = -1;               // text index of the caption (or the box's text)
    int hint = -1;                  // text index of the field's hint, -1 for none
    QString element;                // the value shown; for BoxAddress the box's value
    QString octetPrefix;            // Address, BoxAddress: the bytes are octetPrefix + "1" ... "4"
    int firstOctetHint = -1;        // Address, BoxAddress: the bytes' hints, four in a row
    const PickList* list = nullptr; // PickList
    int maxLength = 0;              // characters the user may type, 0 for no limit
    bool digitsOnly = false;
};

// The rows in panel order, top to bottom.
const QList<ParamRowDef>& paramRowDefs();

// The IPv4 rows whose byte fields the point key walks through, one chain after the other
// in each list: the cable interface, the DNS servers, the Wi-Fi address, the Wi-Fi DHCP.
const QList<QList<ParamRow>>& pointKeyChains();

// The TextTable index of each panel's header text.
int panelHeaderText(ParamPanel panel);

// The entries of the baud-rate list.
inline const QString AutoBaudrate = QStringLiteral("Auto Baudrate");
