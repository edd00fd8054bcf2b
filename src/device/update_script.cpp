/*
 * Writes the device update script as XML. writeUpdateScript validates the option, builds one
 * Transfer each for the firmware, bank1 and bank2, and picks those the option needs. It refuses
 * when the firmware file is needed and absent, so no script is written then. It writes fixed root
 * values and one Operation per chosen transfer, in firmware, bank1, bank2 order, to the
 * workspace's script path.
 */
#include "device/update_script.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/xml_write.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The values in which the three kinds of transfer differ.
struct Transfer {
    QString fileName;
    QString startAddress;
    QString bankType;
    QString writeCss;
};

// Resolves relative paths against this process's current directory, so the script names the same
// files whatever directory the updater runs in.
QString nativeAbsolute(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Every operation carries the same fixed fields, and only the Transfer values, the read-back flag
// and the last flag differ. last marks the script's final transfer.
void appendOperation(QDomDocument& doc, QDomElement& operations, const Transfer& t, bool readBack,
                     bool last) {
    QDomElement op = doc.createElement(QStringLiteral("Operation"));
    operations.appendChild(op);
    auto leaf = [&](const char* name, const QString& value) {
        appendTextElement(doc, op, QLatin1String(name), value);
    };
    leaf("Ope_Protection_Enabled", QString());
    leaf("Ope_GoToBoot_Before", QStringLiteral("0"));
    leaf("Ope_GoToApp_Before", QStringLiteral("0"));
    leaf("Ope_IP_Address", QString());
    leaf("Ope_Port", QStringLiteral("2008"));
    leaf("Ope_Port_Sec", QStringLiteral("2007"));
    leaf("Ope_Erase_Memory", QStringLiteral("0"));
    leaf("Ope_FileName", t.fileName);
    leaf("Ope_Start_Address", t.startAddress);
    leaf("Ope_Memory_Type", QStringLiteral("0"));
    leaf("Ope_Bank_Type", t.bankType);
    leaf("Ope_Read_Back", readBack ? QStringLiteral("1") : QStringLiteral("0"));
    leaf("Ope_Write_CSS", t.writeCss);
    leaf("Ope_Address_CSS", QStringLiteral("0x07A00"));
    leaf("Ope_Command_CSS", QStringLiteral("0x02"));
    leaf("Ope_Write_Internal_Data", QStringLiteral("0"));
    leaf("Ope_WID_Address", QStringLiteral("0x07810"));
    leaf("Ope_WID_Command", QStringLiteral("0x02"));
    leaf("Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01"));
    // The device returns to its application after the script's last transfer only.
    leaf("Ope_GoToApp_After", last ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace

void writeUpdateScript(const QString& addressText, UpdateOption option, bool readBack,
                       const Workspace& workspace, const QString& configurationDir) {
    // A value cast from a number outside the enum (a stored setting, say) writes nothing.
    if (int(option) < 0 || int(option) > 2)
        throw AppError(TextUnknownUpdateOption, {QString::number(int(option))});
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    const Transfer firmware{nativeAbsolute(workspace.firmwareFile()), QStringLiteral("0x8000"),
                            QStringLiteral("1"), QStringLiteral("1")};
    const Transfer parameters{nativeAbsolute(files.bank1), QStringLiteral("0x07000"),
                              QStringLiteral("2"), QStringLiteral("0")};
    const Transfer mqtt{nativeAbsolute(files.bank2), QStringLiteral("0x80000"), QStringLiteral("2"),
                        QStringLiteral("0")};
    // Example: Configuration yields two operations, bank1 then bank2, and only the second has
    // Ope_GoToApp_After set to 1.
    QList<Transfer> transfers;
    switch (static_cast<UpdateOption>(option)) {
    case UpdateOption::FirmwareAndConfiguration:
        transfers = {firmware, parameters, mqtt};
        break;
    case UpdateOption::Firmware:
        transfers = {firmware};
        break;
    case UpdateOption::Configuration:
        transfers = {parameters, mqtt};
        break;
    }

    // A script naming a firmware file that is not there would start an update that fails
    // half-way on the device.
    if (option != UpdateOption::Configuration && !QFileInfo(workspace.firmwareFile()).isFile())
        throw AppError::inFile(workspace.firmwareFile(), TextFirmwareMissingNothingWritten);

    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Ethernet_Update"));
    doc.appendChild(root);
    appendTextElement(doc, root, QStringLiteral("Version"), QStringLiteral("1000"));
    appendTextElement(doc, root, QStringLiteral("Title"),
                      QStringLiteral("Tarvix - QS40283 Ethernet Update"));
    appendTextElement(doc, root, QStringLiteral("IP_Address_Dev"), addressText);
    appendTextElement(doc, root, QStringLiteral("Application_Port"), QStringLiteral("10000"));
    appendTextElement(doc, root, QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    appendTextElement(doc, root, QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    appendTextElement(doc, root, QStringLiteral("Address_Protection"), QStringLiteral("0x07800"));
    QDomElement protections =
        appendTextElement(doc, root, QStringLiteral("Protections"), QString());
    appendTextElement(doc, protections, QStringLiteral("Protection"), QStringLiteral("0x5C1"));
    QDomElement operations = appendTextElement(doc, root, QStringLiteral("Operations"), QString());
    // The last flag is set only for the final index, so exactly one operation sends the device
    // back to its application.
    for (int i = 0; i < transfers.size(); ++i)
        appendOperation(doc, operations, transfers[i], readBack, i == transfers.size() - 1);

    saveXmlFile(workspace.updateScript(), doc);
}
