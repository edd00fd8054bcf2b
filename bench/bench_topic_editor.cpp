// The MQTT topic editor on a full configuration (1024 publish and 1024 subscribe rules with
// 60-character topics, templates and mnemonics): opening it (reading both configuration files,
// rebuilding both tables, showing and painting the dialog), and Insert Row / Delete Row on
// row 1 of a full table, repaint included; the first opening as a user sees it (the dialog
// made, filled, laid out and painted); keys typed into a cell while the byte map follows the
// edits. Targets: the first opening under 20 ms, a re-opening under 150 ms, a row command
// under 20 ms, no key waiting more than 16 ms, the whole program's peak resident memory
// under 150 MiB (reported with each benchmark); the commands over whole tables (undo of a
// 1,024-row paste, a filter key, fill series, placing) further down. Runs offscreen.

#include "topics/topic_grid_rules.h"
#include "topics/topic_table.h"
#include "ui/topic_editor/topic_editor.h"
#include "ui/topic_editor/topic_grid_model.h"
#include "ui/topic_editor/topic_grid_view.h"
#include "ui/topic_editor/topic_template_dialog.h"
#include "ui/user_dialogs.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

// Answers every question with Yes and keeps nothing.
class YesDialogs : public UserDialogs {
public:
    void showError(const QString& text) override { qFatal("error: %s", qPrintable(text)); }
    void showWarning(const QString&) override {}
    void showInformation(const QString&) override {}
    bool askYesNo(const QString&) override { return true; }
    Answer askYesNoCancel(const QString&) override { return Answer::Yes; }
    QString pickOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString pickSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

QString filled(const char* prefix, int i) {
    return (QLatin1String(prefix) + QString::number(i)).leftJustified(60, u'x');
}

TopicTable fullTable() {
    TopicTable table;
    for (int i = 1; i <= TopicEditorRows; ++i) {
        PublishRule p;
        p.topic = filled("plant/publish/", i);
        p.retained = QStringLiteral("Y");
        p.qos = QStringLiteral("1");
        p.dataType = QStringLiteral("Int");
        p.dimension = QStringLiteral("2");
        p.position = QString::number(i % 240);
        p.formatHex = QStringLiteral("N");
        p.templateText = QStringLiteral("{\"value\": $VALUE$}").leftJustified(60, u' ');
        p.onChange = p.onCommand = p.onTimer = QStringLiteral("Y");
        p.time = QStringLiteral("1000");
        p.swap = p.swapWord = QStringLiteral("N");
        p.mnemonic = filled("publish rule ", i);
        table.publish.append(p);

        SubscribeRule s;
        s.topic = filled("plant/subscribe/", i);
        s.retained = QStringLiteral("N");
        s.qos = QStringLiteral("0");
        s.dataType = QStringLiteral("Float");
        s.dimension = QStringLiteral("4");
        s.position = QString::number(i % 240);
        s.formatHex = QStringLiteral("N");
        s.templateText = QStringLiteral("{\"set\": $VALUE$}").leftJustified(60, u' ');
        s.swap = s.swapWord = QStringLiteral("N");
        s.mnemonic = filled("subscribe rule ", i);
        table.subscribe.append(s);
    }
    return table;
}

double peakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// One program directory with the full configuration open and both dialogs created.
struct Fixture {
    QTemporaryDir dir;
    AppState state;
    YesDialogs dialogs;
    std::unique_ptr<TopicTemplateDialog> templateDialog;
    std::unique_ptr<TopicEditor> editor;

    Fixture() {
        state.startUp(dir.path());
        createConfiguration(state.workspace.configurationsDir, QStringLiteral("Full"));
        state.openConfiguration(QStringLiteral("Full"));
        saveTopicTable(fullTable(),
                       QDir(state.configurationDir).filePath(QStringLiteral("MQTT_Set_Topic.xml")));
        templateDialog = std::make_unique<TopicTemplateDialog>(state);
        editor = std::make_unique<TopicEditor>(state, dialogs, *templateDialog);
    }

