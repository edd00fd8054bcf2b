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

// Bounds the reader keeps whatever the file holds, so that its memory stays small: it stops
// at the first record past maxRecords, and at a field longer than maxFieldChars or a record
// of more than maxFields fields.
struct CsvLimits {
    qsizetype maxRecords = 1 << 20;
    qsizetype maxFields = 256;
    qsizetype maxFieldChars = 1 << 20;
};

struct CsvTable {
    enum class Stop { AtEnd, TooManyRecords, FieldTooLong, TooManyFields };

    QChar separator = u',';
    QList<CsvRecord> records;
    // Where reading stopped short of the end (AtEnd: it did not), and the line and column of
    // the record or field past the limit.
    Stop stop = Stop::AtEnd;
    int stopLine = 0;
    int stopColumn = 0;
};

// Reads UTF-8 text, with or without a byte-order mark, lines ended by CR LF or LF. The
// separator is a comma or a semicolon, whichever the first record holds more of outside
// quotes (a comma when neither). Records whose fields are all empty are left out. A field
// written as a spreadsheet-safe cell (fromSpreadsheetCell) is read back as it was. Throws
// AppError naming the line and column of text that is not UTF-8, of text after a closing
// quote and of a quoted field left open.
CsvTable readCsv(const QByteArray& bytes, const QString& nameForMessages,
                 const CsvLimits& limits = {});

// UTF-8 with a byte-order mark, comma separated, every record ended by CR LF; a field is
// quoted when it holds a separator, a quote, a line break or surrounding blanks, and written
// as a spreadsheet-safe cell (toSpreadsheetCell).
QByteArray writeCsv(const QList<QStringList>& records);

// A spreadsheet takes a cell beginning with = + - @, a tab or a carriage return for a formula:
// such a field (also after apostrophes) is written with one more apostrophe in front, which
// the spreadsheet shows as text and fromSpreadsheetCell takes off again, so that
// fromSpreadsheetCell(toSpreadsheetCell(f)) == f for every field.
QString toSpreadsheetCell(const QString& field);
QString fromSpreadsheetCell(const QString& cell);
