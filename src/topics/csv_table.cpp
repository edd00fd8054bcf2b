#include "topics/csv_table.h"

#include "common/app_error.h"

#include <QStringDecoder>

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

[[noreturn]] void fail(const QString& name, int line, int column, const QString& what) {
    throw AppError::inXml(name, line, column, what);
}

// The caller has taken off the one byte-order mark; a second one is text (the decoder
// would drop it silently otherwise).
QString decodeUtf8(const QByteArray& bytes, const QString& name) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (!decoder.hasError()) return text;
    // Name the line of the first byte that is not UTF-8 (no UTF-8 sequence holds a line
    // feed, so the lines can be decoded one by one).
    int line = 1;
    for (const QByteArray& lineBytes : bytes.split('\n')) {
        QStringDecoder lineDecoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless |
                                       QStringDecoder::Flag::ConvertInitialBom);
        const QString decoded = lineDecoder.decode(lineBytes); // decodes only when kept
        if (lineDecoder.hasError()) break;
        ++line;
    }
    throw AppError::inFile(name, QStringLiteral("line %1: the text is not UTF-8 (save the file as "
                                                "\"CSV UTF-8\")")
                                     .arg(line));
}

// Counts the separators of the first record, outside quotes.
QChar detectSeparator(QStringView text) {
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

bool needsQuotes(const QString& field) {
    for (const QChar c : field)
        if (c == u',' || c == u';' || c == u'"' || c == u'\n' || c == u'\r') return true;
    return !field.isEmpty() && (field.front().isSpace() || field.back().isSpace());
}

} // namespace

CsvTable readCsv(const QByteArray& bytes, const QString& name) {
    const QByteArray body =
        bytes.startsWith(ByteOrderMark) ? bytes.mid(ByteOrderMark.size()) : bytes;
    const QString text = decodeUtf8(body, name);
    CsvTable table;
    table.separator = detectSeparator(text);

    const qsizetype size = text.size();
    qsizetype i = 0;
    int line = 1;
    qsizetype lineStart = 0;
    const auto column = [&](qsizetype at) { return int(at - lineStart + 1); };
    const auto atLineBreak = [&](qsizetype at) {
        return at < size &&
               (text[at] == u'\n' || (text[at] == u'\r' && at + 1 < size && text[at + 1] == u'\n'));
    };
    // Steps over the line break at i and counts it.
    const auto takeLineBreak = [&] {
        i += text[i] == u'\r' ? 2 : 1;
        ++line;
        lineStart = i;
    };

    while (i < size) {
        CsvRecord record;
        while (true) {
            record.fieldLines.append(line);
            QString field;
            if (text[i] == u'"') {
                const int openLine = line;
                const int openColumn = column(i);
                ++i;
                while (true) {
                    if (i >= size)
                        fail(name, openLine, openColumn,
                             QStringLiteral("the quoted field is never closed"));
                    if (text[i] == u'"') {
                        if (i + 1 < size && text[i + 1] == u'"') {
                            field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (atLineBreak(i)) {
                        field += text[i] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
                        takeLineBreak();
                        continue;
                    }
                    field += text[i++];
                }
                if (i < size && text[i] != table.separator && !atLineBreak(i))
                    fail(name, line, column(i), QStringLiteral("text follows the closing quote"));
            } else {
                const qsizetype start = i;
                while (i < size && text[i] != table.separator && !atLineBreak(i))
                    ++i;
                field = text.mid(start, i - start);
            }
            record.fields.append(field);
            if (i < size && text[i] == table.separator) {
                ++i;
                if (i >= size || atLineBreak(i)) {
                    // A separator at the end of the record: one more, empty field.
                    record.fieldLines.append(line);
                    record.fields.append(QString());
                    break;
                }
                continue;
            }
            break;
        }
        table.records.append(record);
        if (i < size) takeLineBreak();
    }
    return table;
}

QByteArray writeCsv(const QList<QStringList>& records) {
    QString text;
    for (const QStringList& record : records) {
        for (qsizetype f = 0; f < record.size(); ++f) {
            if (f > 0) text += u',';
            const QString& field = record[f];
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
