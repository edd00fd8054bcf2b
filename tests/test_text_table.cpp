/*
 * Checks TextTable: the compiled English defaults, a table filled by loadDefaults, and the table
 * returned by englishOnDemand. Texts are compared exactly, so leading and trailing blanks count.
 * Several texts are joined to names at run time; for example, text 316, a language name, text 317,
 * another name and text 318 form one question. Entries with no text, and lookups outside 0 to Size
 * - 1, give a single blank rather than an empty string.
 */
#include "texts/text_table.h"

#include <QTest>

// The English defaults, compiled in from texts_en.txt. The expected texts below are typed
// in by hand, blanks and the original spelling included.
class TestTextTable : public QObject {
    Q_OBJECT
private slots:
    // Size must exceed 6009, so indices from 5300 up to at least 6009 exist. A table built with
    // the default constructor holds nothing until loadDefaults.
    void holdsExactlyTheWholeRange() {
        // The table every language file is made for (0 to 5299), then the program's own texts.
        QCOMPARE(TextTable::englishDefaults().size(), TextTable::Size);
        QVERIFY(TextTable::OwnTextsStart == 5300 && TextTable::Size > 6009);
        TextTable table;
        QCOMPARE(table.size(), 0);
        table.loadDefaults();
        QCOMPARE(table.size(), TextTable::Size);
    }

