// The module of the on-demand features (on_demand_features.h): the program loads it on first
// use and takes its features from this one entry.

#include "ui/on_demand/linked_features.h"
#include "workspace/identity.h"

#include <QByteArray>
#include <QtGlobal>

extern "C" Q_DECL_EXPORT OnDemandFeatures* qsOnDemandFeatures() {
    static LinkedFeatures features;
    return &features;
}

// The version the program checks before it takes the features (on_demand_features.h).
extern "C" Q_DECL_EXPORT const char* qsOnDemandFeaturesVersion() {
    static const QByteArray version = Identity::ProgramVersion.toUtf8();
    return version.constData();
}
