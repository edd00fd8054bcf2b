#pragma once

#include <QCoreApplication>

#include <memory>

// The application object of a command that lays out text (the PDF report): a
// QGuiApplication on the offscreen platform, so no display is needed. Qt's notes about
// the desktop session it looks for while starting (such as "XDG_RUNTIME_DIR not set") are
// not the user's concern on a command line and are not printed; errors still are.
std::unique_ptr<QCoreApplication> makeGuiApplication(int& argc, char** argv);
