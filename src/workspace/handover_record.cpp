/*
 * Keeps a configuration's handover record: an XML file with the report fields (customer, site,
 * serial, firmware) and the recent updater runs. readHandoverRecord parses it into a
 * HandoverRecord, and a missing file gives an empty one. writeHandoverRecord rebuilds the whole
 * document from a record and saves it. recordUpdate and rememberHandoverFields each read the
 * record, change it and write it back whole. recordUpdate appends one run, including the SHA-256
 * of both bank images. rememberHandoverFields replaces the report fields while holding the
 * configuration lock.
 */
#include "workspace/handover_record.h"
#include "common/text_index.h"

#include "common/app_error.h"
#include "common/file_read.h"
#include "common/xml_write.h"
#include "workspace/configuration_lock.h"
#include "workspace/workspace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDomDocument>

namespace {

const QString Root = QStringLiteral("Handover");
const QString ReportElement = QStringLiteral("Report");
const QString UpdateElement = QStringLiteral("Update");
const QString DateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

struct EndName {
    UpdaterEnd end;
    const char* name;
};
// The one mapping between each UpdaterEnd and the word stored in the Updater attribute, used in
// both directions. A value that is not listed here is written as an empty string by endName, and
// endOf returns nullopt for it, so the reader refuses it.
constexpr EndName EndNames[] = {{UpdaterEnd::Ended, "ended"},
                                {UpdaterEnd::Crashed, "crashed"},
                                {UpdaterEnd::StillRunning, "still-running"},
                                {UpdaterEnd::NotStarted, "not-started"}};

QString endName(UpdaterEnd end) {
    for (const EndName& e : EndNames)
        if (e.end == end) return QLatin1String(e.name);
    return {};
}

std::optional<UpdaterEnd> endOf(const QString& name) {
    for (const EndName& e : EndNames)
        if (name == QLatin1String(e.name)) return e.end;
    return std::nullopt;
}

QString recordPath(const QString& configurationDir) {
    return QDir(configurationDir).filePath(QLatin1String(HandoverRecordFileName));
}

// Hashes the file's bytes. A missing file, or one that readFileIfPresent throws for, gives an
// empty array, which is stored as an empty hex attribute.
QByteArray sha256Of(const QString& path) {
    try {
        const std::optional<QByteArray> bytes = readFileIfPresent(path);
        return bytes ? QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) : QByteArray();
    } catch (const AppError&) {
        return {}; // a link or an unreadable image is no image the updater could send
    }
}

} // namespace

HandoverRecord readHandoverRecord(const QString& configurationDir) {
    const QString path = recordPath(configurationDir);
    const std::optional<QByteArray> bytes = readFileIfPresent(path);
    HandoverRecord record;
    // No record file yet is an empty record, not an error.
    if (!bytes) return record;
    QDomDocument doc;
    if (!doc.setContent(*bytes) || doc.documentElement().tagName() != Root)
        throw AppError::inFile(path, TextNotHandoverRecord);
    const QDomElement root = doc.documentElement();
    // A missing Report element is a null element whose attributes all read as empty, so the fields
    // come back empty rather than failing.
    const QDomElement report = root.firstChildElement(ReportElement);
    record.fields = {
        report.attribute(QStringLiteral("Customer")), report.attribute(QStringLiteral("Site")),
        report.attribute(QStringLiteral("Serial")), report.attribute(QStringLiteral("Firmware"))};
    for (QDomElement e = root.firstChildElement(UpdateElement); !e.isNull();
         e = e.nextSiblingElement(UpdateElement)) {
        UpdateRecord update;
        update.when = QDateTime::fromString(e.attribute(QStringLiteral("Date")), DateFormat);
        update.address = e.attribute(QStringLiteral("Address"));
        update.option = e.attribute(QStringLiteral("Option")).toInt();
        update.readBack = e.attribute(QStringLiteral("ReadBack")) == QLatin1String("Y");
        const std::optional<UpdaterEnd> end = endOf(e.attribute(QStringLiteral("Updater")));
        // Only the date and the updater end can make the file unreadable. A non-numeric Option or
        // ExitStatus reads as 0 through toInt.
        if (!end || !update.when.isValid())
            throw AppError::inFile(path, TextUnreadableUpdateRecord);
        update.end = *end;
        update.exitCode = e.attribute(QStringLiteral("ExitStatus")).toInt();
        update.bank1Sha256 =
            QByteArray::fromHex(e.attribute(QStringLiteral("Bank1_SHA256")).toLatin1());
        update.bank2Sha256 =
            QByteArray::fromHex(e.attribute(QStringLiteral("Bank2_SHA256")).toLatin1());
        record.updates.append(update);
    }
    return record;
}

