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

NamedPath configurationArgument(const QString& typed, ConfigurationUse use,
                                const std::function<QString()>& configurationsDir) {
    if (!isBareConfigurationName(typed)) return resolveNamedPath(typed);
    // QFileInfo::exists is false for a dangling link, which then names PROJECTS/typed.
    if (use == ConfigurationUse::Existing && QFileInfo(QDir::current(), typed).exists())
        return resolveNamedPath(typed);
    NamedPath named = resolveNamedPath(QDir(configurationsDir()).filePath(typed));
    named.name = typed; // the name rules see what the user typed
    return named;
}
