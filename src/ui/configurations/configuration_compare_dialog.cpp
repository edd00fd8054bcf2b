/*
 * Builds a read-only three-column grid from a ConfigurationDiff: each parameter difference and
 * each rule difference becomes one row. The rows show the captions and values the editors show,
 * and their tooltips hold the stored names and values. linesOf does the translation through the
 * compare_captions functions. The constructor only lays out the rows and a Close button.
 */
#include "ui/configurations/configuration_compare_dialog.h"

#include "common/text_index.h"
#include "compare/configuration_diff.h"
#include "texts/text_table.h"
#include "ui/configurations/compare_captions.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

// A difference as shown (the editors' captions and values) and as stored (the hints).
struct Line {
    // The three shown texts fill the grid's columns in this order: what differs, left value, right
    // value.
    QString what;
    QString left;
    QString right;
    // The raw texts become the tooltips of the same columns; an empty raw text makes the tooltip
    // repeat the shown text.
    QString rawWhat;
    QString rawLeft;
    QString rawRight;
};

// Parameter lines come first, in the order of diff.params, followed by rule lines in the order of
// diff.rules.
QList<Line> linesOf(const ConfigurationDiff& diff, const TextTable& texts) {
    QList<Line> lines;
    for (const ParamDifference& p : diff.params) {
        const QString what = paramCaption(p.name, texts);
        // For a secret, both sides read TextDiffers and the raw values stay empty, so the stored
        // secret reaches neither the cells nor their tooltips.
        if (p.secret)
            lines.append({what, texts.text(TextDiffers), texts.text(TextDiffers), p.name, {}, {}});
        else
            lines.append({what, paramShownValue(p.name, p.left, texts),
                          paramShownValue(p.name, p.right, texts), p.name, p.left, p.right});
    }
    for (const RuleDifference& r : diff.rules) {
        const QString where = ruleCaption(r.table, r.row, texts);
        // The stored form of the place, for example "MQTT_Publish 4": the table's element name and
        // the row.
        const QString rawWhere = QStringLiteral("%1 %2").arg(r.table).arg(r.row);
        switch (r.change) {
        case RuleDifference::Change::Added:
            // An added rule has nothing on the left; its right text is shown unchanged, without
            // ruleShownValue.
            lines.append({where + QLatin1Char(' ') + texts.text(TextAdded),
                          {},
                          r.right,
                          rawWhere,
                          {},
                          r.right});
            break;
        case RuleDifference::Change::Removed:
            // A removed rule mirrors the added case: its text is on the left and the right stays
            // empty.
            lines.append({where + QLatin1Char(' ') + texts.text(TextRemoved),
                          r.left,
                          {},
                          rawWhere,
                          r.left,
                          {}});
            break;
        case RuleDifference::Change::Changed:
            // A changed field names the rule and the field, for example "rule 4: Data Type", with
            // the raw form "MQTT_Publish 4 DataType".
            lines.append({where + QStringLiteral(": ") + ruleFieldCaption(r.table, r.field, texts),
                          ruleShownValue(r.table, r.field, r.left, texts),
                          ruleShownValue(r.table, r.field, r.right, texts),
                          rawWhere + QLatin1Char(' ') + r.field, r.left, r.right});
            break;
        }
    }
    return lines;
}

} // namespace

ConfigurationCompareDialog::ConfigurationCompareDialog(const ConfigurationDiff& diff,
                                                       const QString& leftName,
                                                       const QString& rightName,
                                                       const TextTable& texts, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ConfigurationCompareDialog"));
    applyBaseFont(this);
    setWindowTitle(texts.text(TextCompareTitle));
    resize(720, 460);

    const QList<Line> lines = linesOf(diff, texts);
    // The row count is fixed from the lines before filling, so each setItem below lands on an
    // existing row.
    differencesGrid_ = new QTableWidget(int(lines.size()), 3, this);
    differencesGrid_->setObjectName(QStringLiteral("differencesGrid"));
    differencesGrid_->setHorizontalHeaderLabels({texts.text(TextDifference), leftName, rightName});
    // No edit triggers, and rows are selected whole: the grid is for reading only.
    differencesGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    differencesGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    differencesGrid_->verticalHeader()->hide();
    differencesGrid_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < lines.size(); ++row) {
        const Line& line = lines.at(row);
        const QStringList cells{line.what, line.left, line.right};
        // The hints name what is stored: the element or attribute, the value as written.
        const QStringList hints{line.rawWhat, line.rawLeft, line.rawRight};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            // Cells without a raw text, such as the empty side of an added rule, fall back to
            // their shown text as tooltip.
            item->setToolTip(hints.at(column).isEmpty() ? cells.at(column) : hints.at(column));
            differencesGrid_->setItem(row, column, item);
        }
    }
    // Only the first two columns get a width, because the last one stretches to fill the rest.
    differencesGrid_->setColumnWidth(0, 240);
    differencesGrid_->setColumnWidth(1, 220);

    auto* close = new QPushButton(texts.text(TextCompareClose), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(true);
    // Close only accepts; the dialog carries no result back.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(differencesGrid_, 1);
    layout->addLayout(buttons);
    // Called after the size and layout are set, so the window is kept on screen at its final size.
    keepOnScreen(this);
}
