#include "operations/update_to_end.h"

#include <optional>

UpdateOutcome runUpdateToEnd(UpdateOperation& update, const UpdateRoadRequest& request,
                             const EventWait& wait) {
    std::optional<UpdateOutcome> outcome;
    const QMetaObject::Connection ended =
        QObject::connect(&update, &UpdateOperation::finished, [&](const UpdateOutcome& o) {
            outcome = o;
            wait.end();
        });
    try {
        update.start(request);
    } catch (...) {
        QObject::disconnect(ended);
        throw;
    }
    // An update that ended inside start() (a file missing, a check failed) has its outcome.
    if (!outcome) wait.run();
    QObject::disconnect(ended);
    return *outcome;
}
