#pragma once

#include "params/comm_params.h"

#include <QWidget>

#include <functional>

struct AppSession;
class QPushButton;
class UserDialogs;

// The "Test Broker Connection" row of the MQTT panel: tests the values the editor shows at
// the moment of the click, saved or not, in a BrokerCheckWindow over the editor.
class BrokerCheckButton : public QWidget {
    Q_OBJECT
public:
    BrokerCheckButton(AppSession& state, UserDialogs& dialogs,
                      std::function<CommParams()> shownValues, QWidget* parent = nullptr);

    void applyTexts();
    QPushButton* button() const { return button_; }

private:
    void startTest();

    AppSession& state_;
    UserDialogs& dialogs_;
    std::function<CommParams()> shownValues_;
    QPushButton* button_ = nullptr;
};
