/*
 * A flat button that paints itself. It draws a rounded frame whose fill follows pressed and hover
 * state, and a dashed ring while focused. Without text the picture is centred; with text, the
 * picture sits left and the caption follows, shrunk and wrapped or elided when too long. Enter and
 * leave events track the hover, and Return or Enter clicks, which QAbstractButton alone leaves to
 * Space.
 */
#include "ui/widgets/picture_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor FocusMarkColour(31, 95, 180);

} // namespace

PictureButton::PictureButton(const QPixmap& picture, QWidget* parent)
    : QAbstractButton(parent), picture_(picture) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize PictureButton::sizeHint() const {
    // Fixed whatever the caption; long captions are fitted in `paintEvent` instead.
    return QSize(170, 36);
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px antialiased border inside the widget, on whole pixels.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill(255, 255, 255);
    if (isDown())
        fill = QColor(214, 228, 246);
    else if (hovered_)
        fill = QColor(234, 242, 252);
    const QColor border = hovered_ ? QColor(80, 140, 210) : QColor(184, 192, 204);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, 4, 4);
    if (hasFocus()) {
        QPen ring(FocusMarkColour, 1.5, Qt::DashLine);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
    }

    // The margin that centres the picture vertically, in logical pixels: height 36 and a 40 px
    // picture at ratio 2 (20 logical) give 8.
    const int pad = (height() - picture_.height() / picture_.devicePixelRatio()) / 2;
    if (text().isEmpty()) {
        // An icon button: the picture in the middle.
        const QSizeF size = picture_.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                     picture_);
        return;
    }
    p.drawPixmap(QPoint(pad + 2, pad), picture_);
    const int textLeft = pad + 2 + int(picture_.deviceIndependentSize().width()) + 8;
    const QRect textRect(textLeft, 1, width() - textLeft - 6, height() - 2);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(150, 150, 150));
    // The caption is first tried on one line in the normal font.
    if (fontMetrics().horizontalAdvance(text()) <= textRect.width()) {
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
        return;
    }
    // A longer caption (other languages) goes onto two lines in a slightly smaller type;
    // only what does not fit even then is shortened.
    QFont smaller = font();
    // One pixel smaller, never under 8: 13 becomes 12.
    smaller.setPixelSize(qMax(8, QFontInfo(font()).pixelSize() - 1));
    p.setFont(smaller);
    const QFontMetrics metrics(smaller);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // If the wrapped text is taller than the area, the caption is drawn on one line cut with an
    // ellipsis.
    if (metrics.boundingRect(textRect, flags, text()).height() <= textRect.height())
        p.drawText(textRect, flags, text());
    else
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(text(), Qt::ElideRight, textRect.width()));
}
