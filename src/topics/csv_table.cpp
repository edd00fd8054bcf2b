#include "topics/csv_table.h"
#include "common/text_index.h"

#include "common/app_error.h"

#include <QStringDecoder>

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

[[noreturn]] void fail(const QString& name, int line, int column, const QString& what) {
    throw AppError::inXml(name, line, column, what);
}

// One field's bytes as text. The caller has taken off the one byte-order mark; a second one
// is text (the decoder would drop it silently otherwise). No UTF-8 sequence holds a line
// feed, so on an error the field's lines are decoded one by one to name the line.
QString decodeField(QByteArrayView bytes, int firstLine, const QString& name) {
    if (bytes.isEmpty()) return QString(); // most fields of most files: no decoder needed
    const auto decoder = [] {
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                        QStringDecoder::Flag::ConvertInitialBom);
    };
    QStringDecoder whole = decoder();
    QString text = whole.decode(bytes);
    if (!whole.hasError()) return text;
    int line = firstLine;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QStringDecoder part = decoder();
        const QString decoded = part.decode(bytes.sliced(start, end - start));
        if (part.hasError()) break;
        ++line;
        start = end + 1;
    }
    throw AppError::inFile(name, TextCsvNotUtf8, {QString::number(line)});
}

// Counts the separators of the first record, outside quotes.
char detectSeparator(QByteArrayView text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

bool needsQuotes(const QString& field) {
    for (const QChar c : field)
        if (c == u',' || c == u';' || c == u'"' || c == u'\n' || c == u'\r') return true;
    return !field.isEmpty() && (field.front().isSpace() || field.back().isSpace());
}

bool isFormulaStart(QChar c) {
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// The apostrophes a field begins with, when a formula character follows them.
qsizetype apostrophesBeforeFormula(const QString& field) {
    qsizetype n = 0;
    while (n < field.size() && field[n] == u'\'')
        ++n;
    return n < field.size() && isFormulaStart(field[n]) ? n : -1;
}

} // namespace

QString toSpreadsheetCell(const QString& field) {
    return apostrophesBeforeFormula(field) >= 0 ? u'\'' + field : field;
}

QString fromSpreadsheetCell(const QString& cell) {
    return apostrophesBeforeFormula(cell) > 0 ? cell.mid(1) : cell;
}

CsvTable readCsv(const QByteArray& bytes, const QString& name, const CsvLimits& limits) {
    // Parsed as bytes: the separators, quotes and line breaks are ASCII, which no other UTF-8
    // sequence holds, and only the fields kept become text.
    QByteArrayView text(bytes);
    if (text.startsWith(ByteOrderMark)) text = text.sliced(ByteOrderMark.size());
    CsvTable table;
    const char separator = detectSeparator(text);
    table.separator = QLatin1Char(separator);
    // A field cannot hold more characters than bytes, nor fewer than a third of them.
    const qsizetype maxFieldBytes = limits.maxFieldChars * 3;

    const qsizetype size = text.size();
    const char* d = text.data();
    qsizetype i = 0;
    int line = 1;
    qsizetype lineStart = 0;
    // Columns count characters: the bytes that do not continue a UTF-8 sequence.
    const auto columnFrom = [&](qsizetype from, qsizetype at) {
        int n = 1;
        for (qsizetype k = from; k < at; ++k)
            n += (uchar(d[k]) & 0xC0) != 0x80;
        return n;
    };
    const auto column = [&](qsizetype at) { return columnFrom(lineStart, at); };
    const auto atLineBreak = [&](qsizetype at) {
        return at < size &&
               (d[at] == '\n' || (d[at] == '\r' && at + 1 < size && d[at + 1] == '\n'));
    };
    // Steps over the line break at i and counts it.
    const auto takeLineBreak = [&] {
        i += d[i] == '\r' ? 2 : 1;
        ++line;
        lineStart = i;
    };
    const auto stopAt = [&](CsvTable::Stop why, int atLine, int atColumn) {
        table.stop = why;
        table.stopLine = atLine;
        table.stopColumn = atColumn;
        return table;
    };

    while (i < size) {
        if (atLineBreak(i)) { // an empty line: no record
            takeLineBreak();
            continue;
        }
        // Nothing is allocated for the empty fields a record begins with (they cannot span
        // lines) until a field with text follows: a file of empty lines or bare separators
        // costs no memory.
        CsvRecord record;
        const int recordLine = line;
        qsizetype leadingEmpty = 0;
        const auto addField = [&](QString field, int fieldLine) {
            if (record.fields.isEmpty() && field.isEmpty()) {
                ++leadingEmpty;
                return;
            }
            for (; leadingEmpty > 0; --leadingEmpty) {
                record.fields.append(QString());
                record.fieldLines.append(recordLine);
            }
            record.fieldLines.append(fieldLine);
            record.fields.append(std::move(field));
        };
        while (true) {
            if (leadingEmpty + record.fields.size() >= limits.maxFields)
                return stopAt(CsvTable::Stop::TooManyFields, line, column(i));
            const int fieldLine = line;
            const qsizetype fieldStart = i;
            const qsizetype fieldLineStart = lineStart;
            QString field;
            if (d[i] == '"') {
                const int openLine = line;
                ++i;
                QByteArray raw;
                while (true) {
                    if (i >= size)
                        fail(name, openLine, columnFrom(fieldLineStart, fieldStart),
                             QStringLiteral("the quoted field is never closed"));
                    if (raw.size() > maxFieldBytes)
                        return stopAt(CsvTable::Stop::FieldTooLong, openLine,
                                      columnFrom(fieldLineStart, fieldStart));
                    if (d[i] == '"') {
                        if (i + 1 < size && d[i + 1] == '"') {
                            raw += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (atLineBreak(i)) {
                        raw += d[i] == '\r' ? QByteArrayView("\r\n") : QByteArrayView("\n");
                        takeLineBreak();
                        continue;
                    }
                    raw += d[i++];
                }
                if (i < size && d[i] != separator && !atLineBreak(i))
                    fail(name, line, column(i), QStringLiteral("text follows the closing quote"));
                field = decodeField(raw, openLine, name);
            } else {
                const qsizetype start = i;
                while (i < size && d[i] != separator && !atLineBreak(i)) {
                    if (i - start > maxFieldBytes)
                        return stopAt(CsvTable::Stop::FieldTooLong, fieldLine,
                                      columnFrom(fieldLineStart, fieldStart));
                    ++i;
                }
                field = decodeField(text.sliced(start, i - start), fieldLine, name);
            }
            if (field.size() > limits.maxFieldChars)
                return stopAt(CsvTable::Stop::FieldTooLong, fieldLine,
                              columnFrom(fieldLineStart, fieldStart));
            addField(fromSpreadsheetCell(field), fieldLine);
            if (i < size && d[i] == separator) {
                ++i;
                if (i >= size || atLineBreak(i)) {
                    // A separator at the end of the record: one more, empty field.
                    addField(QString(), line);
                    break;
                }
                continue;
            }
            break;
        }
        if (!record.fields.isEmpty()) {
            if (table.records.size() >= limits.maxRecords)
                return stopAt(CsvTable::Stop::TooManyRecords, recordLine, 1);
            table.records.append(std::move(record));
        }
        if (i < size) takeLineBreak();
    }
    return table;
}

QByteArray writeCsv(const QList<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (f > 0) text += u',';
            const QString field = toSpreadsheetCell(record[f]);
            if (!needsQuotes(field)) {
                text += field;
                continue;
            }
            QString quoted = field;
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            text += u'"' + quoted + u'"';
        }
        text += QStringLiteral("\r\n");
    }
    return ByteOrderMark + text.toUtf8();
}