void writeHandoverRecord(const QString& configurationDir, const HandoverRecord& record) {
    QDomDocument doc;
    QDomElement root = doc.createElement(Root);
    doc.appendChild(root);
    QDomElement report = doc.createElement(ReportElement);
    report.setAttribute(QStringLiteral("Customer"), record.fields.customer);
    report.setAttribute(QStringLiteral("Site"), record.fields.site);
    report.setAttribute(QStringLiteral("Serial"), record.fields.serialNumber);
    report.setAttribute(QStringLiteral("Firmware"), record.fields.firmwareVersion);
    root.appendChild(report);
    // Keeps only the newest KeptUpdateRecords entries. Were it 20, a record with 23 updates would
    // give first = 3 and write updates 3 to 22; with 5 updates first is 0 and all are written.
    const qsizetype first = qMax<qsizetype>(0, record.updates.size() - KeptUpdateRecords);
    for (qsizetype i = first; i < record.updates.size(); ++i) {
        const UpdateRecord& u = record.updates.at(i);
        QDomElement e = doc.createElement(UpdateElement);
        // Uses the same format the reader parses, so the time survives to the second.
        e.setAttribute(QStringLiteral("Date"), u.when.toString(DateFormat));
        e.setAttribute(QStringLiteral("Address"), u.address);
        e.setAttribute(QStringLiteral("Option"), u.option);
        e.setAttribute(QStringLiteral("ReadBack"), u.readBack ? "Y" : "N");
        e.setAttribute(QStringLiteral("Updater"), endName(u.end));
        e.setAttribute(QStringLiteral("ExitStatus"), u.exitCode);
        e.setAttribute(QStringLiteral("Bank1_SHA256"), QString::fromLatin1(u.bank1Sha256.toHex()));
        e.setAttribute(QStringLiteral("Bank2_SHA256"), QString::fromLatin1(u.bank2Sha256.toHex()));
        root.appendChild(e);
    }
    saveXmlFile(recordPath(configurationDir), doc);
}

UpdateRecord recordUpdate(const QString& configurationDir, const QString& address, int option,
                          bool readBack, UpdaterEnd end, int exitCode, const QDateTime& when) {
    // The images are hashed as they lie in the configuration at the moment of the call, before the
    // record is read.
    const ConfigurationFiles files = ConfigurationFiles::of(configurationDir);
    UpdateRecord update{when,
                        address,
                        option,
                        readBack,
                        end,
                        exitCode,
                        sha256Of(files.bank1),
                        sha256Of(files.bank2)};
    HandoverRecord record;
    // readHandoverRecord throws for a file that is not a handover record or has an unreadable
    // update. Catching that here means the write below replaces the file with empty report fields
    // and this update alone.
    try {
        record = readHandoverRecord(configurationDir);
    } catch (const AppError&) {
        // A damaged record does not stop the update's own record: it starts anew.
    }
    record.updates.append(update);
    writeHandoverRecord(configurationDir, record);
    return update;
}

void rememberHandoverFields(const QString& configurationDir, const HandoverFields& fields) {
    // Held across the read, the comparison and the write, so no other locking step writes between
    // them. Here, unlike in recordUpdate, a damaged record throws instead of being replaced.
    const ConfigurationLock lock(configurationDir);
    HandoverRecord record = readHandoverRecord(configurationDir);
    // Unchanged fields leave the file as it is.
    if (record.fields == fields) return;
    record.fields = fields;
    writeHandoverRecord(configurationDir, record);
}
