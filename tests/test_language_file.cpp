/*
 * Writes language files into a temporary directory, loads them with loadLanguageFile or
 * loadLanguage, and compares the resulting TextTable entry by entry with the English defaults.
 * Each test starts from a default table, writes its bytes through writeLng, loads them, then
 * checks that only the expected entry changed. The rows pin down the STR<index> = value grammar,
 * byte-order marks and unmarked Windows-1252 text, line endings, NUL bytes, files that cannot or
 * may not be read, and the fallback to English when a language has no file.
 */
#include "support/test_support.h"
#include "texts/language_file.h"
#include "texts/text_table.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Prefixed to the grammar rows so their text, pilcrows included, is read as UTF-8 and not as
// unmarked Windows-1252.
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// A table filled by loadDefaults; starting every test from it lets compareWithDefaults detect any
// entry a load changed.
TextTable defaultTable() {
    TextTable table;
    table.loadDefaults();
    return table;
}

// Every entry equals the English default except `index`, which holds `text`.
// An index of -1 means nothing may have changed.
void compareWithDefaults(const TextTable& table, int index, const QString& text) {
    const QStringList& defaults = TextTable::englishDefaults();
    QCOMPARE(table.size(), TextTable::Size);
    for (int i = 0; i < TextTable::Size; ++i) {
        // An index of -1 never equals i, so then every entry is checked against its default.
        const QString expected = i == index ? text : defaults.at(i);
        // The failure message names the entry and shows both texts, so a wrong row is found
        // without a debugger.
        if (table.text(i) != expected)
            QFAIL(qPrintable(QStringLiteral("entry %1 is \"%2\", expected \"%3\"")
                                 .arg(i)
                                 .arg(table.text(i), expected)));
    }
}

// Encodes text as UTF-16 behind its byte-order mark, one QChar code unit at a time; for example
// 'A' (0x0041) becomes 41 00 little-endian and 00 41 big-endian.
QByteArray utf16(const QString& text, bool littleEndian) {
    QByteArray bytes;
    bytes.append(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        if (littleEndian) {
            bytes.append(lo);
            bytes.append(hi);
        } else {
            bytes.append(hi);
            bytes.append(lo);
        }
    }
    return bytes;
}

} // namespace

class TestLanguageFile : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;

    // Writes bytes under name inside tmp_, which lives as long as the test object, and returns the
    // full path for the loader.
    QString writeLng(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(tmp_.path()).filePath(name);
        writeTestFile(path, bytes);
        return path;
    }

