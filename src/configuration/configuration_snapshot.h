#pragma once

#include "params/par_gen_file.h"
#include "topics/topic_file.h"
#include "workspace/workspace.h"

#include <QString>

// One read of a configuration's two configuration files. A command reads them once (under the
// configuration lock when it writes) and every step of it, the checks and the images
// included, works from these bytes, so what was checked is what is compiled.
struct ConfigurationSnapshot {
    QString dir;
    ConfigurationFiles files;
    ParGenFile parGen;
    TopicFile topics;
};

// Throws AppError naming the file that cannot be read, is a link or is not well-formed.
ConfigurationSnapshot readConfiguration(const QString& dir);
