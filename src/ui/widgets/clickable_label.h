#pragma once

#include <QLabel>

// A label that reports clicks: the language slots and the link-style labels use it.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
