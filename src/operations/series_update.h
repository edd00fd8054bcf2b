#pragma once

#include "device/update_script.h"
#include "series/series_results.h"

#include <QString>

class EchoClient;
class TextTable;
struct EventWait;
struct Workspace;

// Updates one converter of a series at address with the configuration in dir, as `update`
// does: under the configuration's lock the checks (a failure ends it), the images, the echo
// test, Ethernet_Update.xml and the updater, waited for through `wait` (runUpdateToEnd,
// operations/update_to_end.h). It succeeded when the device answered
// and the updater ended by itself with exit status 0. The record carries the images' SHA-256.
// Never throws: a failure is the record's result.
SeriesResultRecord updateSeriesConverter(const QString& name, const QString& dir,
                                         const QString& address, UpdateOption option,
                                         const Workspace& workspace, EchoClient& echo,
                                         const TextTable& texts, const EventWait& wait);
