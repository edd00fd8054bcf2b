#include "cli/configuration_argument.h"

#include <QDir>
#include <QFileInfo>

bool isBareConfigurationName(const QString& typed) {
    if (typed.isEmpty() || typed == QLatin1String(".") || typed == QLatin1String(".."))
        return false;
    if (typed.contains(QLatin1Char('/'))) return false;
#ifdef Q_OS_WIN
    if (typed.contains(QLatin1Char('\\')) || typed.contains(QLatin1Char(':'))) return false;
#endif
    return true;
}

bool holdsConfiguration(const QString& dir) {
    if (!QFileInfo(dir).isDir()) return false;
    const QDir folder(dir);
    return QFileInfo(folder.filePath(QStringLiteral("ParGen.xml"))).isFile() ||
           QFileInfo(folder.filePath(QStringLiteral("MQTT_Set_Topic.xml"))).isFile() ||
           QFileInfo(folder.filePath(QStringLiteral("bin"))).isDir();
}

bool isConfigurationInCurrentFolder(const QString& typed) {
    return isBareConfigurationName(typed) && holdsConfiguration(QDir::current().filePath(typed));
}

NamedPath configurationArgument(const QString& typed, ConfigurationUse use,
                                const std::function<QString()>& configurationsDir,
                                const QString& besideFolder) {
    if (!isBareConfigurationName(typed)) return resolveNamedPath(typed);
    // The same test for both uses: a configuration to be made whose name the current folder
    // already holds is that one, and is then refused as taken.
    if (isConfigurationInCurrentFolder(typed)) return resolveNamedPath(typed);
    const QString folder = use == ConfigurationUse::New && !besideFolder.isEmpty()
                               ? besideFolder
                               : configurationsDir();
    NamedPath named = resolveNamedPath(QDir(folder).filePath(typed));
    named.name = typed; // the name rules see what the user typed
    return named;
}
