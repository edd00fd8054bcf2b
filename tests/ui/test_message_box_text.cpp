// The message boxes at 150 %, where a text's last line was cut at the label's foot and its
// underscores vanished ("gui_small_de.pdf" read "gui small de.pdf"). The scale is set before
// the application starts.
#include "ui/widget_dialogs.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The picture of the message's label while the box is up; the box is then closed.
QImage labelPicture(const std::function<void()>& show) {
    QImage picture;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            picture = label->grab().toImage();
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return picture;
}

QImage widgetDialogsPicture(const QString& text) {
    return labelPicture([&] { WidgetDialogs().showInformation(text); });
}

QImage plainBoxPicture(const QString& text) {
    return labelPicture([&] {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                        QMessageBox::Ok);
        box.exec();
    });
}

} // namespace

class TestMessageBoxText : public QObject {
    Q_OBJECT
private slots:
    void underscoresOfTheLastLineShow() {
        // Two lines, the underscores on the last: with them and with blanks in their place the
        // label must look different.
        const QString withUnderscores = QStringLiteral("first line\nsecond_line_here");
        const QString withBlanks = QStringLiteral("first line\nsecond line here");
        const QImage fixed = widgetDialogsPicture(withUnderscores);
        QVERIFY(!fixed.isNull());
        QVERIFY2(fixed != widgetDialogsPicture(withBlanks), "the underscores do not show");
        if (plainBoxPicture(withUnderscores) != plainBoxPicture(withBlanks))
            qInfo("Qt's own box shows them on this platform too");
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    QFont font = app.font();
    font.setPixelSize(12); // the size the program's windows use
    app.setFont(font);
    TestMessageBoxText test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_message_box_text.moc"
