/*
 * Saves a configuration file only when it still matches the stamp it was loaded with, or when the
 * user agrees to overwrite the newer file. The check is repeated under the configuration lock, and
 * the loop asks again if the file changed in between. After saving, the caller's stamp is updated
 * to the file just written.
 */
#include "ui/guarded_save.h"

#include "ui/user_dialogs.h"
#include "workspace/configuration_lock.h"

GuardedSave saveUnlessChangedElsewhere(const QString& configurationDir, const QString& path,
                                       FileStamp& loaded, const QString& question,
                                       UserDialogs& dialogs,
                                       const std::function<void(const ConfigurationLock&)>& save) {
    FileStamp expected = loaded;
    for (;;) {
        // Asked without the lock held, so that no other writer waits on the user.
        const FileStamp now = FileStamp::of(path);
        if (now != expected) {
            switch (dialogs.askYesNoCancel(question)) {
            case UserDialogs::Answer::Yes:
                // Yes accepts the file as it now is, so the check under the lock passes unless the
                // file changes again.
                expected = now;
                break;
            case UserDialogs::Answer::No:
                return GuardedSave::ReloadTheirs;
            default:
                return GuardedSave::BackToEditing;
            }
        }
        const ConfigurationLock lock(configurationDir);
        if (FileStamp::of(path) != expected) continue; // changed again while the user chose
        save(lock);
        loaded = FileStamp::of(path);
        return GuardedSave::Saved;
    }
}
