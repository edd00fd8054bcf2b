#include "ui/topic_editor/row_number_header.h"

RowNumberHeader::RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    // As the header a table view makes for itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize RowNumberHeader::sizeHint() const {
    return {maximumWidth(), defaultSectionSize()};
}
