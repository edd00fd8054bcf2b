#include "ui/param_editor/secret_field.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr char ToggleName[] = "showSecret";

// An eye, drawn rather than loaded; crossed out while the text is masked. Two icons, not one
// with an On state: the line edit's button draws an action's icon in its Off state only.
QIcon eyeIcon(const QColor& colour, bool shown) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.5));
    QPainterPath outline;
    outline.moveTo(3, 16);
    outline.quadTo(16, 3, 29, 16);
    outline.quadTo(16, 29, 3, 16);
    painter.drawPath(outline);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    if (!shown) painter.drawLine(QPointF(6, 27), QPointF(26, 5));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QAction* maskSecretField(QLineEdit* field) {
    field->setEchoMode(QLineEdit::Password);
    const QColor colour = field->palette().color(QPalette::Text);
    auto* toggle = new QAction(eyeIcon(colour, false), QString(), field);
    toggle->setObjectName(QLatin1String(ToggleName));
    toggle->setCheckable(true);
    QObject::connect(toggle, &QAction::toggled, field, [field, toggle, colour](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        toggle->setIcon(eyeIcon(colour, shown));
    });
    field->addAction(toggle, QLineEdit::TrailingPosition);
    return toggle;
}

void remaskSecretField(QLineEdit* field) {
    if (auto* toggle = field->findChild<QAction*>(QLatin1String(ToggleName)))
        toggle->setChecked(false);
}
