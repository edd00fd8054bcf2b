/*
 * Describes the communication-parameters editor as plain data: its panels, its rows generated from
 * one X-macro list, and the ParamLayout value that paramLayout() computes from the current
 * CommParams. A fresh ParamLayout has every row visible and enabled and every panel header left to
 * the user. paramLayout() then hides or disables rows and forces the Wi-Fi and mobile panels. Both
 * enums are numbered by declaration order, and the layout and row code indexes arrays with those
 * numbers, so row order, panel order and the arrays sized by ParamPanelCount and ParamRowCount
 * must agree.
 */
#pragma once

#include <QString>

#include <array>

// A forward declaration is enough because paramLayout() takes its values only by const reference.
class CommParams;

// The nine panels of the communication-parameters editor, top to bottom.
enum class ParamPanel {
    // The values 0 to 8 index FirstRows, panelHeaderText() and ParamLayout::panels, so a new panel
    // needs an entry at the same position in each of those arrays.
    SelectDevice,
    EthernetConnection,
    Profibus,
    Mqtt,
    Ethernet,
    Tls,
    Ntp,
    WiFi,
    Mobile
};
// Kept by hand in step with ParamPanel. The std::array initializers sized by it zero-fill any
// entry left out instead of failing to compile, so a new panel without its first row or header
// text would quietly get row DeviceType or text index 0.
inline constexpr int ParamPanelCount = 9;

// The rows the editor shows, panel by panel, each panel's rows top to bottom. The values
// this model never shows (MQTT send time, DALI topic, reprogramming, the second Wi-Fi
// address) have no row.
// One X(name) per row; the enum and paramRowName() are both made from this list.
#define QS_PARAM_ROWS(X)                                                                           \
    /* Select Device */                                                                            \
    X(DeviceType)                                                                                  \
    /* Ethernet Connection */                                                                      \
    X(DeviceName)                                                                                  \
    X(DhcpCable)                                                                                   \
    X(DhcpWiFi)                                                                                    \
    X(EnableDns)                                                                                   \
    X(PrimaryDns)                                                                                  \
    X(SecondaryDns)                                                                                \
    /* PROFIBUS */                                                                                 \
    X(ProfibusId)                                                                                  \
    X(Baudrate)                                                                                    \
    X(BytesIn)                                                                                     \
    X(BytesOut)                                                                                    \
    /* MQTT */                                                                                     \
    X(ServerUrl)                                                                                   \
    X(ServerPort)                                                                                  \
    X(ClientId)                                                                                    \
    X(KeepAlive)                                                                                   \
    X(CleanSession)                                                                                \
    X(WillFlag)                                                                                    \
    X(WillTopic)                                                                                   \
    X(WillMessage)                                                                                 \
    X(WillRetained)                                                                                \
    X(WillQoS)                                                                                     \
    X(PublishConnection)                                                                           \
    X(ConnectionTopic)                                                                             \
    X(ConnectionMessage)                                                                           \
    X(ConnectionRetained)                                                                          \
    X(MqttUsername)                                                                                \
    X(MqttPassword)                                                                                \
    X(SingleSubscribe)                                                                             \
    /* Ethernet (the cable interface) */                                                           \
    X(EthernetAddress)                                                                             \
    X(EthernetMask)                                                                                \
    X(EthernetGateway)                                                                             \
    /* TLS */                                                                                      \
    X(TlsEnable)                                                                                   \
    X(ServerAuth)                                                                                  \
    X(ServerCertificate)                                                                           \
    X(ClientAuth)                                                                                  \
    X(CaCertificate)                                                                               \
    X(ClientCertificate)                                                                           \
    X(ClientKey)                                                                                   \
    X(ClientKeyPassword)                                                                           \
    /* NTP */                                                                                      \
    X(NtpServer)                                                                                   \
    X(NtpPollTime)                                                                                 \
    /* Wi-Fi */                                                                                    \
    X(WiFiMode)                                                                                    \
    X(WiFiAddress)                                                                                 \
    X(WiFiMask)                                                                                    \
    X(WiFiGateway)                                                                                 \
    X(Ssid)                                                                                        \
    X(SecureType)                                                                                  \
    X(WiFiPassword)                                                                                \
    X(WiFiDhcp)                                                                                    \
    X(DhcpFirstAddress)                                                                            \
    X(DhcpMask)                                                                                    \
    X(LeaseTime)                                                                                   \
    X(MaxClient)                                                                                   \
    X(Channel)                                                                                     \
    /* GSM / GPRS / LTE */                                                                         \
    X(Pin)                                                                                         \
    X(Apn)                                                                                         \
    X(AuthType)                                                                                    \
    X(SimUsername)                                                                                 \
    X(SimPassword)                                                                                 \
    X(SecondSim)                                                                                   \
    X(Pin2)                                                                                        \
    X(Apn2)                                                                                        \
    X(AuthType2)                                                                                   \
    X(SimUsername2)                                                                                \
    X(SimPassword2)                                                                                \
    X(MainSim)

