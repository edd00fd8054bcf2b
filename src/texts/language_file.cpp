#include "texts/language_file.h"

#include "common/app_error.h"
#include "common/atomic_file.h"
#include "common/int_read.h"
#include "texts/windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QChar Pilcrow(0x00B6);
const QString CommentMark = QStringLiteral("/#/");

bool startsWithBytes(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < qsizetype(mark.size())) return false;
    qsizetype i = 0;
    for (const unsigned char b : mark)
        if (static_cast<unsigned char>(bytes.at(i++)) != b) return false;
    return true;
}

// `valid` (when given) says whether every byte belonged to the encoding.
QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& body,
                   bool* valid = nullptr) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(body);
    if (valid) *valid = !decoder.hasError();
    return text;
}

QString fromSystemCodePage(const QByteArray& bytes) {
#ifdef Q_OS_WIN
    return QString::fromLocal8Bit(bytes); // the ANSI code page
#else
    return fromWindows1252(bytes);
#endif
}

// Blanks and control characters: everything up to U+0020.
QStringView trimmed(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// The index of "STR<index> = ...": the text from the fourth character up to the second
// character before the first "=" (the one just before it, normally a blank, is dropped).
int indexOf(QStringView line) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) return -1;
    const qsizetype length = equals - 4;
    if (length <= 0) return -1;
    return decimalOr(trimmed(line.mid(3, length)), -1);
}

// Calls take(line) for each line of the text (CR LF, LF or CR ends one), without copying.
template <typename Take> void forEachLine(QStringView text, Take take) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        take(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    take(text.mid(start));
}

} // namespace

QString decodeLanguageBytes(const QByteArray& bytes, bool* valid) {
    QString text;
    if (valid) *valid = true;
    if (startsWithBytes(bytes, {0xEF, 0xBB, 0xBF}))
        text = decodeWith(QStringConverter::Utf8, bytes.mid(3), valid);
    else if (startsWithBytes(bytes, {0xFF, 0xFE}))
        text = decodeWith(QStringConverter::Utf16LE, bytes.mid(2), valid);
    else if (startsWithBytes(bytes, {0xFE, 0xFF}))
        text = decodeWith(QStringConverter::Utf16BE, bytes.mid(2), valid);
    else
        text = fromSystemCodePage(bytes);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return text;
}

std::optional<LanguageLine> parseLanguageLine(QStringView rawLine) {
    const QStringView line = trimmed(rawLine);
    if (!line.startsWith(QLatin1String("STR"))) return std::nullopt;

    const int index = indexOf(line);
    if (!TextTable::mayOverride(index)) return std::nullopt;

    QStringView value = trimmed(line.mid(line.indexOf(QLatin1Char('=')) + 1));
    if (value.isEmpty()) return std::nullopt;

    const qsizetype comment = value.indexOf(CommentMark);
    if (comment >= 0) {
        value = trimmed(value.left(comment));
        // Nothing left before the comment: skipped like a line without a value, so the
        // entry keeps its text.
        if (value.isEmpty()) return std::nullopt;
    }

    // Pilcrows quote a text whose blanks matter: the opening one is dropped, the text
    // ends before the next one, and nothing is trimmed any more.
    if (value.startsWith(Pilcrow)) value = value.mid(1);
    const qsizetype closing = value.indexOf(Pilcrow);
    if (closing >= 0) value.truncate(closing);

    return LanguageLine{index, value.toString()};
}

void applyLanguageText(TextTable& table, const QString& text) {
    forEachLine(text, [&table](QStringView line) {
        if (const auto parsed = parseLanguageLine(line)) table.setText(parsed->index, parsed->text);
    });
}

void loadLanguageFile(TextTable& table, const QString& path) {
    QByteArray bytes;
    try {
        // Refuses a directory, an unreadable file and one larger than 16 MiB before reading.
        bytes = readWholeFile(path);
    } catch (const AppError&) {
        return; // a language file that cannot be read leaves the texts as they are
    }
    applyLanguageText(table, decodeLanguageBytes(bytes));
}

void loadLanguage(TextTable& table, const QString& languageDir, QString& language) {
    table.loadDefaults();
    const QDir dir(languageDir);
    const QString chosen = dir.filePath(language + QStringLiteral(".lng"));
    if (QFileInfo::exists(chosen)) {
        loadLanguageFile(table, chosen);
        return;
    }
    language = QStringLiteral("English");
    const QString english = dir.filePath(QStringLiteral("English.lng"));
    if (QFileInfo::exists(english)) loadLanguageFile(table, english);
}
