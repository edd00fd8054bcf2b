// The topic editor's CSV buttons and its byte map: Export… writes the table as shown,
// Import… fills it without saving (Cancel leaves the configuration as it was), a refused
// file changes nothing; the map colours bytes by rule, marks overlaps red, names the rules
// on hover, selects a rule's row on click and follows edits.

#include "gui_fixture.h"
#include "support/named_child.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "topics/topic_file.h"
#include "topics/topic_table.h"
#include "ui/topic_editor/byte_map_view.h"
#include "ui/topic_editor/rule_csv_bar.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_grid_model.h"
#include "ui/topic_editor/topic_grid_view.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

using Kind = ScriptedDialogs::Kind;

struct Editor {
    QTemporaryDir dir;
    AppState state;
    ScriptedDialogs dialogs;
    std::unique_ptr<TopicTemplateDialog> templateDialog;
    std::unique_ptr<TopicEditor> editor;

    Editor() {
        state.startUp(dir.path());
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("A"));
        state.openConfiguration(QStringLiteral("A"));
        templateDialog = std::make_unique<TopicTemplateDialog>(state);
        editor = std::make_unique<TopicEditor>(state, dialogs, *templateDialog);
        editor->runModal = [](QDialog&) { return int(QDialog::Rejected); };
        writeTestFile(configurationFile(QStringLiteral("ParGen.xml")),
                      "<Par_Gen><PROFINET_NB_IN>40</PROFINET_NB_IN>"
                      "<PROFINET_NB_OUT>8</PROFINET_NB_OUT></Par_Gen>");
    }

    QString configurationFile(const QString& name) const {
        return QDir(state.configurationDir).filePath(name);
    }
    QString topicPath() const { return configurationFile(QStringLiteral("MQTT_Set_Topic.xml")); }

    void open() {
        editor->prepareShowing();
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    TopicGridModel& model(TopicList list) const { return *editor->model(list); }
};

PublishRule publishRule(const QString& topic, const QString& position, const QString& dimension,
                        const QString& mnemonic) {
    PublishRule rule;
    rule.topic = topic;
    rule.retained = QStringLiteral("N");
    rule.qos = QStringLiteral("0");
    rule.dataType = QStringLiteral("Int");
    rule.position = position;
    rule.dimension = dimension;
    rule.ipAddress = QStringLiteral("carried ") + topic;
    rule.mnemonic = mnemonic;
    return rule;
}

SubscribeRule subscribeRule(const QString& topic, const QString& position,
                            const QString& templateText, const QString& mnemonic) {
    SubscribeRule rule;
    rule.topic = topic;
    rule.retained = QStringLiteral("N");
    rule.qos = QStringLiteral("0");
    rule.dataType = QStringLiteral("Int");
    rule.position = position;
    rule.dimension = QStringLiteral("2");
    rule.templateText = templateText;
    rule.mnemonic = mnemonic;
    return rule;
}

// Publish rules at bytes 0-1 and 2-5; subscribe rules: bits 0-3 and 4-7 of byte 0, then
// two rules both writing byte 3.
TopicTable sampleTable() {
    TopicTable table;
    table.publish = {publishRule("t/a", "0", "2", "Temperatur"),
                     publishRule("t/b", "2", "4", "Druck")};
    table.subscribe = {subscribeRule("v/1", "0", "@a0.4@", "Ventil 1"),
                       subscribeRule("v/2", "0", "@a4.4@", "Ventil 2"),
                       subscribeRule("m/1", "2", "", "Motor"),
                       subscribeRule("m/2", "3", "", "Pumpe")};
    return table;
}

// The colour drawn at a point, and a colour as it is drawn, to compare the two.
QRgb pixel(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixel(at * widget->devicePixelRatioF());
}
QRgb drawn(const QColor& color) {
    return color.rgb();
}

} // namespace

