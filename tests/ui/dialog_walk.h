#pragma once

// Walks the windows of a configurator as a person sees them: every window, and in each the
// texts of its buttons, labels, lists, tabs, table titles and hints. Data-driven: a window
// or widget added later is walked without changing the tests.

#include "ui/main_window/configurator.h"
#include "ui/main_window/main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

#include <functional>

// The main window first, then every dialog it owns (each made now if it was not yet).
inline QList<QWidget*> programWindows(Configurator& ui) {
    ui.makeEveryDialog();
    MainWindow& main = ui.mainWindow();
    QList<QWidget*> windows{&main};
    for (QDialog* dialog : main.findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        windows.append(dialog);
    return windows;
}

// The text a person reads: rich text as plain text, the mnemonic marker removed.
inline QString readableText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    QString plain = text;
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        plain = doc.toPlainText();
    }
    plain.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain;
}

struct ShownText {
    QWidget* widget;
    QString what; // "text", "tooltip", "item 2", "title 3", ...
    QString text;
};

// Every text of a window: captions, items, tab and column titles, hints and the title.
inline QList<ShownText> windowTexts(QWidget* window) {
    QList<ShownText> texts{{window, QStringLiteral("window title"), window->windowTitle()}};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (w->isWindow()) continue; // another dialog, walked on its own
        if (!w->toolTip().isEmpty()) texts.append({w, QStringLiteral("tooltip"), w->toolTip()});
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts.append({w, QStringLiteral("text"), readableText(button->text(), Qt::PlainText)});
        else if (auto* label = qobject_cast<QLabel*>(w))
            texts.append(
                {w, QStringLiteral("text"), readableText(label->text(), label->textFormat())});
        else if (auto* list = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < list->count(); ++i)
                texts.append({w, QStringLiteral("item %1").arg(i), list->itemText(i)});
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts.append({w, QStringLiteral("tab %1").arg(i), tabs->tabText(i)});
        else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (!header->model()) continue;
            const int count = header->orientation() == Qt::Horizontal
                                  ? header->model()->columnCount()
                                  : 0; // the row numbers are not words
            for (int i = 0; i < count; ++i) {
                const QVariant title = header->model()->headerData(i, header->orientation());
                texts.append({w, QStringLiteral("title %1").arg(i), title.toString()});
                const QVariant hint =
                    header->model()->headerData(i, header->orientation(), Qt::ToolTipRole);
                if (!hint.toString().isEmpty())
                    texts.append({w, QStringLiteral("title hint %1").arg(i), hint.toString()});
            }
        }
    }
    return texts;
}

// Why a shown button or label does not show its whole text, or "" when it does.
inline QString clippedText(QWidget* w) {
    if (auto* push = qobject_cast<QPushButton*>(w)) {
        if (push->text().isEmpty()) return {};
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect room =
            push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        const int needed =
            push->fontMetrics().horizontalAdvance(readableText(push->text(), Qt::PlainText));
        if (needed > room.width())
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room.width());
        return {};
    }
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        if (box->text().isEmpty()) return {};
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const int needed =
            box->fontMetrics().horizontalAdvance(readableText(box->text(), Qt::PlainText)) + 2;
        if (needed > room.width())
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room.width());
        return {};
    }
    if (auto* tool = qobject_cast<QToolButton*>(w)) {
        if (tool->text().isEmpty()) return {};
        if (tool->sizeHint().width() > tool->width())
            return QStringLiteral("needs %1 px, has %2")
                .arg(tool->sizeHint().width())
                .arg(tool->width());
        return {};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull()) return {};
        const QString text = readableText(label->text(), label->textFormat());
        if (text.trimmed().isEmpty()) return {};
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                return QStringLiteral("wrapped needs %1 px high, has %2")
                    .arg(needed)
                    .arg(label->height());
            return {};
        }
        const QFontMetrics metrics = label->fontMetrics();
        int needed = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            needed = qMax(needed, metrics.horizontalAdvance(line));
        if (needed > room.width())
            return QStringLiteral("needs %1 px, has %2").arg(needed).arg(room.width());
        return {};
    }
    return {};
}

// The buttons and labels a person sees in a window (inside it or its scroll areas).
inline QList<QWidget*> shownCaptions(QWidget* window) {
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window)) continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) shown.append(w);
    }
    return shown;
}

inline QString describe(QWidget* window, QWidget* w) {
    QString path = w->objectName();
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
            path = p->objectName() + QLatin1Char('/') + path;
    return window->objectName() + QLatin1Char('/') + path;
}
