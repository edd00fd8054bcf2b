/*
 * Builds a bar with the export button and then the import button, laid out left to right with a
 * stretch after them, and passes their clicks on as the bar's exportClicked and importClicked
 * signals. Each button's object name joins a fixed prefix with the list name, for example
 * "exportButtonPublish", so the bars of the two tables differ. setTexts sets the captions and
 * tooltips from the text table.
 */
#include "ui/topic_editor/rule_csv_bar.h"

#include "common/text_index.h"
#include "texts/text_table.h"
#include "ui/widgets/ui_style.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton* addBarButton(QWidget* parent, QHBoxLayout* layout, const QString& name) {
    QPushButton* button = addButton(parent, name);
    layout->addWidget(button);
    return button;
}

} // namespace

RuleCsvBar::RuleCsvBar(const QString& listName, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list name makes the object name unique per table, so the publish bar and the subscribe
    // bar can be told apart.
    exportButton_ = addBarButton(this, layout, QStringLiteral("exportButton") + listName);
    importButton_ = addBarButton(this, layout, QStringLiteral("importButton") + listName);
    // The stretch keeps both buttons at their own width at the left edge instead of spreading them
    // across the bar.
    layout->addStretch();
    connect(exportButton_, &QPushButton::clicked, this, &RuleCsvBar::exportClicked);
    connect(importButton_, &QPushButton::clicked, this, &RuleCsvBar::importClicked);
}

void RuleCsvBar::setTexts(const TextTable& texts) {
    exportButton_->setText(texts.text(TextRulesExport));
    importButton_->setText(texts.text(TextRulesImport));
    exportButton_->setToolTip(texts.text(TextExportHint));
    importButton_->setToolTip(texts.text(TextImportHint));
}