class TestTopicCsvAndMap : public QObject {
    Q_OBJECT
private slots:
    void byteMap() {
        Editor e;
        saveTopicTable(sampleTable(), e.topicPath());
        e.open();
        TopicEditor& d = *e.editor;
        QCOMPARE(child<QTabWidget>(d, "pages")->count(), 3);
        QCOMPARE(child<QTabWidget>(d, "pages")->tabText(2), QStringLiteral("Byte Map"));
        child<QTabWidget>(d, "pages")->setCurrentIndex(2);
        QVERIFY(!child<QPushButton>(d, "deleteRowButton")->isEnabled());
        QVERIFY(!child<QPushButton>(d, "pasteRowButton")->isEnabled());
        ByteMapView* view = child<ByteMapView>(d, "byteMap");
        QTRY_VERIFY(view->isVisible());
        saveShot(d, QStringLiteral("topic_byte_map"));

        // Colours, as drawn: each rule its own, shared bits in stripes, overlaps red. The
        // colour is looked at near a cell's corner, away from its number.
        const auto corner = [&](ByteArea area, int byte) {
            return view->cellRect(area, byte).topLeft() + QPoint(3, 3);
        };
        const auto centre = [&](ByteArea area, int byte) {
            return view->cellRect(area, byte).center();
        };
        const QColor temperature = ByteMapView::ruleColor(ByteArea::Input, 0);
        const QColor pressure = ByteMapView::ruleColor(ByteArea::Input, 1);
        QVERIFY(temperature != pressure);
        QCOMPARE(pixel(view, corner(ByteArea::Input, 1)), drawn(temperature));
        QCOMPARE(pixel(view, corner(ByteArea::Input, 2)), drawn(pressure));
        QCOMPARE(pixel(view, corner(ByteArea::Input, 6)), drawn(ByteMapView::UnusedColor));
        const QRect shared = view->cellRect(ByteArea::Output, 0);
        QCOMPARE(pixel(view, shared.topLeft() + QPoint(3, 3)),
                 drawn(ByteMapView::ruleColor(ByteArea::Output, 0)));
        QCOMPARE(pixel(view, shared.topRight() + QPoint(-3, 3)),
                 drawn(ByteMapView::ruleColor(ByteArea::Output, 1)));
        QCOMPARE(pixel(view, corner(ByteArea::Output, 2)),
                 drawn(ByteMapView::ruleColor(ByteArea::Output, 2)));
        QCOMPARE(pixel(view, corner(ByteArea::Output, 3)), drawn(ByteMapView::OverlapColor));

        // The hint names the rules and the overlap.
        QCOMPARE(view->hintAt(centre(ByteArea::Output, 3)),
                 QStringLiteral("Output byte 3\nSubscribe rule 3 (Motor)\nSubscribe rule 4 "
                                "(Pumpe)\nOverlap! More than one subscribe rule writes this byte"));
        QCOMPARE(view->hintAt(shared.center()),
                 QStringLiteral("Output byte 0\nSubscribe rule 1 (Ventil 1), bits 0-3\n"
                                "Subscribe rule 2 (Ventil 2), bits 4-7"));

        // A click selects the rule under the pointer, on its own tab.
        QTest::mouseClick(view, Qt::LeftButton, {}, shared.topRight() + QPoint(-3, 3));
        QCOMPARE(child<QTabWidget>(d, "pages")->currentIndex(), 1);
        QCOMPARE(child<TopicGridView>(d, "subscribeGrid")->currentGridRow(), 2);
        QVERIFY(child<TopicGridView>(d, "subscribeGrid")->selectionModel()->isRowSelected(1, {}));
        QVERIFY(child<QPushButton>(d, "deleteRowButton")->isEnabled());
        child<QTabWidget>(d, "pages")->setCurrentIndex(2);
        QTest::mouseClick(view, Qt::LeftButton, {}, centre(ByteArea::Input, 4));
        QCOMPARE(child<QTabWidget>(d, "pages")->currentIndex(), 0);
        QCOMPARE(child<TopicGridView>(d, "publishGrid")->currentGridRow(), 2);

        // It follows edits: moving the pump off byte 3 ends the overlap.
        child<QTabWidget>(d, "pages")->setCurrentIndex(2);
        QVERIFY(view->map().hasOverlaps());
        e.model(TopicList::Subscribe)
            .setData(e.model(TopicList::Subscribe).cellIndex(4, 6), QStringLiteral("5"),
                     Qt::EditRole);
        QTRY_VERIFY(!view->map().hasOverlaps());
        QCOMPARE(pixel(view, corner(ByteArea::Output, 3)),
                 drawn(ByteMapView::ruleColor(ByteArea::Output, 2)));
        QCOMPARE(pixel(view, corner(ByteArea::Output, 6)),
                 drawn(ByteMapView::ruleColor(ByteArea::Output, 3)));
        saveShot(d, QStringLiteral("topic_byte_map_after_edit"));
    }

