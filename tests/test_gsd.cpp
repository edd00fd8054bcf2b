// The PROFIBUS GSD file and the GSD step.

#include "common/app_error.h"
#include "gsd/gsd_file.h"
#include "gsd/gsd_generator.h"
#include "params/par_gen_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// The file ends in CR LF, so the split leaves an empty last element, which is then removed.
// Latin-1 turns each byte into exactly one character.
QStringList linesOf(const QByteArray& text) {
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line's own CR LF
    return lines;
}

// The lines between the Module-Definition-List block and SlotDefinition, and the slot lines.
QStringList modulePart(const QStringList& lines) {
    // Starting at from + 2 skips the banner and the line after it. A length of to - from - 1 ends
    // the range on the EndSlotDefinition line itself, so that line is included.
    const qsizetype from =
        lines.indexOf(QStringLiteral(";==== Module-Definition-List "
                                     "=================================================="));
    const qsizetype to = lines.indexOf(QStringLiteral("EndSlotDefinition"));
    return lines.mid(from + 2, to - from - 1);
}

// tmp is declared before dir, so it exists when dir is derived from it. The Plant folder goes away
// together with tmp.
struct Project {
    QTemporaryDir tmp;
    QString dir = tmp.filePath(QStringLiteral("Plant"));
    Project() { QDir().mkpath(dir); }
    QString file(const QString& name) const { return QDir(dir).filePath(name); }
    // Writes ParGen.xml into the Plant folder, where gsdFileOf looks for it.
    void parGen(const QByteArray& xml) const {
        writeTestFile(file(QStringLiteral("ParGen.xml")), xml);
    }
};

} // namespace

class TestGsd : public QObject {
    Q_OBJECT
private slots:
    void wholeFile() {
        // The emptiness check keeps the comparison from passing against an empty reference.
        const QByteArray expected =
            readTestFile(QStringLiteral(QS_TEST_DATA "/gsd/in244_out100.gsd"));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(gsdFileText(244, 100), expected);
    }

