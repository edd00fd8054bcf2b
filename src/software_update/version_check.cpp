/*
 * Builds the version service's addresses and decides from its reply whether a newer version
 * exists. versionNumber turns a version text into a number, and isNewerVersionReply compares the
 * reply's number with the program's own. versionCheckOf keeps an unreached service apart from an
 * up-to-date one.
 */
#include "software_update/version_check.h"

#include "workspace/identity.h"

#include <QUrl>

namespace {

QString authority(const VersionService& service) {
    // Port 80 is the HTTP default and is left out of the address.
    return service.port == 80 ? service.host
                              : QStringLiteral("%1:%2").arg(service.host).arg(service.port);
}

} // namespace

VersionService VersionService::maker() {
    return VersionService{Identity::MakerHost};
}

QString VersionService::queryUrl() const {
    return QStringLiteral("http://%1/home/download/GetversionSW.asp?nomesw=%2")
        .arg(authority(*this), Identity::VersionQueryCode);
}

QString VersionService::downloadPageUrl() const {
    return QStringLiteral("http://%1/Home/download/download.asp#QD40283").arg(authority(*this));
}

QString makerHomePageUrl() {
    return QStringLiteral("http://%1/HOME/default.asp?frompg=%2")
        .arg(Identity::MakerHost, Identity::SoftwareCode);
}

int versionNumber(const QString& versionText) {
    const qsizetype blank = versionText.indexOf(QLatin1Char(' '));
    const QString t = (blank < 0 ? versionText : versionText.mid(blank + 1)).trimmed();
    if (t.size() < 5) return -1;
    // The character at index 1 is skipped, so "1.002" gives "1" + "002", read as 1002.
    const QString digits = QString(t.at(0)) + t.mid(2, 3);
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return digits.toInt();
}

bool isNewerVersionReply(const QString& reply) {
    const QString r = reply.toUpper().trimmed();
    // Compared in upper case, so "ver. 0.000" also means that no newer version exists.
    if (r.isEmpty() || r == QLatin1String("VER. 0.000")) return false;
    const int local = versionNumber(Identity::ProgramVersion);
    const int remote = versionNumber(reply.trimmed());
    // If either side cannot be read as a version, the reply never counts as newer.
    return local != -1 && remote != -1 && remote > local;
}

VersionCheck versionCheckOf(const VersionReply& reply) {
    if (!reply.answered) return {VersionCheck::Outcome::Unreachable, reply.failure};
    return {isNewerVersionReply(reply.body) ? VersionCheck::Outcome::Newer
                                            : VersionCheck::Outcome::UpToDate,
            QString()};
}