    // Overlapping subscribe rules are saved, with the warning that check and compile give,
    // naming the rules by the editor's rows.
    void savingOverlappingRulesWarns() {
        Editor e;
        saveTopicTable(sampleTable(), e.topicPath());
        e.open();
        // Row 6 after an empty row 5, over byte 4 of the rule in row 4.
        TopicGridModel& subscribe = e.model(TopicList::Subscribe);
        const QStringList cells = {"m/3", "N", "0", "Int", "1", "4"};
        for (int column = 1; column <= cells.size(); ++column)
            subscribe.setData(subscribe.cellIndex(6, column), cells.at(column - 1), Qt::EditRole);
        QTest::mouseClick(child<QPushButton>(*e.editor, "okButton"), Qt::LeftButton);
        QCOMPARE(e.dialogs.last(Kind::Error), QString());
        QCOMPARE(e.dialogs.last(Kind::Warning),
                 QStringLiteral("Warning: subscribe rules 3, 4 overlap: they write the same bits "
                                "of output bytes 3\n"
                                "Warning: subscribe rules 4, 6 overlap: they write the same bits "
                                "of output bytes 4"));
        QCOMPARE(readTopicFile(e.topicPath()).table.subscribe.size(), 5);
    }

    // A rule running past the byte count is drawn as an error after the last byte, hatched
    // red, and says so; the legend explains the colours; the cells per line follow the
    // width, so the map never scrolls sideways.
    void byteMapShowsRulesPastTheCountAndALegend() {
        Editor e;
        TopicTable table = sampleTable();
        table.publish.append(publishRule("t/c", "38", "4", "Zähler")); // bytes 38-41 of 40
        saveTopicTable(table, e.topicPath());
        e.open();
        TopicEditor& d = *e.editor;
        child<QTabWidget>(d, "pages")->setCurrentIndex(2);
        ByteMapView* view = child<ByteMapView>(d, "byteMap");
        QTRY_VERIFY(view->isVisible());
        const QRect past = view->cellRect(ByteArea::Input, 41);
        QCOMPARE(view->colorAt(past.center()), ByteMapView::PastCountColor);
        QCOMPARE(pixel(view, past.topLeft() + QPoint(1, 1)), drawn(ByteMapView::PastCountColor));
        QCOMPARE(view->hintAt(past.center()),
                 QStringLiteral("Input byte 41\nPublish rule 3 (Zähler)\nPast the byte count (40 "
                                "bytes): the checks refuse this rule"));
        QVERIFY(!view->cellRect(ByteArea::Input, 42).isEmpty());
        QCOMPARE(view->hintAt(view->cellRect(ByteArea::Input, 39).center()),
                 QStringLiteral("Input byte 39\nPublish rule 3 (Zähler)"));
        QTest::mouseClick(view, Qt::LeftButton, {}, past.center());
        QCOMPARE(child<QTabWidget>(d, "pages")->currentIndex(), 0);
        QCOMPARE(child<TopicGridView>(d, "publishGrid")->currentGridRow(), 3);

        child<QTabWidget>(d, "pages")->setCurrentIndex(2);
        auto* scroll = d.findChild<QScrollArea*>(QStringLiteral("TS_Byte_Map"));
        for (int width : {1100, 700, 420}) {
            d.resize(width, 600);
            QApplication::processEvents();
            const int perLine = view->cellsPerLine();
            QVERIFY2(perLine >= 8 && perLine % 8 == 0, qPrintable(QString::number(perLine)));
            QVERIFY(view->cellRect(ByteArea::Input, perLine - 1).right() < view->width());
            QVERIFY2(!scroll->horizontalScrollBar()->isVisible(),
                     qPrintable(QString::number(width)));
        }
        QVERIFY(view->cellsPerLine() < ByteMapView::CellsPerLine);
        saveShot(d, QStringLiteral("topic_byte_map_narrow"));
    }

