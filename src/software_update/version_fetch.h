#pragma once

#include "software_update/version_check.h"

// The version query over the network (libcurl). The program loads this code only when it first
// asks (ui/on_demand), so the HTTP library is not loaded at its start.

// The reply body of the version query (HTTP/1.0 GET, no cookies, no proxy), or "" when the
// request fails in any way or takes longer than the service's timeout. It blocks the calling
// thread; windows ask through VersionQuery instead.
QString fetchVersionReply(const VersionService& service);

// The same query, with why it failed when it did.
VersionReply queryVersionService(const VersionService& service);

// Readies the HTTP library; the first query does it too. Call it on the main thread before a
// query runs on another thread.
void prepareVersionQueries();

// True when the version service names a version newer than ProgramVersion.
bool isNewerVersionAvailable(const VersionService& service = VersionService::maker());
