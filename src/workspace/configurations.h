#pragma once

#include <QString>
#include <QStringList>

class TextTable;

// A configuration is a directory under PROJECTS whose name is the configuration's name.

enum class CreateConfigurationResult {
    Created,
    EmptyName,     // text 107
    AlreadyExists, // text 106
    InvalidName,   // text 105: the name begins with a dot, would leave PROJECTS, or Windows
                   // cannot hold it (a device name such as CON or COM1, or one of
                   // < > : " / \ | ? *)
};

// True for a name that would reach outside PROJECTS: a path separator, a NUL, "." or "..".
bool leavesConfigurationsDir(const QString& name);

// The one name rule for every way a configuration comes to be (New Configuration, `new`,
// duplicate, rename, import): Created when <parentDir>/<name> may be made. The name is used
// as typed, but one that begins with a dot (hidden, and the form of this program's staging
// folders), that would reach outside parentDir (a path separator, "." or ".."), that
// holds a control character (Mendrel.xml could not hold it), that ends in a blank or a dot
// or that Windows cannot hold (isRefusedByWindows) is refused, on every platform; so is a
// name that is taken (a folder, a file or a link).
CreateConfigurationResult checkConfigurationName(const QString& parentDir, const QString& name);

// Creates <configurationsDir>/<name> (one level, 0700 whatever the umask) and inside it "bin",
// under checkConfigurationName. A folder the system does not let us make (a read-only file
// system, an immutable or unwritable configurationsDir, a full disk) is AppError naming the folder
// and the system's reason.
CreateConfigurationResult createConfiguration(const QString& configurationsDir,
                                              const QString& name);

// The text index of the refusal message for a result other than Created.
int refusalText(CreateConfigurationResult result);

// The message of a refusal, the same wherever a name is given: the refusal's text and, for a
// name that is not valid, the rule (text 130) so that another can be chosen at once. With the
// path that was taken (AlreadyExists), a file or a link there is called what it is rather
// than a folder.
QString refusalMessage(CreateConfigurationResult result, const TextTable& texts,
                       const QString& takenPath = {});

// Throws the New Configuration refusal for a name that cannot become <parentDir>/<name>.
void checkNewConfigurationName(const QString& parentDir, const QString& name,
                               const TextTable& texts);

// The configuration directories under configurationsDir in the order the file system gives them:
// hidden entries, files, "." and ".." are left out.
QStringList listConfigurations(const QString& configurationsDir);

// True when configuration name a comes before b in the order a person looks for a name, as
// file managers sort: letters by the locale with letter case aside, runs of digits by their
// value ("Linie 2" before "Linie 10"); names equal that way in code-point order.
bool precedesByName(const QString& a, const QString& b);
// The names in that order.
void sortConfigurationNames(QStringList& names);

// The index of the first name equal to `name` ignoring letter case, or -1.
int findConfigurationName(const QStringList& names, const QString& name);

// The name of the open configuration: configurationDir without its configurationsDir prefix (""
// when no configuration is open).
QString openConfigurationName(const QString& configurationsDir, const QString& configurationDir);
