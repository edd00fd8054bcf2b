// The Open Configuration dialog with 1,000 configurations: made, filled (the folders listed and
// sorted), shown, laid out and painted once, as the user waits for it; and one key typed into
// its filter with the list following. Target: the first paint in under 200 ms.

#include "ui/configurations/open_configuration_dialog.h"
#include "ui/user_dialogs.h"
#include "workspace/app_state.h"
#include "workspace/configurations.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Configurations = 1000;

// Asks nothing here; an error would end the benchmark.
class SilentDialogs : public UserDialogs {
public:
    void showError(const QString& text) override { qFatal("error: %s", qPrintable(text)); }
    void showWarning(const QString&) override {}
    void showInformation(const QString&) override {}
    bool askYesNo(const QString&) override { return false; }
    Answer askYesNoCancel(const QString&) override { return Answer::Cancel; }
    QString pickOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString pickSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};

struct Fixture {
    QTemporaryDir dir;
    AppState state;
    SilentDialogs dialogs;

    Fixture() {
        state.startUp(dir.path());
        for (int i = 0; i < Configurations; ++i)
            createConfiguration(state.workspace.configurationsDir,
                                QStringLiteral("Plant %1 line %2").arg(i / 10).arg(i % 10));
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture& fixture() {
    if (!theFixture) theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_OpenDialogFirstPaint(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto dialog = std::make_unique<OpenConfigurationDialog>(f.state, f.dialogs);
        dialog->show();
        QApplication::processEvents(); // layout and first paint
        state.PauseTiming();
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialogFirstPaint)->Unit(benchmark::kMillisecond);

// One key typed into the filter: every row shown or hidden, the list repainted.
void BM_OpenDialogFilterKey(benchmark::State& state) {
    Fixture& f = fixture();
    OpenConfigurationDialog dialog(f.state, f.dialogs);
    dialog.show();
    QApplication::processEvents();
    auto* filter = dialog.findChild<QLineEdit*>(QStringLiteral("filterEdit"));
    for (auto _ : state) {
        QTest::keyClick(filter, Qt::Key_9);
        QApplication::processEvents();
        state.PauseTiming();
        filter->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialogFilterKey)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
