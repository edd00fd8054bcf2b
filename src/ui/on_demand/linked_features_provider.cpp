// Linked into the programs that have the on-demand features built in (the widget tests): they
// are handed over before main, so no module is loaded.

#include "ui/on_demand/linked_features.h"

namespace {

const bool Provided = [] {
    static LinkedFeatures features;
    provideOnDemandFeatures(features);
    return true;
}();

} // namespace
