#pragma once

#include <QString>
#include <QStringList>

// A configuration is a directory under PROJECTS whose name is the configuration's name.

enum class CreateConfigurationResult {
    Created,
    EmptyName,     // text 107
    AlreadyExists, // text 106
    InvalidName,   // text 105: the name would leave PROJECTS, Windows cannot hold it (a
                   // device name such as CON or COM1, or one of < > : " / \ | ? *), or the
                   // directory cannot be made
};

// True for a name that would reach outside PROJECTS: a path separator, a NUL, "." or "..".
bool leavesProjectsDir(const QString& name);

// Creates <projectsDir>/<name> (one level) and inside it "bin". The name is used as typed,
// but one that would reach outside projectsDir (a path separator, "." or ".."), that holds a
// control character (Mendrel.xml could not hold it) or that Windows cannot hold
// (isRefusedByWindows) is refused, on every platform.
CreateConfigurationResult createConfiguration(const QString& projectsDir, const QString& name);

// The text index of the refusal message for a result other than Created.
int refusalText(CreateConfigurationResult result);

// The configuration directories under projectsDir in the order the file system gives them:
// hidden entries, files, "." and ".." are left out.
QStringList listConfigurations(const QString& projectsDir);

// The index of the first name equal to `name` ignoring letter case, or -1.
int Search_Open_Conf(const QStringList& names, const QString& name);

// The name of the open configuration: projectDir without its projectsDir prefix ("" when
// no configuration is open).
QString openConfigurationName(const QString& projectsDir, const QString& projectDir);
