#include "ui/topic_editor/rule_csv_bar.h"

#include "texts/text_table.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int TextExport = 5040;
constexpr int TextImport = 5041;
constexpr int TextExportHint = 5042;
constexpr int TextImportHint = 5043;

QPushButton* addButton(QWidget* parent, QHBoxLayout* layout, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    // Enter belongs to the tables, never to a button.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

RuleCsvBar::RuleCsvBar(const QString& listName, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    exportButton = addButton(this, layout, QStringLiteral("Btn_Export_") + listName);
    importButton = addButton(this, layout, QStringLiteral("Btn_Import_") + listName);
    layout->addStretch();
}

void RuleCsvBar::setTexts(const TextTable& texts) {
    exportButton->setText(texts.text(TextExport));
    importButton->setText(texts.text(TextImport));
    exportButton->setToolTip(texts.text(TextExportHint));
    importButton->setToolTip(texts.text(TextImportHint));
}
