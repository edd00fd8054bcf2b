// The pictures the desktop metadata shows (packaging/screenshots, named in
// com.tarvix.qs40283.metainfo.xml.in): the main window, the parameter editor and the rules of
// one plausible configuration, made as a person sees them. Only with QS_SHOTS set; copy the
// three pictures into packaging/screenshots when the windows change.
#include "gui_fixture.h"

#include "support/named_child.h"
#include "support/par_gen_files.h"
#include "support/topic_files.h"
#include "ui/widgets/picture_button.h"

#include <QTest>

namespace {

// One MQTT_Set_Topic.xml row publishing on change and every 10000 ms at QoS 1, not retained. The
// template's &quot; is already escaped because the text is written out as raw bytes.
QByteArray publishRule(const QString& topic, const QString& type, int dimension, int position,
                       const QString& mnemonic) {
    return QStringLiteral("<row Topic=\"%1\" Retained=\"N\" QoS=\"1\" DataType=\"%2\" "
                          "Dimension=\"%3\" Position=\"%4\" IPAddress=\"\" FormatHex=\"N\" "
                          "InputTemplate=\"\" Template=\"{&quot;value&quot;: $VALUE$}\" "
                          "OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"10000\" Swap=\"N\" "
                          "Swap_Word=\"N\" Mnemonic=\"%5\"/>")
        .arg(topic, type)
        .arg(dimension)
        .arg(position)
        .arg(mnemonic)
        .toUtf8();
}

void makeLine7(const QString& programDir) {
    const QString plant = QDir(programDir).filePath("PROJECTS/Line 7");
    writeTestFile(plant + "/ParGen.xml", parGen({{"Eth_Conn_Device_Name", "line7"},
                                                 {"PROFIBUS_ID_Device", "7"},
                                                 {"PROFINET_NB_IN", "32"},
                                                 {"PROFINET_NB_OUT", "16"},
                                                 {"MQTT_Server_URL", "broker.plant.example"},
                                                 {"MQTT_Server_Port", "8883"},
                                                 {"MQTT_Client_ID", "line7"},
                                                 {"NTP_Poll_Time", "3600"}}));
    // Positions follow on from each other, each the previous position plus its dimension: 0+2=2,
    // 2+4=6, 6+2=8, 8+1=9 is rounded up to 10, where the 16-byte batch string starts.
    writeTestFile(plant + "/MQTT_Set_Topic.xml",
                  topicFile(publishRule("plant/line7/temperature", "Int", 2, 0, "Temperature") +
                            publishRule("plant/line7/pressure", "Float", 4, 2, "Pressure") +
                            publishRule("plant/line7/speed", "Int", 2, 6, "Conveyor speed") +
                            publishRule("plant/line7/state", "SInt", 1, 8, "Machine state") +
                            publishRule("plant/line7/batch", "String", 16, 10, "Batch number")));
    for (const char* other : {"Line 8", "Harbour crane 2", "Test bench"})
        QDir(programDir).mkpath(QString("PROJECTS/") + other);
}

} // namespace

class TestAppstreamPictures : public QObject {
    Q_OBJECT
private slots:
    void pictures() {
        // Without a shots folder the test only makes pictures nobody would save, so it skips.
        if (shotsFolder().isEmpty()) QSKIP("QS_SHOTS names no folder");
        GuiProgram p(makeLine7);
        MainWindow& w = p.main();
        p.state.openConfiguration("Line 7");
        w.applyTexts();
        w.show();
        QVERIFY(saveShot(w, "main-window"));
        // Each script saves the dialog while runModal shows it. Leaving the dialog open makes
        // runModal report Rejected, so nothing is kept, and each script is set before the click
        // that opens its dialog.
        p.script = [](QDialog& dialog) { QVERIFY(saveShot(dialog, "parameter-editor")); };
        child<PictureButton>(w, "parametersButton")->click();
        p.script = [](QDialog& dialog) { QVERIFY(saveShot(dialog, "topic-editor")); };
        child<PictureButton>(w, "topicsButton")->click();
        // Two modal runs prove both buttons opened a dialog, so both pictures were taken.
        QCOMPARE(p.modalRuns.size(), 2);
    }
};

// Widgets need a QApplication, so the GUI variant of the test main is used.
QTEST_MAIN(TestAppstreamPictures)
#include "test_appstream_pictures.moc"
