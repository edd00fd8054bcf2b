/*
 * Indexes into the text table for the broker test's captions and messages, mostly in one
 * consecutive block. Two ranges are counted from a first index, so the indexes after each range
 * must leave room for every member of that range. Two further captions come from other parts of
 * the table.
 */
#pragma once

// Text indexes of the broker connection test (the parameter editor's block).
namespace BrokerText {
constexpr int Button = 1800;
constexpr int ButtonHint = 1801;
constexpr int WindowTitle = 1802;
// Seven steps take 1803 to 1809, so AllPassed begins right after the last step name, and a new
// step would have to shift it.
constexpr int FirstStepName = 1803; // one per BrokerStep, in its order
constexpr int AllPassed = 1810;
constexpr int FailedAt = 1811;
constexpr int Cancelled = 1812;
constexpr int Skipped = 1813;
constexpr int NoAnswer = 1814;
constexpr int InvalidHost = 1815;
constexpr int NotFound = 1816;
constexpr int Found = 1817;
constexpr int InvalidPort = 1818;
constexpr int Connected = 1819;
constexpr int Refused = 1820;
constexpr int Unreachable = 1821;
constexpr int IsOff = 1822;
constexpr int TlsDetails = 1823;
constexpr int CertExpired = 1824;
constexpr int CertNotYetValid = 1825;
constexpr int CertOtherHost = 1826;
constexpr int CertUnknownAuthority = 1827;
constexpr int CertSelfSigned = 1828;
constexpr int CertNotVerified = 1829;
constexpr int CertNotChecked = 1830;
constexpr int CertFileUnreadable = 1831;
constexpr int WrongKeyPassword = 1832;
constexpr int KeyMismatch = 1833;
constexpr int CertExpiresSoon = 1834;
constexpr int ClientCertRequired = 1835;
constexpr int HandshakeFailed = 1836;
constexpr int Accepted = 1837;
constexpr int ConnectRefused = 1838;
// Codes 1 to 5 occupy 1839 to 1843, so ConnectionClosed follows at 1844.
constexpr int FirstConnackMeaning = 1839; // return codes 1 to 5
constexpr int ConnectionClosed = 1844;
constexpr int ExactClientId = 1845;
constexpr int Granted = 1846;
constexpr int SubscribeRefused = 1847;
constexpr int NoSubscribeRules = 1848;
constexpr int Sent = 1849;

// Captions reused from the editor's rows.
constexpr int TlsPanelCaption = 554;
constexpr int PublishConnectionCaption = 4226;
} // namespace BrokerText
