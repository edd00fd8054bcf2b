#include "ui/error_handler.h"
#include "ui/guarded_application.h"
#include "ui/main_window/configurator.h"
#include "ui/main_window/data_folder_notice.h"
#include "ui/main_window/main_window.h"
#include "ui/widget_dialogs.h"
#include "workspace/app_state.h"
#include "workspace/data_folder.h"

#include <QEvent>
#include <QTimer>

namespace {

// "--data-dir DIR" or "--data-dir=DIR" names the data folder (data_folder.h); "" when absent.
QString dataDirOption(const QStringList& arguments) {
    const QString option = QStringLiteral("--data-dir");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == option && i + 1 < arguments.size()) return arguments.at(i + 1);
        if (arguments.at(i).startsWith(option + QLatin1Char('=')))
            return arguments.at(i).mid(option.size() + 1);
    }
    return {};
}

} // namespace

namespace {

// For the start-up figure (bench/figures.sh): with QS_QUIT_AFTER_FIRST_PAINT set, the
// program ends once the main window has been painted for the first time.
class QuitAfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    WidgetDialogs dialogs;
    GuardedApplication app(argc, argv, dialogs);

    AppState& state = appState();
    // The start must complete whatever goes wrong in it.
    runStep(dialogs, [&] {
        state.startUp(workspaceFor(QCoreApplication::applicationDirPath(),
                                   dataDirOption(QCoreApplication::arguments())));
    });
    dialogs.setTexts(&state.texts);

    Configurator configurator(state, dialogs);
    MainWindow& window = configurator.mainWindow();
    // Centred on the screen as every window (keepOnScreen).
    QuitAfterFirstPaint firstPaint;
    if (qEnvironmentVariableIsSet("QS_QUIT_AFTER_FIRST_PAINT"))
        window.installEventFilter(&firstPaint);
    window.show();
    showDataFolderProblem(state, dialogs);
    return app.exec();
}
