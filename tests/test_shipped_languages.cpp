// The language files and flags supplied in lang/: each must override every text this
// model shows, keep the blanks the texts are joined by, and leave 5100 and above alone.
#include "texts/text_table.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

const QChar Pilcrow(0x00B6);
// Marks an entry the file did not set.
const QString NotSet = QStringLiteral("\x01not set by the file");

QDir langDir() {
    return QDir(QDir::cleanPath(QStringLiteral(QS_TEST_DATA "/../../lang")));
}

// Texts that read the same in the translations as in English: protocol and product
// names, and words the trade uses untranslated.
const QStringList SameInTranslation = {
    QStringLiteral("OK"),
    QStringLiteral("?"),
    QStringLiteral("%1/s"), // a rate: "0,5/s"
    QStringLiteral(" / "),
    QStringLiteral("\"%1\": %2"), // a column and what is wrong with it
    QStringLiteral("MQTT"),
    QStringLiteral("MQTT Publish"),
    QStringLiteral("MQTT Subscribe"),
    QStringLiteral("Topic"),
    QStringLiteral("QoS"),
    QStringLiteral("Template"),
    QStringLiteral("Position"),
    QStringLiteral("Clean Session"),
    QStringLiteral("Password"),
    QStringLiteral("OnChange"),
    QStringLiteral("OnCMD"),
    QStringLiteral("OnTimer"),
    QStringLiteral("Swap"),
    QStringLiteral("Ethernet"),
    QStringLiteral("Wi-Fi"),
    QStringLiteral("Gateway"),
    QStringLiteral("Firmware"),
    QStringLiteral("Baudrate"),
    QStringLiteral("PROFIBUS"),
    QStringLiteral("PROFIBUS GSD"),
    QStringLiteral("TLS (Transport Layer Security)"),
    QStringLiteral("NTP (Network Time Protocol)"),
    QStringLiteral("GSM / GPRS / LTE"),
    QStringLiteral("PIN"),
    QStringLiteral("APN"),
    QStringLiteral("Version :"),
    QStringLiteral("Hex"),
    QStringLiteral("Retained"),
    QStringLiteral("Port"),
    QStringLiteral(" s"),
    QStringLiteral("Information"),
    QStringLiteral("Password 2"),
    QStringLiteral("No"),
    QStringLiteral("Name"),
    QStringLiteral("Topic: %1"),
    QStringLiteral("QoS %1, %2"),
};

bool hasText(const QString& english) {
    return !english.trimmed().isEmpty();
}
bool leadingBlank(const QString& text) {
    return text.startsWith(QLatin1Char(' '));
}
bool trailingBlank(const QString& text) {
    return text.endsWith(QLatin1Char(' '));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

} // namespace

class TestShippedLanguages : public QObject {
    Q_OBJECT

private slots:
    void theThreeLanguagesAreShipped() {
        for (const char* name : {"English", "Italiano", "Deutsch"}) {
            const QString file = QString::fromLatin1(name) + QStringLiteral(".lng");
            QVERIFY2(langDir().exists(file),
                     qPrintable(QDir::toNativeSeparators(langDir().filePath(file))));
        }
    }

    void fileLayout_data() { languageRows(); }
    // UTF-8 with a byte-order mark (without it the loader would read the system's
    // 8-bit code page), CR LF lines, one pilcrow-quoted line per index in index order.
    void fileLayout() {
        QFETCH(QString, path);
        const QByteArray bytes = readAll(path);
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));

        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY2(text.toUtf8() == bytes.mid(3), "not valid UTF-8");
        static const QRegularExpression strLine(QStringLiteral("^STR(\\d+) = \u00B6(.*)\u00B6$"));
        int previous = -1;
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("STR"))) continue;
            const QRegularExpressionMatch m = strLine.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const int index = m.captured(1).toInt();
            QVERIFY2(index > previous, qPrintable(QStringLiteral("out of order: ") + line));
            QVERIFY2(TextTable::mayOverride(index), qPrintable(line));
            QVERIFY2(!m.captured(2).contains(Pilcrow), qPrintable(line));
            QVERIFY2(!m.captured(2).contains(QLatin1String("/#/")), qPrintable(line));
            previous = index;
        }
        QVERIFY(previous >= 0);
    }

    void texts_data() { languageRows(); }
    void texts() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        const QStringList& english = TextTable::englishDefaults();

        // Every text this model shows is marked unset first, so that a text the file
        // leaves out shows even where the translation would equal English.
        TextTable table;
        table.loadDefaults();
        for (int i = 0; i < TextTable::Size; ++i)
            if (TextTable::mayOverride(i) && hasText(english.at(i))) table.setText(i, NotSet);
        loadLanguageFile(table, path);
        QCOMPARE(table.size(), TextTable::Size);

        const bool isEnglish = name == QLatin1String("English");
        int translated = 0;
        for (int i = 0; i < TextTable::Size; ++i) {
            const QString en = english.at(i);
            const QString got = table.text(i);
            const auto where = [&](const char* what) {
                return QStringLiteral("%1, text %2 \"%3\" (English \"%4\"): %5")
                    .arg(name)
                    .arg(i)
                    .arg(got, en, QString::fromLatin1(what))
                    .toUtf8();
            };
            if (!TextTable::mayOverride(i) || !hasText(en)) {
                QVERIFY2(got == en, where("must keep the default").constData());
                continue;
            }
            QVERIFY2(got != NotSet, where("missing from the file").constData());
            QVERIFY2(hasText(got), where("empty").constData());
            QVERIFY2(leadingBlank(got) == leadingBlank(en),
                     where("leading blank differs").constData());
            QVERIFY2(trailingBlank(got) == trailingBlank(en),
                     where("trailing blank differs").constData());
            if (isEnglish)
                QVERIFY2(got == en, where("differs from the built-in English").constData());
            else
                QVERIFY2(got != en || SameInTranslation.contains(en),
                         where("not translated").constData());
            ++translated;
        }
        QVERIFY(translated > 0);
    }

    void flag_data() { languageRows(); }
    void flag() {
        QFETCH(QString, name);
        const QString path = langDir().filePath(name + QStringLiteral(".bmp"));
        QVERIFY2(QFile::exists(path), qPrintable(QDir::toNativeSeparators(path)));
        const QImage image(path, "BMP");
        QVERIFY2(!image.isNull(), qPrintable(QDir::toNativeSeparators(path)));
        QCOMPARE(image.size(), QSize(48, 48));
    }

private:
    // One row per .lng file in lang/, so that a language added later is checked too.
    static void languageRows() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        const QStringList files =
            langDir().entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable(QDir::toNativeSeparators(langDir().path())));
        for (const QString& file : files) {
            const QString name = file.left(file.size() - 4);
            QTest::newRow(qPrintable(name)) << langDir().filePath(file) << name;
        }
    }
};

QTEST_GUILESS_MAIN(TestShippedLanguages)
#include "test_shipped_languages.moc"
