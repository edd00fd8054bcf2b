// A module of the on-demand features as a package upgrade leaves it beside a program still
// running: built for another version (QS_STAND_IN_VERSION), or before modules carried one.
// The program must refuse it without calling its entry.
#include <QtGlobal>

#include <cstdlib>

extern "C" Q_DECL_EXPORT void* qsOnDemandFeatures() {
    std::abort();
}

#ifdef QS_STAND_IN_VERSION
extern "C" Q_DECL_EXPORT const char* qsOnDemandFeaturesVersion() {
    return QS_STAND_IN_VERSION;
}
#endif
