#include "ui/topic_editor/row_number_header.h"

RowNumberHeader::RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    // As the header a table view makes for itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize RowNumberHeader::sizeHint() const {
    // Until the view fixes the width, Qt's own measure.
    if (minimumWidth() != maximumWidth()) return QHeaderView::sizeHint();
    return {maximumWidth(), defaultSectionSize()};
}
