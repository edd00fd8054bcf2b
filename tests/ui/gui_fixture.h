#pragma once

// A whole configurator on a fresh program directory, with scripted message boxes and modal
// dialogs that run by a script instead of an event loop of their own.

#include "screenshots.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"
#include "ui/main_window/configurator.h"
#include "ui/main_window/main_window.h"
#include "workspace/app_state.h"

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

struct GuiProgram {
    QTemporaryDir dir;
    AppState state;
    ScriptedDialogs dialogs;
    std::unique_ptr<Configurator> ui;
    // The dialogs run modally so far, in order (their object names).
    QStringList modalRuns;
    // Acts on a modal dialog while it is shown; leaving it open means Cancel.
    std::function<void(QDialog&)> script;

    // prepare runs on the program directory before the start-up steps.
    explicit GuiProgram(const std::function<void(const QString& programDir)>& prepare = {}) {
        if (prepare) prepare(dir.path());
        state.startUp(dir.path());
        ui = std::make_unique<Configurator>(state, dialogs);
        main().runModal = [this](QDialog& dialog) {
            modalRuns.append(dialog.objectName());
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            if (script) script(dialog);
            const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
            dialog.hide();
            return result;
        };
    }

    MainWindow& main() { return ui->mainWindow(); }
    QString path(const QString& relative) const { return QDir(dir.path()).filePath(relative); }
    QString configurations() const { return state.workspace.configurationsDir; }
};
