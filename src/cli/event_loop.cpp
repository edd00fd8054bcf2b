#include "cli/event_loop.h"

#include "operations/update_to_end.h"

#include <QCoreApplication>

EventWait toolEventLoop() {
    // exit() ends a running exec() and does nothing outside it.
    return {[] { QCoreApplication::exec(); }, [] { QCoreApplication::exit(0); }};
}
