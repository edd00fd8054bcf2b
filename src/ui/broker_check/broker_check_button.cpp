/*
 * Holds the button that starts a broker test, with its caption and hint from the session's text
 * table. A click runs startTest through runStep with the dialogs. startTest asks shownValues_ for
 * the values at that moment and hands them to the on-demand broker check over this widget's
 * window.
 */
#include "ui/broker_check/broker_check_button.h"

#include "common/text_index.h"
#include "ui/error_handler.h"
#include "ui/on_demand/on_demand_features.h"
#include "workspace/app_session.h"

#include <QHBoxLayout>
#include <QPushButton>

BrokerCheckButton::BrokerCheckButton(AppSession& state, UserDialogs& dialogs,
                                     std::function<CommParams()> shownValues, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs), shownValues_(std::move(shownValues)) {
    setObjectName(QStringLiteral("Row_BrokerCheck"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addStretch(1);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("Btn_TestBroker"));
    button_->setAutoDefault(false);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this,
            [this] { runStep(dialogs_, [this] { startTest(); }); });
    applyTexts();
}

// Reads the session's current texts, so calling it again after a language change updates both
// caption and hint.
void BrokerCheckButton::applyTexts() {
    button_->setText(state_.texts.text(BrokerText::Button));
    button_->setToolTip(state_.texts.text(BrokerText::ButtonHint));
}

void BrokerCheckButton::startTest() {
    onDemandFeatures(state_.texts)
        .startBrokerCheck(state_.configurationDir, shownValues_(), state_.texts, window());
}
