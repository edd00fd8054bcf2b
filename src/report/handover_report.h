#pragma once

#include <QDateTime>
#include <QString>

class TextTable;

// The hand-over report of a configuration: what an installer leaves with the device. Name,
// date and program version; every parameter by panel, secrets masked; both rule tables;
// the certificate files with subject and expiry; the PROFIBUS GSD modules; the SHA-256 of
// the images when they are current. Every caption comes from the text table.

// The report as HTML for QTextDocument. Throws AppError when a project file cannot be read.
QString handoverReportHtml(const QString& projectDir, const TextTable& texts,
                           const QDateTime& when);

// The report as one PDF (A4), written with the safe writer. Needs a QGuiApplication.
void writeHandoverReport(const QString& projectDir, const QString& pdfPath, const TextTable& texts,
                         const QDateTime& when = QDateTime::currentDateTime());
