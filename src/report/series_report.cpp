/*
 * Builds the series hand-over report in three steps. gatherSeriesReportData reads the series
 * sheet, each converter's configuration folder and the results file into one row per converter.
 * seriesReportDocument turns those rows into a ReportDocument with a cover, a converter table and
 * a sign-off. writeSeriesReport chains the two and writes the rendered PDF. The returned data is
 * the same data the PDF was made from, so callers can use its counts.
 */
#include "report/series_report.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/text_index.h"
#include "configuration/configuration_snapshot.h"
#include "params/param_names.h"
#include "report/image_checksums.h"
#include "report/report_pdf.h"
#include "series/series_results.h"
#include "series/series_sheet.h"
#include "texts/error_text.h"
#include "texts/text_table.h"
#include "workspace/identity.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

QString octets(const CommParams& values) {
    QStringList parts;
    for (const char* name : {ParamName::EthernetIp1, ParamName::EthernetIp2, ParamName::EthernetIp3,
                             ParamName::EthernetIp4})
        parts.append(values.text(QString::fromLatin1(name)));
    return parts.join(QLatin1Char('.'));
}

// The last record of each converter in the results file.
QHash<QString, SeriesResultRecord> lastResults(const QString& sheetPath) {
    QHash<QString, SeriesResultRecord> last;
    const QString path = seriesResultsPath(sheetPath);
    // Without a results file the hash stays empty, so every row is later reported as not updated.
    if (!QFileInfo::exists(path)) return last;
    // Records are inserted in file order, so a later record for the same name replaces an earlier
    // one and the last one wins.
    for (const SeriesResultRecord& record : readSeriesResults(path))
        last.insert(record.name, record);
    return last;
}

} // namespace

SeriesReportData gatherSeriesReportData(const QString& sheetPath, const QString& configurationsDir,
                                        const TextTable& texts) {
    const SeriesSheet sheet = readSeriesSheet(sheetPath);
    const QHash<QString, SeriesResultRecord> results = lastResults(sheetPath);
    SeriesReportData data;
    data.sheetName = QFileInfo(sheetPath).fileName();
    // There is one report row per sheet row, in sheet order. The name column doubles as the name
    // of the converter's folder under configurationsDir.
    for (int r = 0; r < sheet.rows.size(); ++r) {
        SeriesReportRow row;
        row.name = sheet.value(r, SeriesNameColumn);
        row.updateAddress = sheet.value(r, SeriesUpdateAddressColumn).trimmed();
        const QString dir = QDir(configurationsDir).filePath(row.name);
        // When the folder is absent, the images cell carries the message naming the configurations
        // folder, and the loop moves on without looking at results for this converter.
        if (!QFileInfo(dir).isDir()) {
            row.missing = true;
            row.images = texts.text(TextSeriesConfigurationMissing)
                             .arg(QDir::toNativeSeparators(configurationsDir));
            row.lastUpdate = texts.text(TextNotUpdated);
            data.rows.append(row);
            continue;
        }
        // If reading throws an AppError, the fields assigned before the throw are kept, and the
        // images cell shows the error text. The row still gets its last-update from the results
        // below.
        try {
            const ConfigurationSnapshot configuration = readConfiguration(dir);
            const CommParams& v = configuration.parGen.params;
            // With the DHCP flag set, the address cell shows the DHCP text instead of the four
            // octets.
            row.cableAddress = v.flag(QString::fromLatin1(ParamName::EthConnDhcpCable))
                                   ? texts.text(TextDhcp)
                                   : octets(v);
            row.profibusAddress = v.text(QString::fromLatin1(ParamName::ProfibusIdDevice));
            row.clientId = v.text(QString::fromLatin1(ParamName::MqttClientId));
            const ImageChecksums sums = currentImageChecksums(configuration);
            row.imagesCurrent = sums.current;
            // Both bank checksums are shown in hex, one per line, but only when they are current.
            row.images =
                sums.current
                    ? QStringLiteral("%1\n%2").arg(QString::fromLatin1(sums.bank1Sha256.toHex()),
                                                   QString::fromLatin1(sums.bank2Sha256.toHex()))
                    : texts.text(TextNotCurrent);
        } catch (const AppError& error) {
            row.images = texts.text(TextNotReadable).arg(errorText(error, texts));
        }
        const auto result = results.constFind(row.name);
        if (result == results.constEnd()) {
            row.lastUpdate = texts.text(TextNotUpdated);
        } else {
            // A result's text and time go on two lines. done() sets both flags, so a row is never
            // both failed and installed.
            row.lastUpdate = result->result + QLatin1Char('\n') + result->time;
            row.updateFailed = !result->done();
            row.installed = result->done();
        }
        data.rows.append(row);
    }
    return data;
}

