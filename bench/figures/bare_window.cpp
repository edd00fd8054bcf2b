// The least a Qt window does: one label shown, the program ending once it is painted.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

namespace {

// Ends the program after the first paint of the watched widget has been done.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("QS40283"));
    FirstPaint firstPaint;
    label.installEventFilter(&firstPaint);
    label.show();
    return app.exec();
}
