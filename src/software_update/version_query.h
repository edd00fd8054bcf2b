#pragma once

#include "software_update/version_check.h"

#include <QObject>

#include <functional>
#include <memory>

// How a query reaches the version service: `fetch` runs on the worker thread and gives the
// reply (queryVersionService of version_fetch.h), `prepare` on the thread that starts the query,
// before the worker (prepareVersionQueries). The program passes calls that load the network
// code on first use.
struct VersionFetch {
    std::function<void()> prepare;
    std::function<VersionReply(const VersionService&)> fetch;
};

// The version query without blocking: start() asks the version service on a worker thread and
// `finished` reports, on the thread that started it, whether a newer version is out. The
// window goes on meanwhile; a query still running when the object goes away is left to end on
// its own and its answer is dropped.
class VersionQuery : public QObject {
    Q_OBJECT
public:
    explicit VersionQuery(VersionFetch fetch, QObject* parent = nullptr);
    ~VersionQuery() override;

    // Ignored while a query runs.
    void start(const VersionService& service);
    bool isRunning() const { return running_; }

signals:
    // `answered` first, with why there is no answer when the service could not be reached;
    // then `finished`.
    void answered(const VersionCheck& check);
    void finished(bool newer);

private:
    struct Pending;
    VersionFetch fetch_;
    std::shared_ptr<Pending> pending_;
    bool running_ = false;
};