int SeriesReportData::missing() const {
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [](const SeriesReportRow& row) { return row.missing; }));
}

int SeriesReportData::notInstalled() const {
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [](const SeriesReportRow& row) { return !row.installed; }));
}

ReportDocument seriesReportDocument(const SeriesReportData& data, const TextTable& texts,
                                    const QDateTime& when) {
    ReportDocument doc;
    doc.title = texts.text(TextHandOverReport) + QStringLiteral(" \u2013 ") +
                texts.text(TextSeriesReportTitle);
    doc.creator = Identity::SoftwareCode + QLatin1Char(' ') + Identity::ProgramVersion;
    doc.footer = doc.title + QStringLiteral(" \u2013 ") + data.sheetName;
    doc.pageNumbers = texts.text(TextPageOf);

    // The cover, as the hand-over report's.
    doc.addTitle(texts.text(TextHandOverReport));
    doc.addParagraph(Identity::SoftwareCode + QStringLiteral(" \u2013 ") +
                     Identity::ProductDescription);
    // The cover is a two-column key/value table with empty column titles.
    ReportBlock& cover = doc.addTable({{QString(), 5}, {QString(), 6}}, false);
    const auto keyValue = [&](const QString& key, const QString& value) {
        cover.rows.append({{key, false, true}, {value}});
    };
    keyValue(texts.text(TextSeriesReportTitle), data.sheetName);
    keyValue(texts.text(TextConverterCount), QString::number(data.rows.size()));
    // The date is given to the minute, without seconds.
    keyValue(texts.text(TextDate), when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    keyValue(texts.text(TextProgramVersion),
             Identity::SoftwareCode + QLatin1Char(' ') + Identity::ProgramVersion);

    doc.addHeading(texts.text(TextConverters));
    ReportBlock& table = doc.addTable({{texts.text(TextConverter), 2},
                                       {texts.text(TextAddresses), 2},
                                       {texts.text(TextProfibusAddress), 0},
                                       {texts.text(TextClientId), 2},
                                       {texts.text(TextSeriesImages), 4, true},
                                       {texts.text(TextSeriesLastUpdate), 2}});
    for (const SeriesReportRow& row : data.rows) {
        QString addresses = row.cableAddress;
        // An update address, when one is given, goes on a second line under the cable address.
        if (!row.updateAddress.isEmpty()) addresses += QLatin1Char('\n') + row.updateAddress;
        // The second value in the images and last-update cells marks them when the images are not
        // current or the last update failed.
        table.rows.append({{row.name, false, true},
                           {addresses},
                           {row.profibusAddress},
                           {row.clientId},
                           {row.images, !row.imagesCurrent},
                           {row.lastUpdate, row.updateFailed}});
    }

    doc.addHeading(texts.text(TextSignOff));
    // What is true of the whole series, not of one converter.
    const int notInstalled = data.notInstalled();
    // Worked example: 2 of 5 not installed fills the not-all text with 2 and then 5. When none are
    // missing, the all-installed text gets 5 alone.
    doc.addParagraph(
        notInstalled == 0
            ? texts.text(TextSeriesAllInstalled).arg(data.rows.size())
            : texts.text(TextSeriesNotAllInstalled).arg(notInstalled).arg(data.rows.size()));
    doc.addSignOff({texts.text(TextInstaller), texts.text(TextCustomer)},
                   {texts.text(TextName), texts.text(TextCompany), texts.text(TextDate),
                    texts.text(TextSignature)});
    return doc;
}

// The PDF is rendered before writeFileAtomically is called, so an exception during gathering or
// rendering leaves pdfPath untouched.
SeriesReportData writeSeriesReport(const QString& sheetPath, const QString& configurationsDir,
                                   const QString& pdfPath, const TextTable& texts,
                                   const QDateTime& when) {
    SeriesReportData data = gatherSeriesReportData(sheetPath, configurationsDir, texts);
    ReportDocument document = seriesReportDocument(data, texts, when);
    writeFileAtomically(pdfPath, renderReportPdf(std::move(document)));
    return data;
}
