// The module of the on-demand features (on_demand_features.h): the program loads it on first
// use and takes its features from this one entry.

#include "ui/on_demand/linked_features.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT OnDemandFeatures* qsOnDemandFeatures() {
    static LinkedFeatures features;
    return &features;
}
