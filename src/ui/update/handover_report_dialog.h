#pragma once

#include "workspace/handover_record.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TextTable;

// Asks for what the hand-over report names beside the configuration: the customer, the site,
// the device's serial number and its firmware version, starting from those remembered for the
// configuration. Accepted by its save button; the caller remembers the fields and saves.
class HandoverReportDialog : public QDialog {
    Q_OBJECT
public:
    HandoverReportDialog(const HandoverFields& fields, const TextTable& texts,
                         QWidget* parent = nullptr);

    HandoverFields fields() const;

private:
    QLineEdit* customerEdit_ = nullptr;
    QLineEdit* siteEdit_ = nullptr;
    QLineEdit* serialNumberEdit_ = nullptr;
    QLineEdit* firmwareVersionEdit_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};
