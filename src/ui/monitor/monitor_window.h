#pragma once

#include "monitor/monitor_configuration.h"
#include "monitor/monitor_session.h"
#include "monitor/monitor_store.h"
#include "texts/text_table.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class ClickableLabel;
class MarkedByteMapView;
class MonitorPlot;
class MonitorRulesModel;
class UserDialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;

// The live monitor of a configuration: connects to its broker as the broker test does and
// shows every rule's messages as they arrive (one line per rule), the messages no rule takes,
// a plot of the selected rules' numbers and the selected rule's bytes in the byte map.
// Messages are received and decoded on the session's thread; the view takes a snapshot a few
// times a second, so it answers at any message rate. Test values go to a subscribe rule only
// once sending is switched on, each after a confirmation naming topic and payload.
class MonitorWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int RefreshMs = 250;
    static constexpr int MaxPlottedRules = 8;

    static constexpr int LastValueColumn = 3;

    // texts is the program's table: applyTexts() takes it again after a change of language.
    // The window is a top-level window of its own; it closes when parent is destroyed.
    MonitorWindow(MonitorConfiguration configuration, const TextTable& texts, UserDialogs& dialogs,
                  QWidget* parent = nullptr);
    ~MonitorWindow() override; // ends the session and waits for its thread

    void connectBroker();
    void disconnectBroker();
    bool isConnected() const { return connected_; }
    // Takes a snapshot and redraws (the timer's work; tests call it to see at once).
    void refresh();
    // Shows the texts of the program's table again (after a change of language).
    Q_INVOKABLE void applyTexts();
    int reconnections() const { return connection_.reconnections; }

    MonitorStore& store() { return *store_; }
    MonitorRulesModel* model() const { return model_; }
    QTableView* rulesView() const { return rules_; }
    MonitorPlot* plot() const { return plot_; }
    MarkedByteMapView* byteMap() const { return byteMap_; }
    QListWidget* unmatchedList() const { return unmatched_; }
    QListWidget* sentList() const { return sent_; }
    QLabel* status() const { return status_; }
    QCheckBox* watchSubscribeRules() const { return watchSubscribe_; }
    QCheckBox* sendingAllowed() const { return sendingAllowed_; }
    QLineEdit* sendValue() const { return sendValue_; }
    QSpinBox* notSeenSeconds() const { return notSeen_; }
    QPushButton* connectButton() const { return connect_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* sendButton() const { return send_; }

signals:
    // A send has been answered (sent or failed) and listed.
    void sendFinished();
    void sessionEnded();

protected:
    // The byte map's viewport: the map learns how much of it is seen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildStore();
    void togglePause();
    void exportCsv();
    void sendTestValue();
    void showSent(const SendResult& result);
    void showEnded(const QString& reason);
    void selectionChanged();
    // The timer's refresh, the table and the plot by turns, so that no one event of the GUI
    // both lays out the table and redraws the plot; skipped when the receiving thread holds
    // the store at the moment.
    void refreshUnlessBusy();
    // The table, the unmatched list and their captions.
    void showSnapshot(MonitorSnapshot snap, qint64 now);
    PlotRequest plotRequest() const;
    // Redraws the plot from the snapshot when the store's generation, the plotted rules or
    // the plot's width changed since the last time.
    void updatePlot(const MonitorSnapshot& snap);
    void updateSendState();
    int currentRule() const;
    // The table's column widths for the texts in force.
    void sizeColumns();
    // The status line: the connection's state, the reconnections, "Paused".
    void showStatus();

    MonitorConfiguration configuration_;
    TextTable texts_; // a copy: the session thread reads it
    const TextTable* appTexts_ = nullptr;
    UserDialogs& dialogs_;
    std::unique_ptr<MonitorStore> store_;
    std::unique_ptr<MonitorSession> session_;
    bool storeWatchesSubscribeRules_ = false;
    bool connected_ = false;
    bool paused_ = false;
    struct Connection {
        enum State { Idle, Connecting, Connected, Waiting, Ended } state = Idle;
        QString reason; // of the loss (Waiting) or the end (Ended)
        int delayMs = 0;
        int attempt = 0;
        int reconnections = 0;
    } connection_;
    qint64 shownUnmatchedCount_ = 0;
    QTimer timer_;
    bool plotsTurn_ = false;
    struct Plotted {
        quint64 generation = ~quint64(0);
        QList<int> rules;
        int columns = 0;
    } plotted_;

    MonitorRulesModel* model_ = nullptr;
    QTableView* rules_ = nullptr;
    MonitorPlot* plot_ = nullptr;
    MarkedByteMapView* byteMap_ = nullptr;
    QWidget* mapViewport_ = nullptr;
    QListWidget* unmatched_ = nullptr;
    QLabel* unmatchedCaption_ = nullptr;
    QListWidget* sent_ = nullptr;
    QLabel* status_ = nullptr;
    QCheckBox* watchSubscribe_ = nullptr;
    QCheckBox* sendingAllowed_ = nullptr;
    QLineEdit* sendValue_ = nullptr;
    QSpinBox* notSeen_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* send_ = nullptr;
    QLabel* notSeenLabel_ = nullptr;
    QLabel* sendValueLabel_ = nullptr;
    QLabel* sentCaption_ = nullptr;
    ClickableLabel* sendingAllowedCaption_ = nullptr;
};