    void headerBoxAndLineEnds() {
        const QByteArray text = gsdFileText(244, 244);
        // The last line is EndSlotDefinition, followed by four empty lines: five CR LF pairs in
        // all.
        QVERIFY(text.endsWith("EndSlotDefinition\r\n\r\n\r\n\r\n\r\n"));
        // Equal counts mean every LF and every CR belongs to a CR LF pair, so no line ends in a
        // bare CR or a bare LF.
        QCOMPARE(text.count('\n'), text.count("\r\n"));
        QCOMPARE(text.count('\r'), text.count("\r\n"));
        const QStringList lines = linesOf(text);
        QCOMPARE(lines.first(), QStringLiteral(";"));
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(lines[i].size(), 85);
            QVERIFY2(lines[i].startsWith(QStringLiteral(";*")) &&
                         lines[i].endsWith(QLatin1Char('*')),
                     qPrintable(lines[i]));
        }
        // Each byte became one character, so every byte of the file must be 7-bit ASCII.
        for (const QChar c : QString::fromLatin1(text))
            QVERIFY(c.unicode() < 0x80);
    }

    // Inputs fill DI modules of up to 64 bytes (first byte 0x42), then outputs fill DO modules
    // (0x82). The second byte is the module's length minus one. For 244 inputs this gives three
    // modules of 64 bytes (0x3F) and one of 52 bytes (0x33). The last byte is the slot number.
    // Max_Data_Len is inputs plus outputs, so -5 inputs with 10 outputs give 5, with a single DO
    // module of 10 bytes (0x09).
    void modules_data() {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<QStringList>("sizeLines");
        QTest::addColumn<QStringList>("moduleLines");
        QTest::newRow("244 and 244")
            << 244 << 244
            << QStringList{"Max_Module=8", "Max_Input_Len=244", "Max_Output_Len=244",
                           "Max_Data_Len=488"}
            << QStringList{"",
                           "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01",
                           "1",
                           "EndModule",
                           "Module=\"DI  (PORT2)    \" 0x42,0x3F,0x00,0x02",
                           "2",
                           "EndModule",
                           "Module=\"DI  (PORT3)    \" 0x42,0x3F,0x00,0x03",
                           "3",
                           "EndModule",
                           "Module=\"DI  (PORT4)    \" 0x42,0x33,0x00,0x04",
                           "4",
                           "EndModule",
                           "Module=\"DO  (PORT5)    \" 0x82,0x3F,0x00,0x05",
                           "5",
                           "EndModule",
                           "Module=\"DO  (PORT6)    \" 0x82,0x3F,0x00,0x06",
                           "6",
                           "EndModule",
                           "Module=\"DO  (PORT7)    \" 0x82,0x3F,0x00,0x07",
                           "7",
                           "EndModule",
                           "Module=\"DO  (PORT8)    \" 0x82,0x33,0x00,0x08",
                           "8",
                           "EndModule",
                           "",
                           "",
                           "",
                           "SlotDefinition",
                           "Slot(1) = \"Slot 1\" 1 1",
                           "Slot(2) = \"Slot 2\" 2 2",
                           "Slot(3) = \"Slot 3\" 3 3",
                           "Slot(4) = \"Slot 4\" 4 4",
                           "Slot(5) = \"Slot 5\" 5 5",
                           "Slot(6) = \"Slot 6\" 6 6",
                           "Slot(7) = \"Slot 7\" 7 7",
                           "Slot(8) = \"Slot 8\" 8 8",
                           "EndSlotDefinition"};
        QTest::newRow("64 inputs: one full module")
            << 64 << 0
            << QStringList{"Max_Module=1", "Max_Input_Len=64", "Max_Output_Len=0",
                           "Max_Data_Len=64"}
            << QStringList{"",
                           "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01",
                           "1",
                           "EndModule",
                           "",
                           "",
                           "",
                           "SlotDefinition",
                           "Slot(1) = \"Slot 1\" 1 1",
                           "EndSlotDefinition"};
        QTest::newRow("65 inputs: the second module holds one byte")
            << 65 << 1
            << QStringList{"Max_Module=3", "Max_Input_Len=65", "Max_Output_Len=1",
                           "Max_Data_Len=66"}
            << QStringList{"",
                           "Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01",
                           "1",
                           "EndModule",
                           "Module=\"DI  (PORT2)    \" 0x42,0x00,0x00,0x02",
                           "2",
                           "EndModule",
                           "Module=\"DO  (PORT3)    \" 0x82,0x00,0x00,0x03",
                           "3",
                           "EndModule",
                           "",
                           "",
                           "",
                           "SlotDefinition",
                           "Slot(1) = \"Slot 1\" 1 1",
                           "Slot(2) = \"Slot 2\" 2 2",
                           "Slot(3) = \"Slot 3\" 3 3",
                           "EndSlotDefinition"};
        QTest::newRow("no data") << 0 << 0
                                 << QStringList{"Max_Module=0", "Max_Input_Len=0",
                                                "Max_Output_Len=0", "Max_Data_Len=0"}
                                 << QStringList{
                                        "", "", "", "", "SlotDefinition", "EndSlotDefinition"};
        QTest::newRow("negative inputs")
            << -5 << 10
            << QStringList{"Max_Module=1", "Max_Input_Len=-5", "Max_Output_Len=10",
                           "Max_Data_Len=5"}
            << QStringList{"",
                           "Module=\"DO  (PORT1)    \" 0x82,0x09,0x00,0x01",
                           "1",
                           "EndModule",
                           "",
                           "",
                           "",
                           "SlotDefinition",
                           "Slot(1) = \"Slot 1\" 1 1",
                           "EndSlotDefinition"};
    }
    void modules() {
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        QFETCH(QStringList, sizeLines);
        QFETCH(QStringList, moduleLines);
        const QStringList lines = linesOf(gsdFileText(inputs, outputs));
        // The six lines after Modular_Station=1 are compared; the four sizes are taken from the
        // row and the other two lines are fixed.
        const qsizetype at = lines.indexOf(QStringLiteral("Modular_Station=1"));
        QCOMPARE(lines.mid(at + 1, 6),
                 (QStringList{sizeLines[0], "Modul_Offset=1", sizeLines[1], sizeLines[2],
                              sizeLines[3], "Max_Diag_Data_Len=15"}));
        QCOMPARE(modulePart(lines), moduleLines);
        // With no data, moduleLines has 6 entries and the file has 198 lines. Each module adds
        // four lines: three in the module list and one slot line. For 244 and 244 that is 8
        // modules, 38 entries and 230 lines.
        QCOMPARE(lines.size(), 200 - 2 + moduleLines.size() - 6);
    }

    void moduleTen() {
        // 640 inputs give ten full modules. The tenth shows that the name and the slot use decimal
        // 10, while the last byte is 0x0A.
        const QStringList lines = linesOf(gsdFileText(640, 0));
        const qsizetype at =
            lines.indexOf(QStringLiteral("Module=\"DI  (PORT10)    \" 0x42,0x3F,0x00,0x0A"));
        QVERIFY(at > 0);
        QCOMPARE(lines[at + 1], QStringLiteral("10"));
        QVERIFY(lines.contains(QStringLiteral("Slot(10) = \"Slot 10\" 10 10")));
    }

    void absurdSizesAreRefused() {
        // Two billion inputs are refused. 64 * 65535 inputs give 65535 full modules, four lines
        // each, and are accepted, so the limit lies between these two sizes.
        QVERIFY_THROWS_EXCEPTION(AppError, gsdFileText(2000000000, 0));
        QCOMPARE(linesOf(gsdFileText(64 * 65535, 0)).size(), 200 - 2 + 4 * 65535);
    }

    void fileName_data() {
        // ".gsd" is appended unless the name already ends in ".gsd" in any letter case. Any
        // directory part is kept. "plantgsd" has no dot, so it still gets the extension.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Plant"
                               << "Plant.gsd";
        QTest::newRow("upper case kept") << "Plant.GSD"
                                         << "Plant.GSD";
        QTest::newRow("mixed case kept") << "/x/Plant.Gsd"
                                         << "/x/Plant.Gsd";
        QTest::newRow("other extension") << "plant.gsd.bak"
                                         << "plant.gsd.bak.gsd";
        QTest::newRow("gsd without dot") << "plantgsd"
                                         << "plantgsd.gsd";
    }
    void fileName() {
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QCOMPARE(gsdFileName(chosen), name);
    }

    void sizesFromParGen_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        // The sizes are crossed: PROFINET_NB_OUT gives the GSD's input length and PROFINET_NB_IN
        // its output length. A value that is missing, carries a trailing blank or is not a number
        // becomes 244. A leading blank is accepted and "$40" reads as hexadecimal 64. When a
        // comment comes before the root, both sizes stay at 244.
        QTest::newRow("crossed") << QByteArray("<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN>"
                                               "<PROFINET_NB_OUT>244</PROFINET_NB_OUT></Par_Gen>")
                                 << 244 << 100;
        // Read as the device image reads them: what is no number there is 244 here too.
        QTest::newRow("missing: 244") << QByteArray("<Par_Gen/>") << 244 << 244;
        QTest::newRow("not integers: 244")
            << QByteArray("<Par_Gen><PROFINET_NB_IN>12 </PROFINET_NB_IN>"
                          "<PROFINET_NB_OUT>x</PROFINET_NB_OUT></Par_Gen>")
            << 244 << 244;
        QTest::newRow("hexadecimal and blanks")
            << QByteArray("<Par_Gen><PROFINET_NB_IN> 8</PROFINET_NB_IN>"
                          "<PROFINET_NB_OUT>$40</PROFINET_NB_OUT></Par_Gen>")
            << 64 << 8;
        QTest::newRow("comment first") << QByteArray("<!--c--><Par_Gen><PROFINET_NB_IN>8"
                                                     "</PROFINET_NB_IN></Par_Gen>")
                                       << 244 << 244;
    }
    void sizesFromParGen() {
        QFETCH(QByteArray, xml);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        Project p;
        p.parGen(xml);
        // The sizes are read through readParGen and gsdSizesOf, and the file text through
        // gsdFileOf on the folder, so both routes must agree with the row.
        const GsdSizes sizes = gsdSizesOf(readParGen(p.file(QStringLiteral("ParGen.xml"))).params);
        QCOMPARE(gsdFileOf(p.dir), std::optional<QByteArray>(gsdFileText(inputs, outputs)));
        QCOMPARE(sizes.inputLength, inputs);
        QCOMPARE(sizes.outputLength, outputs);
    }

    void noParGenNoFile() {
        Project p;
        // Without ParGen.xml, gsdFileOf gives no file instead of throwing.
        QCOMPARE(gsdFileOf(p.dir), std::nullopt);
    }

    void damagedParGenIsAnError() {
        Project p;
        // Truncated XML must raise AppError rather than fall back to the default sizes.
        p.parGen("<Par_Gen><PROFINET_NB_IN>");
        QVERIFY_THROWS_EXCEPTION(AppError, gsdFileOf(p.dir));
    }
};

QTEST_GUILESS_MAIN(TestGsd)
#include "test_gsd.moc"
