/*
 * Builds the four byte fields of an IPv4 row and lets a whole dotted address be pasted into any of
 * them. Each field is filtered by this widget: Ctrl+V and the Paste entry of the context menu
 * first try pasteAddress on the clipboard text, and only when that refuses does the field paste on
 * its own. pasteAddress checks every part before it writes any, so a refused text leaves all four
 * fields as they were.
 */
#include "ui/param_editor/address_fields.h"

#include "common/ipv4.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
constexpr int ByteWidth = 40;

// Only the form is judged: one to three ASCII digits, so "256" or "999" pass and the value range
// is left to the checks before saving.
bool isByteText(const QString& part) {
    if (part.isEmpty() || part.size() > 3) return false;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
} // namespace

AddressFields::AddressFields(const QString& octetPrefix, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* point = new QLabel(QStringLiteral("."), this);
            point->setObjectName(QStringLiteral("point%1").arg(i));
            point->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            point->setFixedWidth(6);
            layout->addWidget(point);
        }
        auto* byte = new QLineEdit(this);
        byte->setObjectName(QStringLiteral("E_%1%2").arg(octetPrefix).arg(i + 1));
        byte->setFixedWidth(ByteWidth);
        byte->setAlignment(Qt::AlignCenter);
        // The widget watches its own fields, so the paste key and the context menu reach
        // eventFilter before the field handles them.
        byte->installEventFilter(this);
        layout->addWidget(byte);
        bytes_[i] = byte;
    }
    layout->addStretch(1);
}

bool AddressFields::pasteAddress(const QString& text) {
    const IPv4Split split = splitIPv4(text.trimmed());
    // Text that splitIPv4 does not report with all its dots found is refused as a whole.
    if (!split.allDotsFound) return false;
    for (const QString& part : split.parts)
        if (!isByteText(part)) return false;
    // Every part has passed isByteText before the first field is written, so a refused paste
    // changes nothing.
    for (int i = 0; i < 4; ++i)
        bytes_[i]->setText(split.parts[i]);
    // The focus goes to the last byte with the cursor after its text, where typing would go on
    // after the pasted address.
    bytes_[3]->setFocus(Qt::OtherFocusReason);
    bytes_[3]->end(false);
    return true;
}

bool AddressFields::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Read-only fields and anything that is not a line edit keep the default handling.
    if (!field || field->isReadOnly()) return QWidget::eventFilter(watched, event);
    // A byte field takes no point, so a whole address would be refused (or cut) there.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // Only an accepted address swallows the key; any other clipboard text falls through and
        // the field pastes it itself, within its own limits.
        if (pasteAddress(QApplication::clipboard()->text())) return true;
    } else if (event->type() == QEvent::ContextMenu) {
        // The field's own menu, its Paste taking an address as the key does.
        QMenu* menu = field->createStandardContextMenu();
        // popup does not wait for the menu to close, so the menu must delete itself once it is
        // closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            if (action->objectName() != QLatin1String("edit-paste")) continue;
            // The standard paste connection is removed first, so the field never pastes the raw
            // text as well as the address.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, field, [this, field] {
                if (!pasteAddress(QApplication::clipboard()->text())) field->paste();
            });
        }
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
