#include "gui_command_line.h"
#include "ui/error_handler.h"
#include "ui/guarded_application.h"
#include "ui/main_window/configurator.h"
#include "ui/main_window/data_folder_notice.h"
#include "ui/main_window/main_window.h"
#include "ui/widget_dialogs.h"
#include "workspace/app_state.h"
#include "workspace/data_folder.h"

#include <QEvent>
#include <QIcon>
#include <QTimer>

#include <cstdio>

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

// The program's icon in every size the packages install (packaging/icons), for the title bar
// and the task bar: the same in a portable folder as installed.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/qs40283-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = answerWithoutWindows(argc, argv)) return *status;
    // The menu entry's name: the window's application id on Wayland, the desktop's tie
    // between the window and its entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tarvix.qs40283"));
    WidgetDialogs dialogs;
    GuardedApplication app(argc, argv, dialogs);
    QApplication::setWindowIcon(programIcon());
    const GuiCommandLine commandLine = GuiCommandLine::parse(QCoreApplication::arguments());
    if (!commandLine.wrongUsage.isEmpty()) {
        attachParentConsole();
        std::fputs(
            qPrintable(QStringLiteral("qs40283: %1\n%2").arg(commandLine.wrongUsage, guiUsage())),
            stderr);
        return 2;
    }

    AppState& state = appState();
    // The start must complete whatever goes wrong in it.
    runStep(dialogs, [&] {
        state.startUp(workspaceFor(QCoreApplication::applicationDirPath(), commandLine.dataDir));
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
    // An archive opened from the file manager: its import starts once the window is up.
    if (!commandLine.archive.isEmpty())
        QTimer::singleShot(0, &window,
                           [&window, &commandLine] { window.openArchive(commandLine.archive); });
    return app.exec();
}
