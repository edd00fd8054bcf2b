#include "ui/configurator.h"
#include "ui/error_handler.h"
#include "ui/main_window.h"
#include "ui/widget_dialogs.h"
#include "workspace/app_state.h"

int main(int argc, char** argv) {
    WidgetDialogs dialogs;
    GuardedApplication app(argc, argv, dialogs);

    AppState& state = App();
    // The start must complete whatever goes wrong in it.
    runStep(dialogs, [&] { state.startUp(QCoreApplication::applicationDirPath()); });
    dialogs.setTexts(&state.texts);

    Configurator configurator(state, dialogs);
    MainWindow& window = configurator.mainWindow();
    // Centred on the screen as every window (keepOnScreen).
    window.show();
    return app.exec();
}
