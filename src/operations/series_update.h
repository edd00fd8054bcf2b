#pragma once

#include "operations/update_outcome.h"
#include "series/series_results.h"

#include <QString>

#include <optional>

class TextTable;
struct Workspace;

// The record of one converter's update in a series, as SITES.results.csv keeps it: done when
// the device answered and the updater ended by itself with exit status 0, else "failed: " and
// why, worded from how the update ended (`outcome`), or `notBegun` when it could not begin
// (then there is no outcome). With an outcome, the record carries the images' SHA-256.
SeriesResultRecord seriesUpdateRecord(const QString& name, const QString& dir,
                                      const QString& address,
                                      const std::optional<UpdateOutcome>& outcome,
                                      const QString& notBegun, const Workspace& workspace,
                                      const TextTable& texts);
