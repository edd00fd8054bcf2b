#pragma once

#include <QString>

#include <chrono>

// Where the maker's version service and download page live. Tests point it at a local server.
struct VersionService {
    QString host; // defaults to Identity::MakerHost
    int port = 80;
    // The query gives up after this long and then counts as "no newer version".
    std::chrono::milliseconds timeout{10000};

    static VersionService maker();

    // http://<host>[:port]/home/download/GetversionSW.asp?nomesw=QS40283
    QString queryUrl() const;
    // http://<host>[:port]/Home/download/download.asp#QD40283
    QString downloadPageUrl() const;
};

// The maker's home page for this software: http://<MakerHost>/HOME/default.asp?frompg=QS40283
QString makerHomePageUrl();

// "1.001" -> 1001, "VER. 1.002" -> 1002: the text after the first blank, trimmed; one digit,
// the point (not checked), three digits. -1 when it is shorter or not a number.
int versionNumber(const QString& versionText);

// Whether a reply of the version service names a version newer than ProgramVersion.
bool isNewerVersionReply(const QString& reply);

// One query of the version service: its page, or why there is none.
struct VersionReply {
    bool answered = false; // the service sent a page (HTTP 2xx)
    QString body;
    QString failure; // why it did not (no network, no answer in time, an HTTP error)
};

// What a check tells the user: "no update" only when the service answered.
struct VersionCheck {
    enum class Outcome { Newer, UpToDate, Unreachable };
    Outcome outcome = Outcome::Unreachable;
    QString failure; // for Unreachable: why
    bool newer() const { return outcome == Outcome::Newer; }
};
VersionCheck versionCheckOf(const VersionReply& reply);
