/*
 * Names the indexes into the text table that the live monitor looks up, grouped by use: why a
 * payload was not decoded, sending a test value, the connection state, the window's captions and
 * the reconnection. The decoder fills several of the decode texts with arguments: a quoted value
 * or template end, the payload's size and the limit in KiB for TooLarge, and a byte offset for
 * Binary and InvalidUtf8.
 */
#pragma once

// Text indexes of the live monitor (core messages, the window).
namespace MonitorText {
// Why a message was not decoded.
constexpr int NotBeginning = 1500;
constexpr int NotEnding = 1501;
constexpr int NotMatching = 1502;
constexpr int NotWholeNumber = 1503;
constexpr int NotHexNumber = 1504;
constexpr int NotDecimalNumber = 1505;
constexpr int NotBase64 = 1506;
// Filled with the payload's size in bytes, then MaxDecodedPayload / 1024, which is 64.
constexpr int TooLarge = 1507;
constexpr int Binary = 1508;
constexpr int InvalidUtf8 = 1509;
constexpr int BitFieldTemplate = 1510;
constexpr int OutOfRange = 1511;
constexpr int NoValueInTemplate = 1512;
// Sending a test value.
constexpr int SendBitFields = 1513;
constexpr int SendNoRule = 1514;
constexpr int SendWildcard = 1515;
constexpr int SendBadQos = 1516;
constexpr int SendRefused = 1517;
constexpr int ConnectionLost = 1519;
// The connection.
constexpr int Connecting = 1523;
constexpr int Connected = 1524;
constexpr int Stopped = 1525;
constexpr int NotConnected = 1526;
// The window.
constexpr int WindowTitle = 1530;
// The seven headers listed take consecutive indexes, 1531 through 1537 (ColumnCount is 7), so
// Unmatched at 1538 is the first index after them.
constexpr int FirstColumn = 1531; // rule, mnemonic, topic, last value, since, count, rate
constexpr int ColumnCount = 7;
constexpr int Unmatched = 1538;
constexpr int Pause = 1542;
constexpr int Resume = 1543;
constexpr int Clear = 1544;
constexpr int Export = 1545;
constexpr int ExportFilter = 1546;
constexpr int Exported = 1547;
constexpr int NotSeenFor = 1548;
constexpr int SecondsSuffix = 1549;
constexpr int WatchSubscribeRules = 1550;
constexpr int Connect = 1551;
constexpr int Disconnect = 1552;
constexpr int SendingAllowed = 1553;
constexpr int SendValue = 1554;
constexpr int Send = 1555;
constexpr int SendQuestion = 1556;
constexpr int SendTopic = 1557;
constexpr int SendPayload = 1558;
constexpr int SendQosRetained = 1559;
constexpr int Retained = 1560;
constexpr int NotRetained = 1561;
constexpr int SentLine = 1562;
constexpr int NotSentLine = 1563;
constexpr int SentList = 1564;
constexpr int PlotTitle = 1565;
constexpr int Never = 1566;
constexpr int PerSecond = 1567;
constexpr int NoMatch = 1568;
constexpr int PublishRow = 1569;
constexpr int SubscribeRow = 1570;
constexpr int ButtonCaption = 1571;
constexpr int ButtonHint = 1572;
constexpr int SendPickRule = 1573;
constexpr int AgeSeconds = 1574;
constexpr int AgeMinutes = 1575;
constexpr int AgeHours = 1576;
constexpr int Ended = 1577;
constexpr int Paused = 1578;
// Reconnection.
constexpr int Reconnecting = 6800; // reason, seconds, try
constexpr int Reconnections = 6801;
constexpr int BeforeGap = 6802;
constexpr int NoConnection = 6803;
} // namespace MonitorText