private slots:
    void grammar_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        // The pilcrow U+00B6, which the rows below use to bound a value so that blanks inside it
        // survive.
        const QString p(QChar(0x00B6));
        // The rows expect a line to count only when, after leading blanks and tabs, it starts with
        // upper-case STR, a valid index, '=' and a non-empty value; anything else is skipped and
        // index -1 means no entry changes.
        QTest::newRow("plain") << "STR12 = Hello" << 12 << "Hello";
        // Without a blank before '=', the expected index is 1, not 12: the last digit is lost, so
        // such a line overrides a different entry.
        QTest::newRow("no blank before = drops the last digit") << "STR12=Hello" << 1 << "Hello";
        QTest::newRow("two blanks around =") << "STR12  =  Hello" << 12 << "Hello";
        QTest::newRow("blank after STR") << "STR 12 = Hello" << 12 << "Hello";
        QTest::newRow("lower case skipped") << "str12 = Hello" << -1 << "";
        QTest::newRow("not at the first character") << "XSTR12 = Hello" << -1 << "";
        QTest::newRow("blanks and tabs around the line")
            << " \t STR12 = Hello \t " << 12 << "Hello";
        QTest::newRow("index 0") << "STR0 = Zero" << 0 << "Zero";
        QTest::newRow("last overridable index") << "STR5099 = x" << 5099 << "x";
        // Together with the 5102 and 5299 rows, this expects indices 5100 to 5299 to keep their
        // English text while 5099 and 5300 can be overridden.
        QTest::newRow("5100 stays English") << "STR5100 = x" << -1 << "";
        QTest::newRow("5102 stays English") << "STR5102 = x" << -1 << "";
        QTest::newRow("5299 stays English") << "STR5299 = x" << -1 << "";
        QTest::newRow("the program's own texts from 5300") << "STR7200 = x" << 7200 << "x";
        // The table ends somewhere past 7200 and no later than 8000, so this index is ignored.
        QTest::newRow("beyond the table") << "STR8000 = x" << -1 << "";
        QTest::newRow("the program's own texts") << "STR5300 = x" << 5300 << "x";
        QTest::newRow("negative index") << "STR-1 = x" << -1 << "";
        QTest::newRow("index not a number") << "STRx = y" << -1 << "";
        QTest::newRow("no index") << "STR = y" << -1 << "";
        QTest::newRow("no equals sign") << "STR12 Hello" << -1 << "";
        // A line with nothing after '=' is skipped, whereas a lone pilcrow (two rows down)
        // deliberately empties the entry.
        QTest::newRow("no value") << "STR12 = " << -1 << "";
        QTest::newRow("no value, no blank") << "STR12 =" << -1 << "";
        QTest::newRow("lone pilcrow empties the entry") << "STR12 = " + p << 12 << "";
        QTest::newRow("two pilcrows empty the entry") << "STR12 = " + p + p << 12 << "";
        // Only the first '=' separates index from value; later ones are ordinary text.
        QTest::newRow("further = belong to the value") << "STR12 = a = b" << 12 << "a = b";
        QTest::newRow("comment cut") << "STR12 = Hello /#/ note" << 12 << "Hello";
        // The comment cut wins over the pilcrows: the opening pilcrow does not protect the blank
        // before /#/, and the value is just Hi.
        QTest::newRow("comment cut inside pilcrows")
            << "STR12 = " + p + "Hi /#/ x" + p << 12 << "Hi";
        // A second pilcrow closes the value and the rest is dropped; a closing pilcrow with no
        // opening one (next row) simply ends the text.
        QTest::newRow("text ends at a pilcrow") << "STR12 = abc" + p + "def" << 12 << "abc";
        QTest::newRow("closing pilcrow only") << "STR12 = Hello" + p << 12 << "Hello";
        // Between pilcrows, leading and trailing blanks are kept, which plain values lose.
        QTest::newRow("pilcrows keep blanks")
            << "STR12 = " + p + "  padded " + p << 12 << "  padded ";
        QTest::newRow("text 317") << "STR317 = " + p + " to " + p << 317 << " to ";
        // A value that only the comment cut empties is skipped like a line without a
        // value: the entry keeps its text.
        QTest::newRow("value emptied by the comment cut is skipped")
            << "STR12 = /#/ note" << -1 << "";
    }
    void grammar() {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QString, text);
        TextTable table = defaultTable();
        // The CRLF ending shows that the carriage return does not become part of the value.
        loadLanguageFile(table,
                         writeLng(QStringLiteral("grammar.lng"), Utf8Bom + line.toUtf8() + "\r\n"));
        compareWithDefaults(table, index, text);
    }

    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Cyrillic, Japanese and Greek text checks that multi-byte UTF-8 is decoded when the file
        // starts with the UTF-8 mark.
        const QString nonLatin = QString::fromUtf8("Привет, 日本語 Ελληνικά");
        QTest::newRow("UTF-8 mark")
            << Utf8Bom + QByteArray("STR12 = ") + nonLatin.toUtf8() << nonLatin;
        // The pilcrows keep the blank after the omega, so both UTF-16 rows expect a trailing blank
        // in the text.
        const QString line = QString::fromUtf8("STR12 = \u00B6Grüße Ω \u00B6");
        QTest::newRow("UTF-16 LE mark") << utf16(line, true) << QString::fromUtf8("Grüße Ω ");
        QTest::newRow("UTF-16 BE mark") << utf16(line, false) << QString::fromUtf8("Grüße Ω ");
