#include "workspace/configurations.h"

#include "common/atomic_file.h"
#include "common/file_names.h"

#include <QDir>

bool leavesProjectsDir(const QString& name) {
    return !name.isEmpty() && !isBareFileName(name);
}

// Mendrel.xml cannot hold a control character: the next start could not read it again.
static bool holdsControlCharacter(const QString& name) {
    for (QChar c : name)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

CreateConfigurationResult createConfiguration(const QString& projectsDir, const QString& name) {
    if (name.isEmpty()) return CreateConfigurationResult::EmptyName;
    // A configuration travels between machines: a name Windows cannot hold is refused on every
    // platform.
    if (leavesProjectsDir(name) || isRefusedByWindows(name) || holdsControlCharacter(name))
        return CreateConfigurationResult::InvalidName;
    const QDir projects(projectsDir);
    if (QDir(projects.filePath(name)).exists()) return CreateConfigurationResult::AlreadyExists;
    if (!projects.mkdir(name)) return CreateConfigurationResult::InvalidName;
    // The images go there; they carry the configuration's passwords.
    makeOwnerOnlyFolder(QDir(projects.filePath(name)).filePath(QStringLiteral("bin")));
    return CreateConfigurationResult::Created;
}

int refusalText(CreateConfigurationResult result) {
    switch (result) {
    case CreateConfigurationResult::EmptyName:
        return 107;
    case CreateConfigurationResult::AlreadyExists:
        return 106;
    case CreateConfigurationResult::InvalidName:
        return 105;
    case CreateConfigurationResult::Created:
        break;
    }
    return -1;
}

QStringList listConfigurations(const QString& projectsDir) {
    if (projectsDir.isEmpty()) return {};
    return QDir(projectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

int Search_Open_Conf(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString openConfigurationName(const QString& projectsDir, const QString& projectDir) {
    if (projectDir.isEmpty()) return {};
    const QString prefix = QDir::cleanPath(projectsDir) + QLatin1Char('/');
    return projectDir.startsWith(prefix) ? projectDir.mid(prefix.size()) : QString();
}
