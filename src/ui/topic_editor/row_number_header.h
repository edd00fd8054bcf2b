#pragma once

#include <QHeaderView>

// The row-number column of a rule table: a vertical header of a fixed width. Once the width
// is fixed, its size hint is that width, so the view never measures the numbers of a few
// hundred rows (what Qt's header does for its hint) to learn a width that is fixed anyway.
class RowNumberHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit RowNumberHeader(QWidget* parent);

    QSize sizeHint() const override;
};
