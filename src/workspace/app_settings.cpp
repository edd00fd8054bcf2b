#include "workspace/app_settings.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/xml_read.h"
#include "common/xml_write.h"

#include <QFileInfo>

namespace {

// Every value of Mendrel.xml lies two levels below the root: group, then leaf.
QDomElement leafOf(const QDomNode& root, const QString& group, const QString& leaf) {
    return childElement(childElement(root, group), leaf);
}

QString textSetting(const QDomNode& root, const QString& group, const QString& leaf,
                    const QString& fallback) {
    return textOr(leafOf(root, group, leaf), fallback);
}

// True exactly for the text "1": no trimming, any other text or a missing leaf is false.
bool flagSetting(const QDomNode& root, const QString& leaf) {
    return singleText(leafOf(root, QStringLiteral("lastinternet"), leaf)) == QStringLiteral("1");
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The first node is the root, whatever it is; a declaration or comment placed first
// finds no group, so every value takes its fallback.
AppSettings settingsOf(const QDomDocument& doc) {
    const AppSettings defaults;
    const QDomNode root = rootNode(doc);
    AppSettings s;
    s.activeConfiguration =
        textSetting(root, QStringLiteral("lastproj"), QStringLiteral("projectname"),
                    defaults.activeConfiguration);
    s.lastIpAddress = textSetting(root, QStringLiteral("lastipadd"), QStringLiteral("ipaddress"),
                                  defaults.lastIpAddress);
    s.language = textSetting(root, QStringLiteral("lastlang"), QStringLiteral("language"),
                             defaults.language);
    s.enableInternet = flagSetting(root, QStringLiteral("enable_internet"));
    s.enableUpdate = flagSetting(root, QStringLiteral("enable_update"));
    s.enableJumpFieldTables = flagSetting(root, QStringLiteral("enable_jump_field_tables"));
    s.doubleClickAutoSize = flagSetting(root, QStringLiteral("Double_Click_Auto_Size"));
    return s;
}

} // namespace

AppSettings readSettingsFile(const QString& path) {
    const AppSettings defaults;
    if (!QFileInfo::exists(path)) return defaults;

    QDomDocument doc;
    try {
        doc = parseXmlFile(path);
    } catch (const AppError&) {
        // Not well-formed, unreadable or too large: the start goes on with every default.
        return defaults;
    }

    return settingsOf(doc);
}

void saveSettings(const QString& path, const AppSettings& settings) {
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Conf_Settings"));
    doc.appendChild(root);

    const auto group = [&](const QString& name) {
        QDomElement element = doc.createElement(name);
        root.appendChild(element);
        return element;
    };
    appendTextElement(doc, group(QStringLiteral("lastproj")), QStringLiteral("projectname"),
                      settings.activeConfiguration);
    appendTextElement(doc, group(QStringLiteral("lastipadd")), QStringLiteral("ipaddress"),
                      settings.lastIpAddress);
    appendTextElement(doc, group(QStringLiteral("lastlang")), QStringLiteral("language"),
                      settings.language);
    const QDomElement internet = group(QStringLiteral("lastinternet"));
    appendTextElement(doc, internet, QStringLiteral("enable_internet"),
                      flagText(settings.enableInternet));
    appendTextElement(doc, internet, QStringLiteral("enable_update"),
                      flagText(settings.enableUpdate));
    appendTextElement(doc, internet, QStringLiteral("enable_jump_field_tables"),
                      flagText(settings.enableJumpFieldTables));
    appendTextElement(doc, internet, QStringLiteral("Double_Click_Auto_Size"),
                      flagText(settings.doubleClickAutoSize));

    // A value the file cannot hold (a control character in a configuration name) would make
    // the next start lose every setting: such a file is never written, the old one stays.
    const QByteArray bytes = xmlBytes(doc);
    bool readsBack = false;
    try {
        readsBack = settingsOf(parseXmlBytes(bytes, path)) == settings;
    } catch (const AppError&) {
    }
    if (!readsBack)
        throw AppError::inFile(path, TextSettingsNotSaved, {settings.activeConfiguration});
    writeFileAtomically(path, bytes);
}
