#include "software_update/version_check.h"

#include "workspace/identity.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

QString authority(const VersionService& service) {
    return service.port == 80 ? service.host
                              : QStringLiteral("%1:%2").arg(service.host).arg(service.port);
}

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Blocking; runs on the worker thread.
QByteArray queryBody(const QByteArray& url, long timeoutMs) {
    QByteArray body;
    CURL* curl = curl_easy_init();
    if (!curl) return {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return code == CURLE_OK ? body : QByteArray();
}

} // namespace

void prepareVersionQueries() {
    // curl_global_init is not thread-safe: run once, before any worker thread queries.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    const QString digits = QString(t.at(0)) + t.mid(2, 3);
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return digits.toInt();
}

bool isNewerVersionReply(const QString& reply) {
    const QString r = reply.toUpper().trimmed();
    if (r.isEmpty() || r == QLatin1String("VER. 0.000")) return false;
    const int local = versionNumber(Identity::ProgramVersion);
    const int remote = versionNumber(reply.trimmed());
    return local != -1 && remote != -1 && remote > local;
}

QString fetchVersionReply(const VersionService& service) {
    prepareVersionQueries();
    return QString::fromUtf8(queryBody(service.queryUrl().toUtf8(), long(service.timeout.count())));
}

bool isNewerVersionAvailable(const VersionService& service) {
    return isNewerVersionReply(fetchVersionReply(service));
}
