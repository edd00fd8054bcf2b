#pragma once

#include "report/report_data.h"

#include <QDateTime>
#include <QString>
#include <optional>

class TextTable;
struct ReportDocument;

// The hand-over report of a configuration: what an installer leaves with the device and the
// customer signs. A cover (configuration, device identity, date, program version, the data
// exchanged with the PROFIBUS master), the parameters of the panels in use (secrets masked),
// both rule tables, the byte map, the certificates, the PROFIBUS GSD modules, the SHA-256 of
// the images when they are current, and a sign-off block. Every text comes from the text
// table, so the report speaks the program's language.

// The report's pages before layout.
ReportDocument handoverReportDocument(const HandoverReportData& data, const TextTable& texts,
                                      const QDateTime& when);

// The report as one PDF (A4), written with the safe writer. Needs a QGuiApplication.
// Throws AppError when a configuration file cannot be read or the PDF cannot be written.
// With commissioning, the report holds what the live monitor saw of each rule. With fields,
// they stand in the report instead of those the configuration remembers.
void writeHandoverReport(const QString& configurationDir, const QString& pdfPath,
                         const TextTable& texts,
                         const QDateTime& when = QDateTime::currentDateTime(),
                         const std::optional<CommissioningSummary>& commissioning = std::nullopt,
                         const std::optional<HandoverFields>& fields = std::nullopt);
