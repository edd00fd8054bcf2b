#pragma once

#include "common/file_stamp.h"

#include <QString>
#include <functional>

class ConfigurationLock;
class UserDialogs;

enum class GuardedSave { Saved, ReloadTheirs, BackToEditing };

// An editor's save: under the configuration's lock, and never silently over a change another
// program made after the editor loaded the file (loaded). Then question is asked: Yes keeps
// the editor's values (save runs), No gives ReloadTheirs (nothing is written), Cancel gives
// BackToEditing. save runs under the lock, which it is given. After a save, loaded is the
// stamp of the file written. Throws AppError from the lock or save.
GuardedSave saveUnlessChangedElsewhere(const QString& configurationDir, const QString& path,
                                       FileStamp& loaded, const QString& question,
                                       UserDialogs& dialogs,
                                       const std::function<void(const ConfigurationLock&)>& save);