    void exportAndImport() {
        Editor e;
        saveTopicTable(sampleTable(), e.topicPath());
        const QByteArray saved = readTestFile(e.topicPath());
        e.open();
        TopicEditor& d = *e.editor;
        QCOMPARE(child<QPushButton>(d, "exportButtonPublish")->text(), QStringLiteral("Export…"));
        QCOMPARE(child<QPushButton>(d, "importButtonSubscribe")->text(), QStringLiteral("Import…"));
        saveShot(d, QStringLiteral("topic_csv_buttons"));

        // Export writes the table as shown, an edit not yet saved included; ".csv" is added.
        e.model(TopicList::Subscribe)
            .setData(e.model(TopicList::Subscribe).cellIndex(1, 15), QStringLiteral("edited"),
                     Qt::EditRole);
        const QString csv = e.configurationFile(QStringLiteral("subscribe"));
        e.dialogs.pickedFiles = {csv};
        child<QTabWidget>(d, "pages")->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(d, "exportButtonSubscribe"), Qt::LeftButton);
        // The picker suggests a name; the file written is confirmed.
        QCOMPARE(e.dialogs.last(Kind::SaveFile),
                 e.configurationFile(QStringLiteral("A subscribe.csv")));
        QCOMPARE(e.dialogs.last(Kind::Information),
                 QStringLiteral("The rules were written to \"%1\".")
                     .arg(QDir::toNativeSeparators(csv + QStringLiteral(".csv"))));
        const QByteArray exported = readTestFile(csv + QStringLiteral(".csv"));
        QVERIFY(exported.startsWith("\xEF\xBB\xBFTopic,Retained,QoS,"));
        QVERIFY(exported.contains(",edited\r\n"));

        // Import fills the table without saving; the map follows.
        writeTestFile(csv + QStringLiteral(".csv"),
                      "Topic;QoS;DataType;Dimension;Position;Mnemonic\r\n"
                      "neu/1;1;Float;4;4;Durchfluss\r\n");
        e.dialogs.pickedFiles = {csv + QStringLiteral(".csv")};
        QTest::mouseClick(child<QPushButton>(d, "importButtonSubscribe"), Qt::LeftButton);
        QCOMPARE(e.dialogs.last(Kind::Information),
                 QStringLiteral("1 rules imported. OK saves them, Cancel discards them."));
        QCOMPARE(e.model(TopicList::Subscribe).cellText(1, 1), QStringLiteral("neu/1"));
        QCOMPARE(e.model(TopicList::Subscribe).cellText(1, 15), QStringLiteral("Durchfluss"));
        QCOMPARE(e.model(TopicList::Subscribe).cellText(2, 1), QString());
        QCOMPARE(d.topicTable().publish, sampleTable().publish);
        QCOMPARE(readTestFile(e.topicPath()), saved);
        child<QTabWidget>(d, "pages")->setCurrentIndex(2); // the map, rebuilt when it is shown
        QTRY_COMPARE(child<ByteMapView>(d, "byteMap")->map().outputs.at(4).size(), 1);

        // Cancel: the configuration is as it was, and so is the next opening.
        QTest::mouseClick(child<QPushButton>(d, "cancelButton"), Qt::LeftButton);
        QCOMPARE(readTestFile(e.topicPath()), saved);
        e.open();
        QCOMPARE(d.topicTable().subscribe, sampleTable().subscribe);

        // A refused file: its line and column in an error, the table untouched.
        writeTestFile(csv + QStringLiteral(".csv"),
                      "Topic,DataType,Dimension,Position\nok,Int,2,0\nbad,Int,2,8\n");
        e.dialogs.pickedFiles = {csv + QStringLiteral(".csv")};
        e.dialogs.clear();
        child<QTabWidget>(d, "pages")->setCurrentIndex(1);
        QTest::mouseClick(child<QPushButton>(d, "importButtonSubscribe"), Qt::LeftButton);
        QVERIFY2(e.dialogs.last(Kind::Error)
                     .contains(QStringLiteral("line 3, column 4: \"Position\": Error row 2!! "
                                              "[MQTT Subscribe] Position must be beetween 0 "
                                              "and 7")),
                 qPrintable(e.dialogs.last(Kind::Error)));
        QCOMPARE(d.topicTable().subscribe, sampleTable().subscribe);

        // Import then OK saves the imported rules.
        writeTestFile(csv + QStringLiteral(".csv"),
                      "Topic,QoS,DataType,Dimension,Position\nok,0,Int,2,6\n");
        e.dialogs.pickedFiles = {csv + QStringLiteral(".csv")};
        QTest::mouseClick(child<QPushButton>(d, "importButtonSubscribe"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
        QCOMPARE(readTopicFile(e.topicPath()).table.subscribe.size(), 1);
        QCOMPARE(readTopicFile(e.topicPath()).table.subscribe.first().position,
                 QStringLiteral("6"));

        // A cancelled picker does nothing.
        e.open();
        e.dialogs.clear();
        QTest::mouseClick(child<QPushButton>(d, "importButtonPublish"), Qt::LeftButton);
        QCOMPARE(d.topicTable().publish, sampleTable().publish);
        QCOMPARE(e.dialogs.shown.size(), 1);
    }
};

QTEST_MAIN(TestTopicCsvAndMap)
#include "test_topic_csv_and_map.moc"
