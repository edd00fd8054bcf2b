#include "ui/widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

const char* const ContentScrollName = "screenFitScroll";
const char* const CornerProperty = "screenFitTopRight";
const char* const KeepsSizeProperty = "screenFitKeepsSize";
// The push buttons whose top lies this close to the bottom form the bottom row.
constexpr int BottomRowHeight = 48;

QSize frameExtra(const QWidget* window) {
    return window->frameGeometry().size() - window->geometry().size();
}

// The room to leave for the frame. Before a window manager has framed the window (and on a
// platform without frames) none is reported; a usual title bar and border are kept free
// then, so that the window still fits once it gets them.
QSize frameReserve(const QWidget* window) {
    const int title = qMax(window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window),
                           window->fontMetrics().height() + 12);
    return frameExtra(window).expandedTo({8, title + 8});
}

bool fitsIn(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// Moves the children of a window of fixed positions into a scroll area of the window's
// new size; the bottom row's push buttons stay in the window, kept to its bottom-right
// corner as designed.
void scrollContent(QWidget* window, QSize designed, QSize size) {
    QList<QWidget*> bottomRow;
    QList<QWidget*> topRight;
    QList<QWidget*> content;
    int rowTop = designed.height();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        if (child->property(CornerProperty).toBool()) {
            topRight.append(child);
        } else if (qobject_cast<QPushButton*>(child) &&
                   child->geometry().top() >= designed.height() - BottomRowHeight) {
            bottomRow.append(child);
            rowTop = qMin(rowTop, child->geometry().top());
        } else {
            content.append(child);
        }
    }
    const int rowHeight = designed.height() - rowTop;
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(ContentScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    inner->setObjectName(QStringLiteral("screenFitContent"));
    inner->setFixedSize(designed.width(), designed.height() - rowHeight);
    for (QWidget* child : content) {
        const bool shown = !child->isHidden();
        const QPoint at = child->pos();
        child->setParent(inner);
        child->move(at);
        child->setVisible(shown);
    }
    scroll->setWidget(inner);
    scroll->setGeometry(0, 0, size.width(), size.height() - rowHeight);
    scroll->show();
    const QSize shift = designed - size;
    for (QWidget* button : bottomRow)
        button->move(button->x() - shift.width(), button->y() - shift.height());
    for (QWidget* button : topRight) {
        button->move(button->x() - shift.width(), button->y());
        button->raise(); // over the scrolled content
    }
}

class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget* window) : QObject(window), window_(window), designed_(window->size()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Show:
            if (window_->property(KeepsSizeProperty).toBool() && shownBefore_)
                designed_ = lastSize_;
            shownBefore_ = true;
            place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // A window manager adds its frame once the window is shown: centred again, once,
            // when the frame turned out different from the one placed with.
            if (window_->isVisible() && !replaced_ && frameExtra(window_) != placedExtra_) {
                replaced_ = true;
                QTimer::singleShot(0, this, [this] {
                    if (window_ && window_->isVisible()) place();
                });
            }
            break;
        case QEvent::Hide:
            lastSize_ = window_->size();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place() {
        placedExtra_ = frameExtra(window_);
        replaced_ = !placedExtra_.isEmpty(); // a frame already known needs no second try
        placeOnScreen(window_, designed_, programScreenArea(window_));
    }

    QPointer<QWidget> window_;
    QSize designed_;
    QSize lastSize_;
    QSize placedExtra_;
    bool replaced_ = false;
    bool shownBefore_ = false;
};

} // namespace

void keepInTopRightCorner(QWidget* child) {
    child->setProperty(CornerProperty, true);
}

void keepSizeBetweenShowings(QWidget* window) {
    window->setProperty(KeepsSizeProperty, true);
}

QRect programScreenArea(const QWidget* window) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* screen = owner->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), window->size());
}

void keepOnScreen(QWidget* window) {
    window->installEventFilter(new ScreenKeeper(window));
}

void placeOnScreen(QWidget* window, QSize designed, const QRect& available) {
    const QSize extra = frameExtra(window);
    const QSize room = available.size() - frameReserve(window);
    QSize size = designed.boundedTo(room);
    if (window->layout()) {
        // The layout shrinks the window's lists and tables, down to its minimum.
        window->setMinimumSize(window->minimumSize().boundedTo(size));
        size = size.expandedTo(window->minimumSizeHint().boundedTo(room));
        window->resize(size);
    } else if (!fitsIn(designed, room)) {
        if (!window->findChild<QScrollArea*>(QLatin1String(ContentScrollName),
                                             Qt::FindDirectChildrenOnly))
            scrollContent(window, designed, size);
        window->setFixedSize(size);
    }
    // The frame's top-left corner, so that the whole frame is centred and inside.
    const QSize frame = window->size() + extra;
    QPoint at(available.x() + (available.width() - frame.width()) / 2,
              available.y() + (available.height() - frame.height()) / 2);
    at.setX(qMax(at.x(), available.x()));
    at.setY(qMax(at.y(), available.y()));
    window->move(at);
}
