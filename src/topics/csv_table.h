#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated values as spreadsheet programs write them (RFC 4180): fields in double
// quotes may hold separators, doubled quotes and line breaks.

// One record with the line each of its fields starts on (the first line is 1), so that
// a message can point at a cell.
struct CsvRecord {
    QStringList fields;
    QList<int> fieldLines;
    int line() const { return fieldLines.isEmpty() ? 0 : fieldLines.first(); }
};

struct CsvTable {
    QChar separator = u',';
    QList<CsvRecord> records;
};

// Reads UTF-8 text, with or without a byte-order mark, lines ended by CR LF or LF. The
// separator is a comma or a semicolon, whichever the first record holds more of outside
// quotes (a comma when neither). Throws AppError naming the line and column of text that
// is not UTF-8, of text after a closing quote and of a quoted field left open.
CsvTable readCsv(const QByteArray& bytes, const QString& nameForMessages);

// UTF-8 with a byte-order mark, comma separated, every record ended by CR LF; a field is
// quoted when it holds a separator, a quote, a line break or surrounding blanks.
QByteArray writeCsv(const QList<QStringList>& records);
