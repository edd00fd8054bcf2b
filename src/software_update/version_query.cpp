/*
 * Runs the version query on a detached thread and posts its answer back to the object's thread.
 * The Pending block is shared between the object and the thread, and its mutex lets the thread
 * check whether the object still lives.
 */
#include "software_update/version_query.h"

#include <QMetaObject>
#include <QPointer>

#include <mutex>
#include <thread>

// Shared by the object and its worker: the worker reports only while the object lives.
struct VersionQuery::Pending {
    std::mutex mutex;
    QPointer<VersionQuery> owner;
};

VersionQuery::VersionQuery(VersionFetch fetch, QObject* parent)
    : QObject(parent), fetch_(std::move(fetch)), pending_(std::make_shared<Pending>()) {
    pending_->owner = this;
}

VersionQuery::~VersionQuery() {
    const std::lock_guard lock(pending_->mutex);
    // Because the owner is cleared under the mutex, a worker either posts before this point or
    // finds no owner.
    pending_->owner.clear();
}

void VersionQuery::start(const VersionService& service) {
    if (running_) return;
    running_ = true;
    fetch_.prepare();
    std::thread([pending = pending_, fetch = fetch_.fetch, service] {
        const VersionCheck check = versionCheckOf(fetch(service));
        const std::lock_guard lock(pending->mutex);
        if (!pending->owner) return;
        QMetaObject::invokeMethod(
            pending->owner.data(),
            [owner = pending->owner, check] {
                // The object may be destroyed between posting and delivery.
                if (!owner) return;
                // Cleared before the signals, so a slot may start the next query.
                owner->running_ = false;
                emit owner->answered(check);
                // A slot connected to answered may have deleted the object.
                if (owner) emit owner->finished(check.newer());
            },
            Qt::QueuedConnection);
    }).detach();
}