// Each X(name) becomes the enumerator name followed by a comma; the trailing comma after the last
// row is allowed in an enum.
#define QS_PARAM_ROW_ENUMERATOR(name) name,
// DeviceType is 0 and each later row is one higher, panel by panel. panelOf() depends on this
// order when it compares a row with each panel's first row, and paramRowName() depends on it when
// it indexes a name list built from the same macro.
enum class ParamRow { QS_PARAM_ROWS(QS_PARAM_ROW_ENUMERATOR) };
#undef QS_PARAM_ROW_ENUMERATOR
// MainSim must stay the last entry of QS_PARAM_ROWS, because a row added after it would index past
// the end of ParamLayout::rows.
inline constexpr int ParamRowCount = static_cast<int>(ParamRow::MainSim) + 1;

// Walks back from the last panel while the row comes before that panel's first row. For Ssid it
// starts at Mobile, whose first row is Pin; Ssid comes before Pin, so it steps to Wi-Fi, whose
// first row WiFiMode is not after Ssid, and returns ParamPanel::WiFi. The loop never goes below
// panel 0.
ParamPanel panelOf(ParamRow row);
// The row's name as written above ("WillTopic"), for object names and messages.
QString paramRowName(ParamRow row);

// What a layout run does to a panel's header. The Wi-Fi and mobile panels follow the
// connection type whatever the user did with their headers; the others are the user's.
enum class PanelForce { UserChoice, CollapsedDisabled, ExpandedEnabled };

// The state of one row after a layout run; the defaults are what a row keeps when paramLayout()
// leaves it alone.
struct RowState {
    bool visible = true; // a hidden row takes no room in its panel
    // A disabled row stays visible but cannot be edited. paramLayout() disables the fixed baud
    // rate and the static address rows while DHCP supplies the address.
    bool enabled = true;
    // Compares both flags, so two row states are equal only when visibility and enabled state both
    // match.
    bool operator==(const RowState&) const = default;
};

// The result of one paramLayout() run: one RowState per ParamRow and one PanelForce per
// ParamPanel, each indexed by its enum's numeric value.
struct ParamLayout {
    // Value-initialised, so each RowState takes its member defaults and starts shown and enabled.
    std::array<RowState, ParamRowCount> rows{};
    // Value-initialised to zero, which is PanelForce::UserChoice, the first enumerator;
    // paramLayout() overwrites only the Wi-Fi and mobile entries.
    std::array<PanelForce, ParamPanelCount> panels{};

    // The cast turns the row into an unchecked std::array index, so only declared enumerators may
    // be passed.
    const RowState& operator[](ParamRow row) const { return rows[static_cast<int>(row)]; }
    // The writable overload is the one paramLayout() and its show() and enable() helpers use to
    // change rows in place.
    RowState& operator[](ParamRow row) { return rows[static_cast<int>(row)]; }
    // Read-only access by panel; paramLayout() writes the panels array directly.
    PanelForce panel(ParamPanel p) const { return panels[static_cast<int>(p)]; }
};

// Which rows the editor shows and lets the user edit, and what it forces on the panels,
// for the values on screen. Hidden and disabled rows keep their values; only what the
// user sees changes.
ParamLayout paramLayout(const CommParams& values);
