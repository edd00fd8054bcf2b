#include "ui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

namespace {

const char* const ContentScrollName = "screenFitScroll";
// The push buttons whose top lies this close to the bottom form the bottom row.
constexpr int BottomRowHeight = 48;

QSize frameExtra(const QWidget* window) {
    return window->frameGeometry().size() - window->geometry().size();
}

bool fitsIn(QSize size, QSize room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

// Moves the children of a window of fixed positions into a scroll area of the window's
// new size; the bottom row's push buttons stay in the window, kept to its bottom-right
// corner as designed.
void scrollContent(QWidget* window, QSize designed, QSize size) {
    QList<QWidget*> bottomRow;
    QList<QWidget*> content;
    int rowTop = designed.height();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        if (qobject_cast<QPushButton*>(child) &&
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
}

class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget* window) : QObject(window), window_(window), designed_(window->size()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            place();
            // A window manager adds its frame only once the window is shown: place again
            // when the frame turned out different from what was allowed for.
            const QSize extra = frameExtra(window_);
            QTimer::singleShot(0, this, [this, extra] {
                if (window_ && window_->isVisible() && frameExtra(window_) != extra) place();
            });
        }
        return false;
    }

private:
    void place() { placeOnScreen(window_, designed_, programScreenArea(window_)); }

    QPointer<QWidget> window_;
    QSize designed_;
};

} // namespace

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
    const QSize room = available.size() - extra;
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