#ifndef Q_OS_WIN
        // Without a mark the bytes are Windows-1252.
        QTest::newRow("no mark, Windows-1252")
            << QByteArray("STR12 = \xB6\x80\xE4\x8A\x9F x\xB6") << QString::fromUtf8("€äŠŸ x");
        // Bytes that Windows-1252 leaves undefined map to the code point with the same number, for
        // example 0x81 to U+0081, rather than to a replacement character.
        QTest::newRow("no mark, undefined bytes keep their value")
            << QByteArray("STR12 = a\x81\x8D\x8F\x90\x9Dz")
            << QStringLiteral("a\u0081\u008D\u008F\u0090\u009Dz");
        // Without a mark, valid UTF-8 is not detected: its two bytes come out as two separate
        // characters.
        QTest::newRow("no mark, UTF-8 bytes read as Windows-1252")
            << QByteArray("STR12 = \xC3\xA4") << QString::fromUtf8("Ã¤");
#endif
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        TextTable table = defaultTable();
        loadLanguageFile(table, writeLng(QStringLiteral("encoding.lng"), bytes));
        // Every encoding row writes only entry 12, so all other entries must stay at their
        // defaults.
        compareWithDefaults(table, 12, text);
    }

    void lineEndingsAndOrder() {
        TextTable table = defaultTable();
        // Lines end in CR, CRLF or LF, an empty line is skipped, the last line needs no ending,
        // and STR13 appears twice so the later value must win.
        loadLanguageFile(table, writeLng(QStringLiteral("lines.lng"),
                                         "STR12 = a\rSTR13 = b\r\nSTR14 = c\nSTR15 = d\n\n"
                                         "STR13 = later wins\r\nSTR16 = e"));
        QCOMPARE(table.text(12), QStringLiteral("a"));
        QCOMPARE(table.text(13), QStringLiteral("later wins"));
        QCOMPARE(table.text(14), QStringLiteral("c"));
        QCOMPARE(table.text(15), QStringLiteral("d"));
        QCOMPARE(table.text(16), QStringLiteral("e"));
        // Entry 17 appears in no line, so it keeps its default.
        QCOMPARE(table.text(17), TextTable::englishDefaults().at(17));
    }

    void nulEndsTheText() {
        TextTable table = defaultTable();
        // The length 33 is passed explicitly because the embedded NUL would otherwise end the
        // array early: 10 bytes for the first line, 10 for STR13 = BC, the NUL, 3 for DE and its
        // LF, and 9 for the last line.
        loadLanguageFile(table, writeLng(QStringLiteral("nul.lng"),
                                         QByteArray("STR12 = A\nSTR13 = BC\0DE\nSTR14 = F", 33)));
        QCOMPARE(table.text(12), QStringLiteral("A"));
        QCOMPARE(table.text(13), QStringLiteral("BC"));
        // Everything after the NUL is ignored, including the whole STR14 line, not just the rest
        // of its own line.
        QCOMPARE(table.text(14), TextTable::englishDefaults().at(14));

        // The same rule in UTF-16: the NUL code unit ends the text, so STR14 is never read.
        TextTable wide = defaultTable();
        loadLanguageFile(wide, writeLng(QStringLiteral("nul16.lng"),
                                        utf16(QStringLiteral("STR12 = A\nSTR13 = B") + QChar(0) +
                                                  QStringLiteral("\nSTR14 = C"),
                                              true)));
        QCOMPARE(wide.text(12), QStringLiteral("A"));
        QCOMPARE(wide.text(13), QStringLiteral("B"));
        QCOMPARE(wide.text(14), TextTable::englishDefaults().at(14));
    }

    // A file that cannot be read leaves the table as it was, without throwing.
    void unreadableFileLeavesTheTable() {
        TextTable table = defaultTable();
        table.setText(12, QStringLiteral("kept"));

        // A missing file must leave the entry set just before unchanged.
        loadLanguageFile(table, QDir(tmp_.path()).filePath(QStringLiteral("missing.lng")));
        QCOMPARE(table.text(12), QStringLiteral("kept"));

        // A directory named like a language file must be refused like a missing one.
        const QString dir = QDir(tmp_.path()).filePath(QStringLiteral("Directory.lng"));
        QVERIFY(QDir().mkpath(dir));
        loadLanguageFile(table, dir);
        QCOMPARE(table.text(12), QStringLiteral("kept"));

        // Larger than 16 MiB: refused before it is read, even though it starts validly.
        QByteArray huge("STR12 = too large\n");
        // The 18-byte first line plus 16 MiB of blanks puts the file just over the limit.
        huge.append(QByteArray(16 * 1024 * 1024, ' '));
        loadLanguageFile(table, writeLng(QStringLiteral("huge.lng"), huge));
        QCOMPARE(table.text(12), QStringLiteral("kept"));
    }

    // The rows expect the requested name to be kept when its file exists, even as a directory;
    // when the file is missing, or the name is empty or English, the name becomes English and
    // English.lng is applied if present.
    void loadLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withEnglishFile");
        QTest::addColumn<QString>("resultLanguage");
        QTest::addColumn<QString>("text12");
        QTest::newRow("own file") << "Deutsch" << true << "Deutsch"
                                  << "Information (de)";
        QTest::newRow("missing file, English.lng applied") << "Francais" << true << "English"
                                                           << "Information (en file)";
        QTest::newRow("missing file, no English.lng") << "Francais" << false << "English"
                                                      << "Information";
        QTest::newRow("empty language") << "" << true << "English"
                                        << "Information (en file)";
        QTest::newRow("English itself") << "English" << true << "English"
                                        << "Information (en file)";
        // A path that exists but is no readable file: the defaults, the name kept.
        QTest::newRow("language file is a directory") << "Folder" << true << "Folder"
                                                      << "Information";
    }
    // Each row gets a fresh directory holding Deutsch.lng, English.lng only when asked for, and a
    // directory called Folder.lng.
    void loadLanguage() {
        QFETCH(QString, language);
        QFETCH(bool, withEnglishFile);
        QFETCH(QString, resultLanguage);
        QFETCH(QString, text12);
        QTemporaryDir dir;
        const QDir languageDir(dir.path());
        writeTestFile(languageDir.filePath(QStringLiteral("Deutsch.lng")),
                      "STR12 = Information (de)\n");
        if (withEnglishFile)
            writeTestFile(languageDir.filePath(QStringLiteral("English.lng")),
                          "STR12 = Information (en file)\n");
        QVERIFY(QDir().mkpath(languageDir.filePath(QStringLiteral("Folder.lng"))));

        // The table is not filled beforehand: comparing with the defaults expects loadLanguage to
        // load them itself.
        TextTable table;
        QString current = language;
        ::loadLanguage(table, dir.path(), current);
        // current is updated by loadLanguage, here to English whenever the requested file was not
        // usable.
        QCOMPARE(current, resultLanguage);
        compareWithDefaults(table, 12, text12);
    }

    // Each load starts from the English defaults: overrides of the language before vanish.
    void loadLanguageStartsFromDefaults() {
        QTemporaryDir dir;
        const QDir languageDir(dir.path());
        writeTestFile(languageDir.filePath(QStringLiteral("Deutsch.lng")),
                      "STR12 = Information (de)\n");
        writeTestFile(languageDir.filePath(QStringLiteral("Italiano.lng")), "STR13 = Opzioni\n");

        TextTable table;
        QString language = QStringLiteral("Deutsch");
        ::loadLanguage(table, dir.path(), language);
        QCOMPARE(table.text(12), QStringLiteral("Information (de)"));

        // Italiano.lng only sets entry 13, so the comparison below also proves entry 12 lost its
        // German text.
        language = QStringLiteral("Italiano");
        ::loadLanguage(table, dir.path(), language);
        compareWithDefaults(table, 13, QStringLiteral("Opzioni"));
        QCOMPARE(language, QStringLiteral("Italiano"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_language_file.moc"
