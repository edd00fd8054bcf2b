#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What a configuration keeps about its hand-over, in "Handover.xml" beside its configuration files:
// the fields of the hand-over report that are not part of the configuration (customer, site,
// the device's serial number and firmware version) and a record of each device update made
// from it. It belongs to this configuration and this device: archives and duplicates leave it
// out.

inline constexpr char HandoverRecordFileName[] = "Handover.xml";

struct HandoverFields {
    QString customer;
    QString site;
    QString serialNumber;
    QString firmwareVersion;
    bool operator==(const HandoverFields&) const = default;
};

// How the updater's run ended, as the update road saw it.
enum class UpdaterEnd { Ended, Crashed, StillRunning, NotStarted };

struct UpdateRecord {
    QDateTime when;  // local time of the updater's end (or of the give-up)
    QString address; // the device's address, as typed
    int option = 0;  // 0 firmware + configuration, 1 firmware, 2 configuration
    bool readBack = false;
    UpdaterEnd end = UpdaterEnd::NotStarted;
    int exitCode = 0; // for Ended
    // SHA-256 of bin/bank1.bin and bin/bank2.bin as the updater was given them; empty when
    // the file was missing.
    QByteArray bank1Sha256;
    QByteArray bank2Sha256;
    // The updater ran to its end and said so with exit status 0.
    bool succeeded() const { return end == UpdaterEnd::Ended && exitCode == 0; }
    bool operator==(const UpdateRecord&) const = default;
};

struct HandoverRecord {
    HandoverFields fields;
    QList<UpdateRecord> updates; // oldest first, the last few kept
    std::optional<UpdateRecord> lastUpdate() const {
        return updates.isEmpty() ? std::nullopt : std::optional(updates.last());
    }
};

// How many updates the file keeps: enough to see the last tries, small enough to stay small.
inline constexpr int KeptUpdateRecords = 20;

// The record of the configuration in configurationDir; an empty one when it has none. Throws
// AppError when the file is there but cannot be read or is not such a record.
HandoverRecord readHandoverRecord(const QString& configurationDir);

// The record's file written anew with the safe writer (the caller holds the configuration's
// lock). Throws AppError when it cannot be written.
void writeHandoverRecord(const QString& configurationDir, const HandoverRecord& record);

// Appends an update to the configuration's record, with the checksums of its images read now:
// called by the update road once the updater has been run (or could not be started).
UpdateRecord recordUpdate(const QString& configurationDir, const QString& address, int option,
                          bool readBack, UpdaterEnd end, int exitCode,
                          const QDateTime& when = QDateTime::currentDateTime());

// Keeps the report's fields, with the updates as they are, under the configuration's lock
// (which it takes): the one routine of the report dialog and `report`. Writes nothing when
// they are those kept already. Throws AppError.
void rememberHandoverFields(const QString& configurationDir, const HandoverFields& fields);
