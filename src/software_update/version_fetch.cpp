/*
 * Runs the version query over HTTP with libcurl. queryVersionService readies the library once,
 * then queryBody performs one blocking GET whose body appendBody collects. The wrappers below
 * reduce the reply to its body, or to whether it names a newer version.
 */
#include "software_update/version_fetch.h"

#include <QByteArray>

#include <curl/curl.h>

#include <mutex>

namespace {

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    // libcurl aborts the transfer if fewer bytes are returned than were given, so every byte is
    // taken.
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// Blocking; runs on the worker thread.
VersionReply queryBody(const QByteArray& url, long timeoutMs) {
    QByteArray body;
    VersionReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.failure = QStringLiteral("the HTTP library could not be started");
        return reply;
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    // An empty proxy string makes libcurl use no proxy, even one set in the environment.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // Without signals, the timeout also works on a thread other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // HTTP statuses of 400 and above count as failures rather than as a body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    reply.answered = code == CURLE_OK;
    if (reply.answered)
        reply.body = QString::fromUtf8(body);
    else
        reply.failure = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code)).trimmed();
    return reply;
}

} // namespace

void prepareVersionQueries() {
    // curl_global_init is not thread-safe: run once, before any worker thread queries.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

VersionReply queryVersionService(const VersionService& service) {
    prepareVersionQueries();
    return queryBody(service.queryUrl().toUtf8(), long(service.timeout.count()));
}

QString fetchVersionReply(const VersionService& service) {
    // The body stays empty on any failure, so a failed query reads as no newer version.
    return queryVersionService(service).body;
}

bool isNewerVersionAvailable(const VersionService& service) {
    return isNewerVersionReply(fetchVersionReply(service));
}
