/*
 * Builds a collapsible panel: a bold, checkable tool button as the header, whose check state and
 * arrow follow whether the rows widget below it is shown. A click on the header passes the new
 * check state to setExpanded, which is also how the program opens or closes the panel, so both
 * paths emit expandedChanged the same way.
 */
#include "ui/param_editor/param_category_panel.h"

#include <QToolButton>
#include <QVBoxLayout>

ParamCategoryPanel::ParamCategoryPanel(const QString& caption, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    header_ = new QToolButton(this);
    header_->setObjectName(QStringLiteral("header"));
    header_->setText(caption);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The header has a fixed height and takes the full width, so it stays a clickable strip even
    // when the rows are hidden.
    header_->setFixedHeight(26);
    header_->setAutoRaise(true);
    header_->setCheckable(true);
    header_->setChecked(true);
    header_->setArrowType(Qt::DownArrow);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    layout->addWidget(header_);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("rows"));
    rows_ = new QVBoxLayout(content_);
    // The panel ends 12 below its last visible row.
    rows_->setContentsMargins(0, 4, 0, 12);
    rows_->setSpacing(0);
    layout->addWidget(content_);

    connect(header_, &QToolButton::clicked, this, [this](bool checked) { setExpanded(checked); });
}

void ParamCategoryPanel::setExpanded(bool expanded) {
    // The check state and the arrow are set even when nothing changes, so the header always
    // matches the call.
    header_->setChecked(expanded);
    header_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    // Calls that change nothing emit nothing, so a listener sees only real openings and closings.
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    content_->setVisible(expanded);
    emit expandedChanged(expanded);
}
