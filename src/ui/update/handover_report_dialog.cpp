/*
 * Builds a form of four line edits, filled from the HandoverFields passed in, with a save button
 * that accepts the dialog and a cancel button that rejects it. The caller runs the dialog and, on
 * acceptance, reads fields(). fields() returns the four texts, trimmed, in the order the
 * constructor took them: customer, site, serial number, firmware version. The dialog keeps no copy
 * of the fields, only the edits, so fields() reflects whatever the user last typed.
 */
#include "ui/update/handover_report_dialog.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Adds one captioned row holding an edit filled with value. The form takes the edit into its
// layout, so the dialog owns it once the form is installed in the dialog's layout.
QLineEdit* addField(QFormLayout* form, const char* name, const QString& caption,
                    const QString& value) {
    auto* edit = new QLineEdit(value);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(260);
    form->addRow(caption, edit);
    return edit;
}

} // namespace

HandoverReportDialog::HandoverReportDialog(const HandoverFields& fields, const TextTable& texts,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("HandoverReportDialog"));
    applyBaseFont(this);
    setWindowTitle(texts.text(TextHandOverReport));
    auto* form = new QFormLayout;
    customerEdit_ = addField(form, "customerEdit", texts.text(TextCustomer), fields.customer);
    siteEdit_ = addField(form, "siteEdit", texts.text(TextSite), fields.site);
    serialNumberEdit_ =
        addField(form, "serialNumberEdit", texts.text(TextSerialNumber), fields.serialNumber);
    firmwareVersionEdit_ = addField(form, "firmwareVersionEdit", texts.text(TextFirmwareVersion),
                                    fields.firmwareVersion);
    auto* note = new QLabel(texts.text(TextRememberedHere));
    note->setObjectName(QStringLiteral("rememberedLabel"));
    note->setWordWrap(true);
    saveButton_ = new QPushButton(texts.text(TextSaveAsPdf));
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setDefault(true);
    cancelButton_ = new QPushButton(texts.text(TextUpdateCancel));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    // Only the save button is the default, so Enter in any edit saves. Cancel does not take over
    // Enter when it has the focus.
    cancelButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);
    adjustSize();
    // Runs after adjustSize, so the size it keeps on screen is the final one.
    keepOnScreen(this);
}

HandoverFields HandoverReportDialog::fields() const {
    // Trimmed, so spaces around a typed value are not passed back to the caller.
    return {customerEdit_->text().trimmed(), siteEdit_->text().trimmed(),
            serialNumberEdit_->text().trimmed(), firmwareVersionEdit_->text().trimmed()};
}