    void open() {
        editor->prepareShowing();
        editor->show();
        QApplication::processEvents(); // layout and first paint
    }
};

// Made on first use, destroyed before the application object.
std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_OpenEditor(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.open();
        state.PauseTiming();
        f.editor->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

// The first opening: a new dialog each time, as the main window makes one, filled from both
// files, shown, laid out and painted once.
void BM_FirstOpen(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto editor = std::make_unique<TopicEditor>(f.state, f.dialogs, *f.templateDialog);
        editor->prepareShowing();
        editor->show();
        QApplication::processEvents(); // layout and first paint
        state.PauseTiming();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peakMiB();
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond);

// Keys typed into a Position cell of the full subscribe table, then Enter: each key is timed
// from its press to the end of everything it causes (the cell's repaint; after Enter the
// byte map rebuilt from both tables). Reports the slowest key and the slowest Enter.
void BM_KeystrokeWithMap(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    f.editor->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(1);
    TopicGridView* view = f.editor->table(TopicList::Subscribe);
    TopicGridModel* model = f.editor->model(TopicList::Subscribe);
    constexpr int PositionColumn = 6;
    QApplication::processEvents();
    double worstKey = 0;
    double worstEnter = 0;
    int round = 0;
    const auto timed = [](auto&& action) {
        QElapsedTimer timer;
        timer.start();
        action();
        QApplication::processEvents();
        QApplication::processEvents(); // the map's refresh, queued for the next turn
        return double(timer.nsecsElapsed()) / 1e6;
    };
    for (auto _ : state) {
        const int row = 1 + (round++ % 200);
        view->setCurrentCell(row, PositionColumn);
        view->edit(model->cellIndex(row, PositionColumn));
        QApplication::processEvents();
        QLineEdit* cell = view->viewport()->findChild<QLineEdit*>();
        if (!cell) qFatal("no cell editor");
        cell->selectAll();
        for (const char* key : {"1", "2", "3"})
            worstKey =
                std::max(worstKey, timed([&] { QTest::keyClicks(cell, QLatin1String(key)); }));
        worstEnter = std::max(worstEnter, timed([&] { QTest::keyClick(cell, Qt::Key_Return); }));
    }
    f.editor->hide();
    state.counters["worst_key_ms"] = worstKey;
    state.counters["worst_enter_ms"] = worstEnter;
}
BENCHMARK(BM_KeystrokeWithMap)->Unit(benchmark::kMillisecond)->Iterations(60);

// A row command on row 1 of the full table of the list, the table restored between runs.
template <class Command>
void runRowCommand(benchmark::State& state, TopicList list, Command command) {
    Fixture& f = fixture();
    f.open();
    f.editor->findChild<QTabWidget*>(QStringLiteral("pages"))
        ->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    TopicGridModel* model = f.editor->model(list);
    const TextGrid full = model->grid();
    for (auto _ : state) {
        state.PauseTiming();
        model->setGrid(full);
        f.editor->table(list)->setCurrentCell(1, 1);
        QApplication::processEvents();
        state.ResumeTiming();
        command(*f.editor);
        QApplication::processEvents(); // the repaint of the moved rows
    }
    f.editor->hide();
    state.counters["peak_MiB"] = peakMiB();
}

void BM_InsertRow(benchmark::State& state) {
    runRowCommand(state, TopicList::Publish, [](TopicEditor& e) { e.insertRowClicked(); });
}
BENCHMARK(BM_InsertRow)->Unit(benchmark::kMillisecond);

void BM_DeleteRow(benchmark::State& state) {
    runRowCommand(state, TopicList::Subscribe, [](TopicEditor& e) { e.deleteRowClicked(); });
}
BENCHMARK(BM_DeleteRow)->Unit(benchmark::kMillisecond);

// The commands over a whole table (each run timed from the command to the end of its
// repaint; a set number of runs, as each needs a long untimed set-up): undo of a 1,024-row paste,
// one key typed into the filter, fill series over 1,024 rows and placing 1,024 rules. Targets:
// under 50 ms each, the key under 16 ms.
void selectAllRows(Fixture& f, TopicList list) {
    f.editor->findChild<QTabWidget*>(QStringLiteral("pages"))
        ->setCurrentIndex(list == TopicList::Publish ? 0 : 1);
    f.editor->table(list)->selectGridRows(1, TopicEditorRows);
    QApplication::processEvents();
}

void BM_UndoPaste1024(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    selectAllRows(f, TopicList::Publish);
    f.editor->copySelection();
    for (auto _ : state) {
        state.PauseTiming();
        // Into an empty table, so that every cell of the 1,024 rows changes.
        f.editor->model(TopicList::Publish)->setGrid(emptyTopicGrid(TopicList::Publish));
        f.editor->table(TopicList::Publish)->selectGridRows(1, 1);
        f.editor->pasteClipboard();
        if (f.editor->undoStack()->count() == 0) qFatal("nothing pasted");
        QApplication::processEvents();
        state.ResumeTiming();
        f.editor->undoStack()->undo();
        QApplication::processEvents();
    }
    f.editor->hide();
}
BENCHMARK(BM_UndoPaste1024)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FilterKeystroke(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    f.editor->showFilter();
    auto* filter = f.editor->findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    QTest::keyClicks(filter, QStringLiteral("plant/publish/1"));
    QApplication::processEvents();
    int round = 0;
    for (auto _ : state) {
        // A digit typed, then taken back: 1, 10-19, 100-199... and back.
        if (round++ % 2 == 0)
            QTest::keyClick(filter, Qt::Key_2);
        else
            QTest::keyClick(filter, Qt::Key_Backspace);
        QApplication::processEvents();
    }
    filter->clear();
    f.editor->hide();
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_FillSeries1024(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    TopicGridModel* model = f.editor->model(TopicList::Publish);
    const TextGrid full = model->grid();
    for (auto _ : state) {
        state.PauseTiming();
        model->setGrid(full);
        selectAllRows(f, TopicList::Publish);
        state.ResumeTiming();
        const int before = f.editor->undoStack()->count();
        f.editor->fillSeriesSelection();
        QApplication::processEvents();
        if (f.editor->undoStack()->count() == before) qFatal("fill series changed nothing");
    }
    f.editor->hide();
}
BENCHMARK(BM_FillSeries1024)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Place1024(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    TopicGridModel* model = f.editor->model(TopicList::Subscribe);
    const TextGrid full = model->grid();
    for (auto _ : state) {
        state.PauseTiming();
        model->setGrid(full);
        selectAllRows(f, TopicList::Subscribe);
        state.ResumeTiming();
        const int before = f.editor->undoStack()->count();
        f.editor->placeSelection();
        QApplication::processEvents();
        if (f.editor->undoStack()->count() == before) qFatal("placing changed nothing");
    }
    f.editor->hide();
}
BENCHMARK(BM_Place1024)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    std::printf("peak resident memory of the whole program: %.1f MiB\n", peakMiB());
    return 0;
}
