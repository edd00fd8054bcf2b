// The hand-over report, read back from the PDF with pdftotext (poppler-utils): its text, and
// with -bbox where each word stands on the page.
#include "images/image_compiler.h"
#include "params/param_layout.h"
#include "params/param_rows.h"
#include "report/handover_report.h"
#include "report/report_document.h"
#include "report/report_layout.h"
#include "report/report_pdf.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "texts/text_table.h"
#include "workspace/handover_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Runs pdftotext and returns what it writes to standard output, read as UTF-8. If it does not
// start, does not finish within 60 seconds, or exits with a non-zero status, the result is an
// empty string. The `contains` checks then fail instead of the test hanging.
QString pdftotext(const QStringList& args) {
    QProcess p;
    p.start("pdftotext", args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The whole document as text. `-layout` keeps each table row on one line with blanks between the
// columns, and the row regexes below depend on that. `-` sends the text to standard output.
QString pdfText(const QString& pdf) {
    return pdftotext({"-layout", pdf, "-"});
}

// The text of a single page. `-f` and `-l` are both set to the same 1-based page number.
QString pageText(const QString& pdf, int page) {
    return pdftotext(
        {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// A word as `pdftotext -bbox` reports it. `xMin`/`yMin` give the top left corner of the box and
// `xMax`/`yMax` the bottom right.
struct Word {
    QRectF box; // in points, from the page's top left
    QString text;
};
// One page: its width and height in points as reported, and its words in document order.
struct Page {
    QSizeF size;
    QList<Word> words;
};

// Every word with its box, page by page.
QList<Page> pdfWords(const QString& pdf) {
    QList<Page> pages;
    // The `-bbox` output is read as XML. Each `page` element starts a new entry, and each `word`
    // element is added to the latest page. A word met before any page is dropped. A missing
    // attribute reads as 0. If pdftotext failed, the input is empty: the reader stops at once with
    // an error and the list stays empty.
    QXmlStreamReader xml(pdftotext({"-bbox", pdf, "-"}));
    while (!xml.atEnd()) {
        // `readNextStartElement` returns false at end elements and at the document end, so the
        // loop just moves on until `atEnd`. `atEnd` is also true after a parse error.
        if (!xml.readNextStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            pages.append({QSizeF(a.value("width").toDouble(), a.value("height").toDouble()), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                             QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            // `readElementText` consumes the word element up to its end tag, so the next read
            // starts after it.
            pages.last().words.append({box, xml.readElementText()});
        }
    }
    return pages;
}

// Every character one unit wide: lines of a known length.
class MonospaceUnits : public ReportFonts {
public:
    // Every advance, ascent and line height is 1, whatever the face. A width of 5 in `wrapping`
    // therefore means exactly five characters per line.
    double advance(int, char32_t) const override { return 1; }
    double ascent(int) const override { return 1; }
    double lineHeight(int) const override { return 1; }
};

double mmToPt(double mm) {
    return mm / 25.4 * 72;
}

// The shared general parameters: device selection 0, a broker name the report must show, a
// password it must never print, and byte counts of 100 in and 20 out.
const QByteArray ParGen =
    "<Par_Gen><Select_Device>0</Select_Device>"
    "<MQTT_Server_URL>broker.report.test</MQTT_Server_URL>"
    "<MQTT_Password>hunter2-secret</MQTT_Password>"
    "<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT>"
    "</Par_Gen>";
// One publish rule at position 0 with dimension 2, so bytes 0-1, with mnemonic `m`. One subscribe
// rule at position 2, so bytes 2-3, with an empty mnemonic. The byte map checks expect these
// ranges.
const QByteArray Topics =
    "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"plant/report/topic\" Retained=\"N\" QoS=\"1\" "
    "Mnemonic=\"m\" DataType=\"Int\" Dimension=\"2\" Position=\"0\" Template=\"$VALUE$\"/>"
    "</MQTT_Publish><MQTT_Subscribe><row Topic=\"cmd/report\" Retained=\"N\" QoS=\"0\" "
    "Mnemonic=\"\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"/></MQTT_Subscribe>"
    "</MQTT_Set_Topic>";

// Builds one publish row with fixed flags: retained, QoS 2, on change and on a 250 ms timer, byte
// swap. Only the template is HTML-escaped, so a JSON template with quotes survives inside its
// attribute. Topic and mnemonic go in unescaped. The arguments fill `%1` topic, `%2` mnemonic,
// `%3` dimension, `%4` position and `%5` template.
QByteArray publishRow(const QString& topic, const QString& position, const QString& dimension,
                      const QString& mnemonic, const QString& templ = QStringLiteral("$VALUE$")) {
    return QStringLiteral("<row Topic=\"%1\" Retained=\"Y\" QoS=\"2\" Mnemonic=\"%2\" "
                          "DataType=\"Int\" Dimension=\"%3\" Position=\"%4\" Template=\"%5\" "
                          "OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"250\" Swap=\"Y\" "
                          "Swap_Word=\"N\"/>")
        .arg(topic, mnemonic, dimension, position, templ.toHtmlEscaped())
        .toUtf8();
}

// Builds a subscribe row: not retained, QoS 0, the `$VALUE$` template, word swap but not byte
// swap. Its text is not escaped.
QByteArray subscribeRow(const QString& topic, const QString& position, const QString& dimension,
                        const QString& mnemonic) {
    return QStringLiteral("<row Topic=\"%1\" Retained=\"N\" QoS=\"0\" Mnemonic=\"%2\" "
                          "DataType=\"Int\" Dimension=\"%3\" Position=\"%4\" Template=\"$VALUE$\" "
                          "Swap=\"N\" Swap_Word=\"Y\"/>")
        .arg(topic, mnemonic, dimension, position)
        .toUtf8();
}

// Wraps the concatenated publish and subscribe rows in one topic file. Passing `{}` leaves that
// section empty.
QByteArray topicFile(const QByteArray& publish, const QByteArray& subscribe) {
    return "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe>" +
           subscribe + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

// A language file from the lang directory two levels above the test data. `cleanPath` folds the
// `..` parts so the path reads cleanly in messages.
QString langFile(const QString& name) {
    return QDir::cleanPath(QStringLiteral(QS_TEST_DATA "/../../lang/") + name + ".lng");
}

} // namespace

// Tests run in declaration order. `initTestCase` builds the shared configuration `dir_`.
// `imagesThatAreNotCurrentGetNoChecksum` relies on the first test having compiled images there.
// Every configuration and PDF lives under `tmp_` and is removed with it.
class TestHandoverReport : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    // The shared configuration. Its folder name has a blank in it, and the first test looks for
    // that name in the report.
    QString dir_;
    // Default captions, loaded once. Only `language` uses a table of its own.
    TextTable texts_;

    // A configuration of its own for one test.
    QString configuration(const QString& name, const QByteArray& parGen, const QByteArray& topics) {
        // Each test gets its own folder under `tmp_`, so its compiled images, update records and
        // remembered fields do not reach `dir_` or other tests. That is why data-driven tests put
        // the row's tag or values in the name.
        const QString dir = tmp_.filePath(name);
        writeTestFile(dir + "/ParGen.xml", parGen);
        writeTestFile(dir + "/MQTT_Set_Topic.xml", topics);
        return dir;
    }

    // Writes the report for a configuration with a fixed date and time. That way the first test
    // can look for the exact timestamp in the text.
    QString report(const QString& dir, const QString& name) {
        const QString pdf = tmp_.filePath(name);
        writeHandoverReport(dir, pdf, texts_, QDateTime({2026, 12, 12}, {9, 30}));
        return pdf;
    }

private slots:
    // Without pdftotext nothing can be read back, so the whole test case is skipped. Otherwise
    // this builds the shared configuration with a certificates folder and an empty `bin` folder
    // for images compiled later.
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        texts_.loadDefaults();
        dir_ = tmp_.filePath("Plant Report");
        writeTestFile(dir_ + "/ParGen.xml", ParGen);
        writeTestFile(dir_ + "/MQTT_Set_Topic.xml", Topics);
        // A key file that holds plain text, so the report has to say it is not a readable
        // certificate.
        writeTestFile(dir_ + "/Certificates/client.key", "not a certificate");
        QDir().mkpath(dir_ + "/bin");
        // The self-signed CA is made only if openssl exists. Without it there is no `ca.crt`, and
        // the first test skips its CA check.
        if (!QStandardPaths::findExecutable("openssl").isEmpty())
            QProcess::execute("openssl",
                              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                               tmp_.filePath("ca.key"), "-out", dir_ + "/Certificates/ca.crt",
                               "-subj", "/CN=Report Test CA", "-days", "30"});
    }

    void reportHoldsWhatTheInstallerLeaves() {
        ImageCompiler compiler;
        // The images are compiled before the report, so the report finds them current and lists
        // `bank1.bin` with its SHA-256 checksum in hex.
        compiler.compileImages(dir_);
        compiler.writeImageFiles();
        const QString bank1Sha = QCryptographicHash::hash(readTestFile(dir_ + "/bin/bank1.bin"),
                                                          QCryptographicHash::Sha256)
                                     .toHex();
        const QString pdf = report(dir_, "report.pdf");
        // A PDF file begins with this header. An empty or failed write would not.
        QVERIFY(readTestFile(pdf).startsWith("%PDF-"));

        const QString text = pdfText(pdf);
        // Each expected text is reported by itself on failure.
        for (const QString& expected :
             {QString("Hand-over report"), QString("Plant Report"), QString("2026-12-12 09:30"),
              QString("QS40283 1.001"), QString("broker.report.test"),
              QString("plant/report/topic"), QString("cmd/report"), bank1Sha, QString("client.key"),
              QString("not a readable certificate"), QString("Byte Map"), QString("Sign-off"),
              QString("Installer"), QString("Customer"), QString("Signature"),
              QString("Current: compiled from this configuration")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The byte map names each rule's bytes and mnemonic on one line.
        QVERIFY2(text.contains(QRegularExpression(R"(\n\s*0-1\s+Publish rule 1\s+m\s+Int)")),
                 qPrintable(text));
        // The subscribe rule has an empty mnemonic, so its data type follows the rule name
        // directly.
        QVERIFY(text.contains(QRegularExpression(R"(\n\s*2-3\s+Subscribe rule 1\s+Int)")));
        // The password in the parameters must never reach the report.
        QVERIFY(!text.contains("hunter2"));
        // Checked only when openssl made the CA, whose subject name the report shows.
        if (QFile::exists(dir_ + "/Certificates/ca.crt")) QVERIFY(text.contains("Report Test CA"));
        // The rule attributes stand in labelled columns, not as raw attribute text.
        QVERIFY(!text.contains("DataType="));
        QVERIFY(!text.contains("Retained="));
    }

    void imagesThatAreNotCurrentGetNoChecksum() {
        // Replaces the `bank1.bin` compiled by the previous test with other bytes, so the images
        // no longer match the configuration. `simplified` joins words that a narrow column put on
        // separate lines.
        writeTestFile(dir_ + "/bin/bank1.bin", QByteArray(2048, '\0'));
        const QString text = pdfText(report(dir_, "stale.pdf")).simplified();
        QVERIFY2(text.contains("The images are missing or do not match"), qPrintable(text));
        QVERIFY(text.contains("Missing or out of date")); // said on the cover too
        // A stale image gets no file name and no checksum.
        QVERIFY(!text.contains("bank1.bin"));
    }

    // Only the panels the connection type uses are printed, and of those only the rows
    // the editor shows and lets the user edit.
    void panelsInUse_data() {
        // Each row pairs a `Select_Device` value with whether the Wi-Fi and mobile panels should
        // appear.
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<bool>("mobile");
        QTest::newRow("only cable") << "0" << false << false;
        QTest::newRow("cable and Wi-Fi") << "1" << true << false;
        QTest::newRow("cable and mobile") << "2" << false << true;
    }
    void panelsInUse() {
        QFETCH(QString, connection);
        QFETCH(bool, wifi);
        QFETCH(bool, mobile);
        // TLS is switched off so that only the TLS switch row should remain.
        const QString dir =
            configuration("Panels " + connection,
                          "<Par_Gen><Select_Device>" + connection.toLatin1() +
                              "</Select_Device><TLS_Enable>0</TLS_Enable></Par_Gen>",
                          Topics);
        const QString text = pdfText(report(dir, "panels" + connection + ".pdf"));
        // Panel headers come from the text table and are trimmed, because the stored caption may
        // carry blanks the PDF text does not.
        const QString wifiHeader = texts_.text(panelHeaderText(ParamPanel::WiFi)).trimmed();
        const QString mobileHeader = texts_.text(panelHeaderText(ParamPanel::Mobile)).trimmed();
        QCOMPARE(text.contains(wifiHeader), wifi);
        QCOMPARE(text.contains(mobileHeader), mobile);
        QCOMPARE(text.contains("SSID"), wifi);
        QCOMPARE(text.contains("APN"), mobile);
        // Panels every type uses are there; TLS off leaves only its switch.
        QVERIFY(text.contains(texts_.text(panelHeaderText(ParamPanel::Mqtt)).trimmed()));
        QVERIFY(text.contains("Enable TLS"));
        QVERIFY(!text.contains("Server Certificate"));
    }

    // One wording for the two byte counts everywhere, naming the PROFIBUS master's side:
    // the cover, the parameters, the byte map and the GSD modules agree.
    void byteDirection_data() {
        // Each row gives an in count and an out count. The last row has no bytes to the master at
        // all.
        QTest::addColumn<int>("nbIn");
        QTest::addColumn<int>("nbOut");
        QTest::newRow("more from the master") << 100 << 20;
        QTest::newRow("more to the master") << 20 << 100;
        QTest::newRow("nothing to the master") << 64 << 0;
    }
    void byteDirection() {
        QFETCH(int, nbIn);
        QFETCH(int, nbOut);
        // The folder name carries both counts and the PDF name carries `nbIn`, which differs in
        // every row.
        const QString dir =
            configuration(QStringLiteral("Direction %1 %2").arg(nbIn).arg(nbOut),
                          QStringLiteral("<Par_Gen><PROFINET_NB_IN>%1</PROFINET_NB_IN>"
                                         "<PROFINET_NB_OUT>%2</PROFINET_NB_OUT></Par_Gen>")
                              .arg(nbIn)
                              .arg(nbOut)
                              .toUtf8(),
                          Topics);
        const QString text = pdfText(report(dir, QStringLiteral("dir%1.pdf").arg(nbIn)));
        // None of these wordings for the two counts may appear anywhere.
        for (const char* old : {"Number Byte In", "Number Byte Out", "Input bytes", "Output bytes"})
            QVERIFY2(!text.contains(old), old);
        QVERIFY(text.contains("Inputs and outputs are named as the PROFIBUS master"));
        // `PROFINET_NB_IN` is worded as the master's outputs and `PROFINET_NB_OUT` as its inputs.
        const QList<std::pair<QString, int>> wordings = {
            {"Master outputs (from the PROFIBUS master to the converter)", nbIn},
            {"Master inputs (from the converter to the PROFIBUS master)", nbOut},
        };
        for (const auto& [wording, count] : wordings) {
            // Cover and GSD table: the count stands beside the wording; the byte map's
            // heading says "<wording>: N bytes".
            const QRegularExpression beside(QRegularExpression::escape(wording) +
                                            R"((?::)?\s+(\d+))");
            int seen = 0;
            // Every match must give the row's count. `seen` counts the matches, and at least three
            // are needed: the cover, the byte map heading and the GSD table.
            for (auto m = beside.globalMatch(text); m.hasNext(); ++seen)
                QCOMPARE(m.next().captured(1).toInt(), count);
            QVERIFY2(seen >= 3, qPrintable(wording + QStringLiteral(": %1").arg(seen)));
        }
    }

    // The byte map names each rule by its mnemonic and marks rules past the byte count and
    // subscribe rules writing the same bytes.
    void byteMapMarks() {
        // 32 bytes in. TEMP uses bytes 0-1 and COUNTER uses bytes 30-33, which run past byte 31.
        // SETPOINT uses 0-1 and MODE uses 1-2, so the two subscribe rules share byte 1. TEMP and
        // SETPOINT share bytes 0-1 in different directions.
        const QString dir =
            configuration("Marks", "<Par_Gen><PROFINET_NB_IN>32</PROFINET_NB_IN></Par_Gen>",
                          topicFile(publishRow("a/temp", "0", "2", "TEMP") +
                                        publishRow("a/count", "30", "4", "COUNTER"),
                                    subscribeRow("b/set", "0", "2", "SETPOINT") +
                                        subscribeRow("b/mode", "1", "2", "MODE")));
        const QString text = pdfText(report(dir, "marks.pdf"));
        // 30 + 4 - 1 = 33, which lies past the last of the 32 bytes (byte 31).
        QVERIFY2(text.contains(QRegularExpression(
                     R"(30-33\s+Publish rule 2\s+COUNTER\s+Int\s+Past the end of the 32 bytes)")),
                 qPrintable(text));
        // The line ends right after TEMP's data type, so a publish and a subscribe rule on the
        // same bytes get no mark.
        QVERIFY(text.contains(QRegularExpression(R"(0-1\s+Publish rule 1\s+TEMP\s+Int\s*\n)")));
        QVERIFY(text.contains(QRegularExpression(
            R"(0-1\s+Subscribe rule 1\s+SETPOINT\s+Int\s+Overlaps subscribe rule 2)")));
        QVERIFY(text.contains(QRegularExpression(
            R"(1-2\s+Subscribe rule 2\s+MODE\s+Int\s+Overlaps subscribe rule 1)")));
        // Publish bytes 2 to 29 lie between TEMP and COUNTER. `\S+` allows any single word in the
        // rule column.
        QVERIFY(text.contains(QRegularExpression(R"(2-29\s+\S+\s+Used by no rule)")));
        // The rule table's columns: bytes, data type, QoS, retained, when, swap.
        QVERIFY(text.contains(QRegularExpression(
            R"(a/temp\s+\$VALUE\$\s+TEMP\s+0-1\s+Int\s+2\s+Yes\s+On\s+change)")));
        // The swap column is narrow: its words may wrap onto lines the text reads apart.
        QVERIFY(text.contains(QRegularExpression(R"(\bByte\b)")) &&
                text.contains(QRegularExpression(R"(\bswap\b)")));
        // The row's `Time="250"` appears as a timer entry.
        QVERIFY(text.contains(QRegularExpression(R"(\bEvery\s+250\b)")));
    }

    // Long topics and templates without a blank, a long checksum table, many pages: every
    // word stands inside the margins, every page has its number.
    void everythingInsideTheMargins_data() {
        // Each row fills long words with one script. The second row uses a two-character string.
        QTest::addColumn<QString>("letters");
        QTest::newRow("Latin") << "x";
        QTest::newRow("Cyrillic and Greek") << QString::fromUtf8("\u0416\u03a9");
    }
    void everythingInsideTheMargins() {
        QFETCH(QString, letters);
        QByteArray publish;
        QByteArray subscribe;
        // 60 publish and 60 subscribe rules. Each word is 120 characters without a blank: 120 of
        // `x`, or 60 repeats of the two-character string, followed by the index. Each rule takes
        // one byte at its own position.
        for (int i = 0; i < 60; ++i) {
            const QString longWord = letters.repeated(120 / letters.size()) + QString::number(i);
            // The template holds quotes. `publishRow` escapes them for the attribute.
            publish += publishRow("plant/" + longWord, QString::number(i), "1", longWord,
                                  "{\"" + longWord + "\":$VALUE$}");
            subscribe += subscribeRow("cmd/" + longWord, QString::number(i), "1", longWord);
        }
        const QString dir = configuration("Margins " + QString(QTest::currentDataTag()), ParGen,
                                          topicFile(publish, subscribe));
        // Compiling adds the image checksum table to the report.
        ImageCompiler compiler;
        compiler.compileImages(dir);
        compiler.writeImageFiles();
        const QString pdf = report(dir, "margins " + QString(QTest::currentDataTag()) + ".pdf");
        const QList<Page> pages = pdfWords(pdf);
        // At least ten of the letters must read back in a row, whatever the script.
        QVERIFY(pdfText(pdf).contains(letters.repeated(10 / letters.size())));
        // More than four pages, so page breaks and page numbers are exercised.
        QVERIFY(pages.size() > 4);
        // Half a point of slack for rounding in the reported boxes.
        const double tolerance = 0.5;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const Page& page = pages.at(p);
            // Upright, or across for the rule tables and the appendix.
            const bool across = page.size.width() > page.size.height();
            QCOMPARE(qRound(page.size.width()),
                     qRound(mmToPt(across ? ReportPage::HeightMm : ReportPage::WidthMm)));
            const double left = mmToPt(ReportPage::LeftMm) - tolerance;
            const double right = page.size.width() - mmToPt(ReportPage::RightMm) + tolerance;
            const double bottom = page.size.height() - mmToPt(ReportPage::BottomMm) + tolerance;
            for (const Word& w : page.words) {
                const QString where = QStringLiteral("page %1: \"%2\" at %3-%4")
                                          .arg(p + 1)
                                          .arg(w.text)
                                          .arg(w.box.left())
                                          .arg(w.box.right());
                QVERIFY2(w.box.left() >= left && w.box.right() <= right, qPrintable(where));
                // A word's top may stand at most 2 pt above the top margin.
                QVERIFY2(w.box.top() >= mmToPt(ReportPage::TopMm) - 2, qPrintable(where));
                // Only the page foot stands below the body.
                if (w.box.bottom() > bottom)
                    QVERIFY2(w.box.top() > page.size.height() - mmToPt(ReportPage::BottomMm),
                             qPrintable(where));
            }
            // Every page carries "Page n of N", where N is the number of pages `pdftotext` found.
            QVERIFY(pageText(pdf, int(p + 1))
                        .contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
        }
    }

    // Whatever the script, the text reads back out of the PDF: the fonts are embedded.
    void textOfAnyScriptReadsBack_data() {
        // Topics in several scripts. `fromUtf8` turns the escapes into the characters.
        QTest::addColumn<QString>("topic");
        QTest::newRow("ASCII") << "plant/line/temp";
        QTest::newRow("Windows-1252") << QString::fromUtf8("gr\u00fc\u00dfe/\u20ac\u2013\u2026");
        QTest::newRow("Greek") << QString::fromUtf8("plant/\u03a9");
        QTest::newRow("Cyrillic") << QString::fromUtf8("plant/\u0416\u0443\u043a");
    }
    void textOfAnyScriptReadsBack() {
        QFETCH(QString, topic);
        const QString dir = configuration("Fonts " + QString(QTest::currentDataTag()), ParGen,
                                          topicFile(publishRow(topic, "0", "2", "T"), {}));
        const QString pdf = report(dir, "fonts " + QString(QTest::currentDataTag()) + ".pdf");
        QVERIFY2(pdfText(pdf).contains(topic), qPrintable(pdfText(pdf)));
        // Any embedded font program in a PDF sits under a key beginning `/FontFile` (`/FontFile`,
        // `/FontFile2` or `/FontFile3`).
        QVERIFY(readTestFile(pdf).contains("/FontFile"));
    }

    // Lines end after a blank or a separator where one is near, anywhere in a word longer
    // than the line; line breaks in the text are kept, control characters show as blanks.
    void wrapping_data() {
        // Each row gives a text, a width in characters (each one unit wide, see `MonospaceUnits`)
        // and the lines expected.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "short" << 10 << QStringList{"short"};
        QTest::newRow("empty") << "" << 10 << QStringList{""};
        // "one two" is 7 characters and fits in 8. Adding " three" would make 13, so the break
        // falls at the blank.
        QTest::newRow("at a blank") << "one two three" << 8 << QStringList{"one two", "three"};
        // The four blanks at the break are dropped, not carried to the start of the next line.
        QTest::newRow("blanks dropped at the break")
            << "aaaa    bbbb" << 6 << QStringList{"aaaa", "bbbb"};
        // "plant/line7/" is exactly 12 characters, so it fills the line and the break follows the
        // slash.
        QTest::newRow("after a slash")
            << "plant/line7/temp" << 12 << QStringList{"plant/line7/", "temp"};
        // No blank or separator at all, so 16 characters split 5, 5, 5 and 1.
        QTest::newRow("inside a long word")
            << "abcdefghijklmnop" << 5 << QStringList{"abcde", "fghij", "klmno", "p"};
        // `\r\n`, `\n` and a lone `\r` each end exactly one line.
        QTest::newRow("line breaks") << "a\r\nb\nc\rd" << 10 << QStringList{"a", "b", "c", "d"};
        // The literal is split so that `c` is not read as part of the `\x01` hex escape.
        QTest::newRow("control characters") << "a\tb\x01"
                                               "c"
                                            << 10 << QStringList{"a b c"};
        // At width 0 each line still takes one character, so wrapping always moves forward.
        QTest::newRow("a character wider than the line")
            << "xyz" << 0 << QStringList{"x", "y", "z"};
    }
    void wrapping() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        // `FaceCell` is passed as the face. `MonospaceUnits` ignores it.
        QCOMPARE(wrapReportText(MonospaceUnits(), FaceCell, text, width), lines);
    }

    // A heading never ends a page: whatever stands before it, it is followed on its page
    // by the start of what it heads; a table's column titles repeat on every page.
    void noHeadingAtAPageFoot() {
        // Adding 0 to 69 filler lines in steps of 3 moves the heading to every position relative
        // to the page end.
        for (int filler = 0; filler < 70; filler += 3) {
            ReportDocument doc;
            doc.pageNumbers = QStringLiteral("Page %1 of %2");
            for (int i = 0; i < filler; ++i)
                doc.addParagraph(QStringLiteral("Filler line %1").arg(i));
            doc.addHeading(QStringLiteral("HEADINGMARK"));
            doc.addSubheading(QStringLiteral("SUBHEADINGMARK"));
            ReportBlock& table =
                doc.addTable({{QStringLiteral("TITLEMARK"), 0}, {QStringLiteral("Value"), 1}});
            for (int r = 0; r < 120; ++r)
                table.rows.append({{QStringLiteral("row%1").arg(r)}, {QStringLiteral("v")}});
            const QString pdf = tmp_.filePath(QStringLiteral("orphans%1.pdf").arg(filler));
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The document is rendered straight to PDF bytes without any hand-over data.
            file.write(renderReportPdf(doc));
            file.close();
            const QList<Page> pages = pdfWords(pdf);
            for (qsizetype p = 0; p < pages.size(); ++p) {
                const QString text = pageText(pdf, int(p + 1));
                const auto where = [&](const char* what) {
                    return QStringLiteral("%1 filler lines, page %2: %3")
                        .arg(filler)
                        .arg(p + 1)
                        .arg(QLatin1String(what))
                        .toUtf8();
                };
                // If the heading is on this page, the subheading and the first row must be there
                // too.
                if (text.contains("HEADINGMARK"))
                    QVERIFY2(text.contains("SUBHEADINGMARK") && text.contains("row0"),
                             where("heading without its table").constData());
                // `\brow\d+\b` matches table rows only, not the filler lines. Any page holding
                // rows must also show the column title.
                if (text.contains(QRegularExpression(R"(\brow\d+\b)")))
                    QVERIFY2(text.contains("TITLEMARK"), where("rows without titles").constData());
            }
        }
    }

    // The report speaks the language of the program: every caption from the text table.
    void language_data() {
        // Each name is both the row tag and the language file's base name.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "English";
        QTest::newRow("Deutsch") << "Deutsch";
        QTest::newRow("Italiano") << "Italiano";
    }
    void language() {
        QFETCH(QString, language);
        TextTable texts;
        texts.loadDefaults();
        // The same language file is loaded here for the expected captions and passed to the
        // command line with `--language`.
        loadLanguageFile(texts, langFile(language));
        // Device selection 2, so the mobile panel and its captions are printed as well.
        const QString dir = configuration(
            "Language " + language, "<Par_Gen><Select_Device>2</Select_Device></Par_Gen>",
            topicFile(publishRow("a/b", "0", "2", "MN"), subscribeRow("c/d", "0", "2", "MS")));
        const QString pdf = tmp_.filePath(language + ".pdf");
        // Uses `runCli` with its defaults. A non-zero exit status shows its error output.
        const CliRun r = runCli({"report", dir, pdf, "--language", langFile(language)});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // A caption may wrap inside its narrow column: words apart by any blank count.
        const QString text = pdfText(pdf).simplified();
        // Title, "Auto Baudrate", "None", "Mnemonic", attribute values, sign-off, page foot.
        // (Word by word: a narrow column's caption may wrap onto lines the text reads apart.)
        const auto shown = [&](const QString& caption) {
            // After `simplified` a caption has single blanks, so it splits into words. Each word
            // is looked for alone.
            for (const QString& word : caption.simplified().split(u' '))
                if (!text.contains(word)) return false;
            return true;
        };
        // The captions are taken by index from the loaded table, so the expected text follows the
        // language file.
        for (const int index : {1072, 483, 484, 718, 737, 2213, 2215, 2216, 2219, 2221, 2227})
            QVERIFY2(
                shown(texts.text(index)),
                qPrintable(QStringLiteral("text %1 \"%2\"").arg(index).arg(texts.text(index))));
        // `escape` turns `%` into `\%`. The replacements then fix `%1` to page 1 and let `%2` be
        // any number. In English this matches "Page 1 of 3".
        QString pageOf = QRegularExpression::escape(texts.text(2220).trimmed());
        pageOf.replace(QStringLiteral("\\%1"), QStringLiteral("1"))
            .replace(QStringLiteral("\\%2"), QStringLiteral("\\d+"));
        QVERIFY2(text.contains(QRegularExpression(pageOf)), qPrintable(pageOf));
        // Any language other than English must show none of these English captions as whole words.
        if (language != QLatin1String("English")) {
            for (const char* english : {"Hand-over report", "Auto Baudrate", "Mnemonic", "Sign-off",
                                        "Master outputs", "Page 1 of"})
                QVERIFY2(!text.contains(QRegularExpression(
                             QStringLiteral("\\b%1\\b").arg(QLatin1String(english)))),
                         english);
        }
    }

    // Made while the live monitor runs, the report records what it saw of each rule and names
    // the rules it never saw; made without it, the section is not there.
    void commissioningRecordWhileTheMonitorRuns() {
        // This test builds the document in memory and reads its blocks directly, without a PDF.
        const QString dir = configuration("Commissioning", ParGen,
                                          topicFile(publishRow("a/b", "0", "2", "MN"), {}));
        // `data` is changed below before the second document is built.
        HandoverReportData data = gatherHandoverReportData(dir);
        // Builds a new document on every call and joins every block text and cell text with `|`.
        // Neighbouring cells can then be checked in order.
        const auto allText = [&] {
            QStringList parts;
            for (const ReportBlock& block :
                 handoverReportDocument(data, texts_, QDateTime()).blocks) {
                parts.append(block.text);
                for (const QList<ReportCell>& row : block.rows)
                    for (const ReportCell& cell : row)
                        parts.append(cell.text);
            }
            return parts.join(u'|');
        };
        // Without a commissioning summary, the section is absent.
        QVERIFY(!allText().contains(QStringLiteral("Commissioning record")));

        // A rule that was seen: a value, the time it was seen and a count of 42. The expected text
        // shows the kind and the number joined in one cell, and the time written with seconds.
        CommissioningLine seen{QStringLiteral("MQTT Publish"),
                               1,
                               QStringLiteral("MN"),
                               QStringLiteral("a/b"),
                               QStringLiteral("21.5"),
                               QDateTime(QDate(2026, 12, 13), QTime(10, 0, 5)),
                               42};
        // A rule never seen: no value, an invalid time and a count of 0.
        CommissioningLine never{QStringLiteral("MQTT Subscribe"),
                                3,
                                QStringLiteral("SET"),
                                QStringLiteral("c/d"),
                                QString(),
                                QDateTime(),
                                0};
        // The first list holds the rules seen and the second the rules never seen, as the checks
        // below read them.
        data.commissioning = CommissioningSummary{{seen}, {never}};
        const QString text = allText();
        QVERIFY2(text.contains(QStringLiteral("Commissioning record|")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("MQTT Publish 1|MN|a/b|21.5|2026-12-13 10:00:05|42")));
        QVERIFY(text.contains(QStringLiteral("Rules never seen|")));
        QVERIFY(text.contains(QStringLiteral("MQTT Subscribe 3|SET|c/d")));
    }

    // The sign-off says what is true: not compiled; compiled but not installed (no update, a
    // failed one, the firmware alone, or images changed since); installed only when the last
    // update sent the current images and the updater reported success.
    void signOffStatesWhatIsTrue_data() {
        // Each row sets whether images are compiled, the updater's exit status, the update option
        // and whether the images changed after the update. It gives the sign-off sentence and the
        // update line the cover must show.
        QTest::addColumn<bool>("compiled");
        QTest::addColumn<int>("updaterExit"); // -1: no update recorded
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("changedSince");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("updated"); // the cover's address updated
        const QString notInstalled =
            "was compiled into the images listed, but it was NOT installed on the converter";
        const QString none = "No update from this configuration is recorded";
        // Without compiled images, nothing is installed either.
        QTest::newRow("not compiled")
            << false << -1 << 0 << false << "was NOT compiled and NOT installed" << none;
        QTest::newRow("no update") << true << -1 << 0 << false << notInstalled << none;
        QTest::newRow("updater failed")
            << true << 1 << 0 << false << notInstalled << "10.0.0.7 on 2026-12-12 09:00: FAILED";
        // Option 1 is the firmware-only case. The updater succeeded, but the configuration's
        // images were not sent.
        QTest::newRow("firmware only")
            << true << 0 << 1 << false << notInstalled << "10.0.0.7 on 2026-12-12 09:00: Succeeded";
        QTest::newRow("changed since the update")
            << true << 0 << 0 << true << notInstalled << "10.0.0.7 on 2026-12-12 09:00: Succeeded";
        QTest::newRow("installed")
            << true << 0 << 0 << false
            << "was compiled into the images listed and installed on the converter at 10.0.0.7 "
               "on 2026-12-12 09:00, and is handed over to the customer."
            << "10.0.0.7 on 2026-12-12 09:00: Succeeded";
    }
    void signOffStatesWhatIsTrue() {
        QFETCH(bool, compiled);
        QFETCH(int, updaterExit);
        QFETCH(int, option);
        QFETCH(bool, changedSince);
        QFETCH(QString, says);
        QFETCH(QString, updated);
        const QString dir =
            configuration("Sign-off " + QString(QTest::currentDataTag()), ParGen, Topics);
        const auto compile = [&] {
            ImageCompiler compiler;
            compiler.compileImages(dir);
            compiler.writeImageFiles();
        };
        // Compiling comes before the update record, so the recorded update matches the images
        // present at that point.
        if (compiled) compile();
        // The update is recorded only when the row gives an exit status. -1 means no update.
        if (updaterExit >= 0)
            recordUpdate(dir, "10.0.0.7", option, true, UpdaterEnd::Ended, updaterExit,
                         QDateTime({2026, 12, 12}, {9, 0}));
        // Changing the broker and compiling again after the update leaves images that differ from
        // those sent.
        if (changedSince) {
            writeTestFile(dir + "/ParGen.xml",
                          QByteArray(ParGen).replace("broker.report.test", "other.broker"));
            compile();
        }
        const QString text =
            pdfText(report(dir, "signoff " + QString(QTest::currentDataTag()) + ".pdf"))
                .simplified();
        QVERIFY2(text.contains(says), qPrintable(text));
        // Only the `installed` row may say the configuration was installed.
        QCOMPARE(text.contains("and installed on the converter at"),
                 QTest::currentDataTag() == QLatin1String("installed"));
        // This phrasing never appears in any row.
        QVERIFY(!text.contains("was installed on the converter and handed over"));
        // The cover: the address configured and the one last updated.
        QVERIFY(text.contains("IP address (Ethernet cable)"));
        QVERIFY2(text.contains("IP address updated " + updated), qPrintable(text));
        // The record's own section, with the checksums of what was sent.
        if (updaterExit >= 0) {
            QVERIFY(text.contains("Last device update"));
            QVERIFY(text.contains(
                QStringLiteral("Updater ended with exit status %1").arg(updaterExit)));
            // `bank2`'s checksum appears only when images were compiled and not changed after the
            // update. Without compiling there is no `bank2.bin`. After a change, the file differs
            // from what was sent.
            if (compiled && !changedSince)
                QVERIFY(text.contains(QCryptographicHash::hash(readTestFile(dir + "/bin/bank2.bin"),
                                                               QCryptographicHash::Sha256)
                                          .toHex()));
        }
    }

    // Customer, site, serial number and firmware: those the report dialog remembered, an
    // option of the command line replacing one.
    void customerSiteSerialAndFirmware() {
        // The four fields are remembered in this order: customer, site, serial number, firmware.
        const QString dir = configuration("Fields", ParGen, Topics);
        rememberHandoverFields(dir, {"Acme Foods", "Line 7", "SN-0001", "2.14"});
        const QString pdf = tmp_.filePath("fields.pdf");
        // The command line replaces the site and the serial number. Customer and firmware come
        // from the remembered fields.
        const CliRun r = runCli({"report", dir, pdf, "--serial", "SN-0042", "--site", "Hall B"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = pdfText(pdf).simplified();
        for (const char* expected : {"Customer Acme Foods", "Site Hall B",
                                     "Device serial number SN-0042", "Firmware version 2.14"})
            QVERIFY2(text.contains(expected), qPrintable(expected + ("\n" + text)));
        // The replaced serial number must not appear anywhere.
        QVERIFY(!text.contains("SN-0001"));
        // The command line's values are for this report: the remembered ones stay.
        QCOMPARE(readHandoverRecord(dir).fields.serialNumber, QString("SN-0001"));
    }

    // A rule is one line of its table; a topic too long for its column is shortened in the
    // middle there and stands whole in the appendix.
    void aRuleIsOneLine() {
        // The long topic is 15 + 90 + 9 = 114 characters, too long for its column.
        const QString longTopic = "plant/HEADPART/" + QString(90, 'x') + "/TAILPART";
        const QString dir = configuration("One line", ParGen,
                                          topicFile(publishRow("plant/a/temp", "0", "2", "TEMP") +
                                                        publishRow(longTopic, "2", "2", "LONG"),
                                                    {}));
        const QString pdf = report(dir, "oneline.pdf");
        const QString text = pdfText(pdf);
        // The raw strings hold real line breaks. The whole first rule, from its number to "Byte
        // swap", has to stand on one line of its own.
        QVERIFY2(text.contains(QRegularExpression(
                     R"(
\s*1\s+plant/a/temp\s+\$VALUE\$\s+TEMP\s+0-1\s+Int\s+2\s+Yes\s+)"
                     R"(On change, Every 250 ms\s+Byte swap\s*
)")),
                 qPrintable(text));
        // Shortened in the middle: its start and end, one line.
        QVERIFY2(text.contains(QRegularExpression(
                     R"(
\s*2\s+plant/HEADPART/x*…x*/TAILPART\s+\$VALUE\$\s+LONG\s)")),
                 qPrintable(text));
        QVERIFY(text.contains("Appendix: topics and templates in full"));
        // The appendix shows the whole topic after the rule's name and the "Topic" caption.
        QVERIFY2(text.contains(QRegularExpression(R"(Publish rule 2\s+Topic\s+)" +
                                                  QRegularExpression::escape(longTopic))),
                 qPrintable(text));
        // A report without long texts has no appendix.
        const QString shortDir = configuration("Short", ParGen, Topics);
        // The shared topics are all short, so there is no appendix.
        QVERIFY(!pdfText(report(shortDir, "short.pdf")).contains("Appendix"));
    }

    // The GSD table lists the master's outputs and inputs in the cover's order; an empty
    // password says so rather than leaving a blank.
    void sameOrderAndNoBlankPassword() {
        // 16 bytes in, and no password in these parameters.
        const QString dir = configuration(
            "Order", "<Par_Gen><PROFINET_NB_IN>16</PROFINET_NB_IN></Par_Gen>", Topics);
        const QString text = pdfText(report(dir, "order.pdf")).simplified();
        // The GSD table comes after the cover, so a position above 0 also shows that it was found.
        const qsizetype gsd = text.indexOf("PROFIBUS GSD modules");
        QVERIFY(gsd > 0);
        // The first match lies on the cover, before the GSD table.
        const qsizetype coverOutputs = text.indexOf("Master outputs");
        const qsizetype coverInputs = text.indexOf("Master inputs");
        const qsizetype gsdOutputs = text.indexOf("Master outputs", gsd);
        const qsizetype gsdInputs = text.indexOf("Master inputs", gsd);
        QVERIFY(coverOutputs < coverInputs);
        QVERIFY2(gsdOutputs > gsd && gsdOutputs < gsdInputs, qPrintable(text.mid(gsd, 400)));
        // No password is shown as "(none)".
        QVERIFY2(text.contains(QRegularExpression(R"(Password \(none\))")), qPrintable(text));
    }

    // Each row gives options, whether they come before the two names, whether a file exists
    // already, the expected exit status, whether a PDF results and a text the error output must
    // contain. An empty text means error output must be empty.
    void commandLine_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("optionsFirst");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("message");
        const QStringList none;
        const QStringList force{"--force"};
        QTest::newRow("new file") << none << false << false << 0 << true << QString();
        // Without `--force`, an existing file is refused with status 1, and the message names the
        // option.
        QTest::newRow("existing file") << none << false << true << 1 << false << "--force";
        QTest::newRow("existing file, --force") << force << false << true << 0 << true << QString();
        QTest::newRow("--force first") << force << true << true << 0 << true << QString();
        // An unknown option gives status 2 and nothing is written.
        QTest::newRow("unknown option")
            << QStringList{"--forse"} << false << false << 2 << false << "unknown option";
        QTest::newRow("--language without a file")
            << QStringList{"--language"} << false << false << 2 << false << "needs a file";
        // A missing language file gives status 1, and the message names the file.
        QTest::newRow("missing language file")
            << QStringList{"--language", "/nonexistent/Klingon.lng"} << false << false << 1 << false
            << "Klingon.lng";
    }
    void commandLine() {
        QFETCH(QStringList, options);
        QFETCH(bool, optionsFirst);
        QFETCH(bool, exists);
        QFETCH(int, exitCode);
        QFETCH(bool, written);
        QFETCH(QString, message);
        // Each row writes to its own file, named by its tag.
        const QString pdf =
            tmp_.filePath(QStringLiteral("cli-%1.pdf").arg(QTest::currentDataTag()));
        // A non-PDF file stands in the way. It must be kept when the run is refused.
        if (exists) writeTestFile(pdf, "earlier report");
        const QStringList names{dir_, pdf};
        const QStringList args =
            QStringList{"report"} + (optionsFirst ? options + names : names + options);
        // Without a desktop session Qt looks for one; nothing of that is printed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Rows with no message need empty error output, so no platform warning may appear.
        environment.remove("XDG_RUNTIME_DIR");
        const CliRun r = runCli(args, QStringLiteral(QS_CLI_PATH), environment);
        QCOMPARE(r.exitCode, exitCode);
        if (message.isEmpty())
            QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A missing file reads as empty bytes, so it counts as not written.
        const QByteArray bytes = QFile::exists(pdf) ? readTestFile(pdf) : QByteArray();
        QCOMPARE(bytes.startsWith("%PDF-"), written);
        // A refused run leaves the earlier file byte for byte.
        if (exists && !written) QCOMPARE(bytes, QByteArray("earlier report"));
        // A written report of `dir_` holds its publish topic.
        if (written) QVERIFY(pdfText(pdf).contains("plant/report/topic"));
    }

    // The tool draws its report with the fonts shipped beside it (bin/fonts in the build), so
    // that the PDF is the same where the system has no font at all (the Windows tool's
    // offscreen platform finds none): the shipped faces are embedded, the text is the same.
    void drawnWithTheShippedFonts() {
        // Current images: their checksums stand in the monospaced face.
        ImageCompiler compiler;
        // `dir_` may carry the stale image from an earlier test. Compiling again makes the images
        // current.
        compiler.compileImages(dir_);
        compiler.writeImageFiles();
        // A fontconfig file whose only font folder is never created, with a cache folder of its
        // own, so no system font can be found.
        const QString conf = tmp_.filePath("no-fonts.conf");
        writeTestFile(conf, ("<?xml version=\"1.0\"?>\n<fontconfig><dir>" + tmp_.filePath("none") +
                             "</dir><cachedir>" + tmp_.filePath("font-cache") +
                             "</cachedir></fontconfig>\n")
                                .toUtf8());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("XDG_RUNTIME_DIR");
        // The first run uses the system fonts as usual.
        const QString usual = tmp_.filePath("system fonts.pdf");
        QCOMPARE(runCli({"report", dir_, usual}, QStringLiteral(QS_CLI_PATH), environment).exitCode,
                 0);
        // The second run gets the empty font configuration.
        environment.insert("FONTCONFIG_FILE", conf);
        const QString shipped = tmp_.filePath("no system fonts.pdf");
        const CliRun r =
            runCli({"report", dir_, shipped}, QStringLiteral(QS_CLI_PATH), environment);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QSet<QString> embedded;
        // Captures the base name after `/FontName`. An optional prefix of six capitals and a plus
        // sign, as subset fonts carry, is skipped.
        const QRegularExpression fontName(R"(/FontName\s*/(?:[A-Z]{6}\+)?([A-Za-z-]+))");
        for (const QRegularExpressionMatch& m :
             fontName.globalMatch(QString::fromLatin1(readTestFile(shipped))))
            embedded.insert(m.captured(1));
        // Exactly these three shipped faces, and no other, are embedded.
        QCOMPARE(embedded, (QSet<QString>{"DejaVuSans", "DejaVuSans-Bold", "DejaVuSansMono"}));
        // Timestamps to the minute are masked, since the two runs may fall in different minutes.
        const auto withoutTime = [](QString text) {
            return text.replace(QRegularExpression(R"(\d{4}-\d\d-\d\d \d\d:\d\d)"), "<time>");
        };
        const QString text = withoutTime(pdfText(shipped));
        QVERIFY(text.contains("plant/report/topic"));
        // Apart from the time, both runs read back as the same text.
        QCOMPARE(text, withoutTime(pdfText(usual)));
    }

    void commandLineRefusals() {
        // A configuration folder that does not exist gives status 1 and leaves no PDF.
        QCOMPARE(runCli({"report", tmp_.filePath("missing"), tmp_.filePath("m.pdf")}).exitCode, 1);
        QVERIFY(!QFile::exists(tmp_.filePath("m.pdf")));
        // A directory in the PDF's place is never replaced, not even with --force.
        QDir().mkpath(tmp_.filePath("folder.pdf"));
        const CliRun r = runCli({"report", dir_, tmp_.filePath("folder.pdf"), "--force"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(QFileInfo(tmp_.filePath("folder.pdf")).isDir());
    }
};

// Creates the application and runs the private slots in declaration order, with `initTestCase`
// first.
QTEST_MAIN(TestHandoverReport)
#include "test_handover_report.moc"