    // Each row pairs an index with its exact English text.
    void englishDefault_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        // Main window; several texts carry blanks because they are joined with names.
        QTest::newRow("0") << 0 << "Begin";
        QTest::newRow("1") << 1 << "Step 1";
        QTest::newRow("8") << 8 << "Step 8";
        QTest::newRow("9 trailing blank") << 9 << "None Configuration Opened ";
        QTest::newRow("11 trailing blank") << 11 << "Opened Configuration of the Converter : ";
        QTest::newRow("18") << 18 << "Error! Project not Valid";
        QTest::newRow("26") << 26
                            << "Update the actual Firmware and/or Configuration in the device";
        QTest::newRow("53") << 53 << "Create the GSD File for PROFIBUS";
        // New and open configuration.
        QTest::newRow("106") << 106
                             << "Error! Name project is not valid because directory already exists";
        QTest::newRow("107") << 107 << "Error! Name Project is not valid";
        QTest::newRow("202 spelling kept") << 202 << "List of Avaliable Configurations";
        // Options.
        QTest::newRow("304 trailing blank") << 304 << "Selected Language : ";
        QTest::newRow("305 trailing blank") << 305 << "Page ";
        QTest::newRow("306 blanks both sides") << 306 << " / ";
        QTest::newRow("316 trailing blank") << 316 << "Do you want to change the Language from ";
        QTest::newRow("317 blanks both sides") << 317 << " to ";
        QTest::newRow("318") << 318 << "?";
        QTest::newRow("321") << 321 << "Enable Auto Size of Table Columns by Double Click";
        // Communication parameters: panel headers, captions, hints, ranges, messages.
        QTest::newRow("428 panel header") << 428 << "MQTT";
        QTest::newRow("4247 panel header") << 4247 << "Select Device";
        QTest::newRow("4150 panel header") << 4150 << "GSM / GPRS / LTE";
        QTest::newRow("4248 caption") << 4248 << "Type";
        QTest::newRow("4251 caption") << 4251 << "Device Name (Hostname)";
        QTest::newRow("4252 hint") << 4252 << "Insert the Device Name (hostname)";
        QTest::newRow("459 range middle") << 459 << "Insert Third byte of IP Address";
        QTest::newRow("568 spelling kept")
            << 568 << "Insert the Pasword for the Client Certificate";
        QTest::newRow("576") << 576 << "Error Ethernet!! IP Address 1 must be between 0 and 255";
        QTest::newRow("1969") << 1969
                              << "Error PROFIBUS!! Number Bytes OutPut must be between 0 and 244";
        QTest::newRow("4270 spelling kept")
            << 4270 << "Enable/disable the possibility to do a Subsctibe for any Topic in list";
        QTest::newRow("5102 single blank") << 5102 << " ";
        QTest::newRow("5104 pick list") << 5104 << "Station";
        QTest::newRow("5148 pick list") << 5148 << "WEP";
        QTest::newRow("5167 pick list") << 5167 << "Auto Search";
        QTest::newRow("5178 pick list") << 5178 << "11";
        QTest::newRow("5219") << 5219
                              << "Error WiFi - IP Address 1 !! Gateway 4 must be between 0 and 255";
        QTest::newRow("5247") << 5247 << "Insert the CA Certificate for the Client";
        // Topic editor and checks.
        QTest::newRow("720 spelling kept") << 720 << "Enable/Disabel the Retained value";
        QTest::newRow("723 trailing blank") << 723 << "Are you sure to delete the Row number ";
        QTest::newRow("751 trailing blank") << 751 << "Error row ";
        QTest::newRow("756 spelling, trailing blank")
            << 756 << "!! [MQTT Publish] Position must be beetween 0 and ";
        QTest::newRow("789") << 789
                             << "!! [MQTT Publish] Time(ms) must be between 1 and 1000000000";
        QTest::newRow("799") << 799 << "Allow CR and LF in Template";
        QTest::newRow("1700") << 1700 << "Set Topic";
        QTest::newRow("1706") << 1706 << "Description of Keyword";
        // Update dialog, shared messages, GSD.
        QTest::newRow("1002") << 1002 << "Update Device by Ethernet (UDP)";
        QTest::newRow("1021") << 1021 << "Insert first byte of IP Address";
        QTest::newRow("1036") << 1036 << "Device Not Found!";
        QTest::newRow("1037") << 1037 << "Error!!! Check the Ip Address";
        QTest::newRow("1100") << 1100 << "Row Already used. Do you want to overwrite the values?";
        QTest::newRow("1104")
            << 1104
            << "Error! Please set the Set Communication Parameter before to create the GSD file";
        // Entries without a text hold a single blank.
        QTest::newRow("27 unlisted") << 27 << " ";
        QTest::newRow("454 hint never given") << 454 << " ";
        QTest::newRow("5299 last") << 5299 << " ";
    }
    // The three ways of reading a default must agree: a loaded table, the raw defaults list and
    // the on-demand table.
    void englishDefault() {
        QFETCH(int, index);
        QFETCH(QString, text);
        TextTable table;
        table.loadDefaults();
        QCOMPARE(table.text(index), text);
        QCOMPARE(TextTable::englishDefaults().at(index), text);
        QCOMPARE(TextTable::englishOnDemand().text(index), text);
    }

    // The table the command-line tool reads its texts from: the defaults until one is set.
    void onDemandTableIsTheDefaultsUntilChanged() {
        TextTable table = TextTable::englishOnDemand();
        QCOMPARE(table.size(), TextTable::Size);
        table.setText(17, QStringLiteral("changed"));
        QCOMPARE(table.text(17), QStringLiteral("changed"));
        QCOMPARE(table.text(18), TextTable::englishDefaults().at(18));
        QCOMPARE(table.size(), TextTable::Size);
        QCOMPARE(TextTable::englishOnDemand().text(17), TextTable::englishDefaults().at(17));
    }

    // Entries with no text hold " ", so an empty string never comes out of the defaults.
    void noEntryIsEmpty() {
        for (const QString& text : TextTable::englishDefaults())
            QVERIFY(!text.isEmpty());
    }

    // -1 and Size are the first indices outside the table on each side. setText past the end is
    // ignored rather than growing the table, so size stays at Size.
    void outsideTheTableIsABlank() {
        TextTable table;
        table.loadDefaults();
        QCOMPARE(table.text(-1), QStringLiteral(" "));
        QCOMPARE(table.text(TextTable::Size), QStringLiteral(" "));
        table.setText(TextTable::Size, QStringLiteral("x"));
        QCOMPARE(table.size(), TextTable::Size);
    }
};

QTEST_GUILESS_MAIN(TestTextTable)
#include "test_text_table.moc"
