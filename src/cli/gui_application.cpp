#include "cli/gui_application.h"

#include <QGuiApplication>

namespace {

QtMessageHandler previousHandler = nullptr;

void dropNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only critical and fatal messages reach the previous handler; the others are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg) previousHandler(type, context, message);
}

} // namespace

std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(dropNotes);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    // Restoring the previous handler limits the filtering to the application's startup.
    qInstallMessageHandler(previousHandler);
    return app;
}
