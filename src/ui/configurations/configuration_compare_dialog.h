#pragma once

#include <QDialog>

struct ConfigurationDiff;
class TextTable;
class QTableWidget;

// A read-only side-by-side view of what differs between two configurations: one line per
// parameter or rule field, the left configuration's value beside the right one's.
class ConfigurationCompareDialog : public QDialog {
    Q_OBJECT
public:
    ConfigurationCompareDialog(const ConfigurationDiff& diff, const QString& leftName,
                               const QString& rightName, const TextTable& texts,
                               QWidget* parent = nullptr);

private:
    QTableWidget* differencesGrid_ = nullptr;
};
