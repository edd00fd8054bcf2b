/*
 * Implements the dialog seam with Qt Widgets. Each box runs modally with `exec`, parented by
 * `dialogParent`. Message boxes and questions go through `showBox`, which sets the Escape and
 * default buttons. Titles come from the text table when one is set, English otherwise.
 * `showFindings` builds its own box with a scrolling list sized to the screen. The file pickers
 * convert the pipe-separated filter with `qtFileFilter`, and the three-way questions map the
 * pressed button back to an `Answer`.
 */
#include "ui/widget_dialogs.h"

#include "common/text_index.h"
#include "texts/text_table.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Prefers the innermost modal dialog, so a box opened while another runs stacks above it. Without
// one it takes the active window, which may be null; the box is then top-level.
QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton escape,
                                    QMessageBox::StandardButton byDefault = QMessageBox::NoButton) {
    QMessageBox box(icon, title, text, buttons, dialogParent());
    // The button that Escape and the close box yield: Ok for plain messages, No for yes/no
    // questions, Cancel for three-way ones.
    box.setEscapeButton(escape);
    // At a fractional scale (150 %) the text's last line is cut at the label's foot, and the
    // underscores there vanish ("gui_small_de.pdf" read "gui small de.pdf"): a little room
    // below the text keeps them, and the text stays selectable.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setContentsMargins(0, 0, 0, 2);
    // Yes is the default when offered, otherwise Ok, so Enter in `askYesNo` answers Yes; the
    // DefaultNo variants pass No explicitly.
    if (byDefault == QMessageBox::NoButton)
        byDefault = buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    box.setDefaultButton(byDefault);
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

} // namespace

// Before `setTexts` the English fallback is used.
QString WidgetDialogs::title(int index, const char* english) const {
    return texts_ ? texts_->text(index) : QString::fromLatin1(english);
}

void WidgetDialogs::showError(const QString& text) {
    showBox(QMessageBox::Critical, title(TextError, "Error"), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void WidgetDialogs::showWarning(const QString& text) {
    showBox(QMessageBox::Warning, title(TextWarning, "Warning"), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void WidgetDialogs::showInformation(const QString& text) {
    showBox(QMessageBox::Information, title(TextInformation, "Information"), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void WidgetDialogs::showFindings(const QString& summary, const QStringList& findings) {
    QDialog box(dialogParent());
    box.setObjectName(QStringLiteral("findingsBox"));
    box.setWindowTitle(title(TextWarning, "Warning"));
    auto* icon = new QLabel(&box);
    // The style's own message-box icon size, so the icon matches the QMessageBox ones.
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()
                        ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &box)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(summary, &box);
    text->setObjectName(QStringLiteral("findingsSummary"));
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* list = new QListWidget(&box);
    list->setObjectName(QStringLiteral("findingsList"));
    list->addItems(findings);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    // Ok is the default, so Enter closes the box even while the list has the focus.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(text, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    // As tall as the list needs, at most half the screen; the list scrolls beyond that.
    const QRect screen =
        (box.screen() ? box.screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // At most 20 rows are sized for, and at least 1. With an 18 px row, 5 findings and a 1 px
    // frame the list asks for 18·5+2+4 = 96 px; with 50 findings it asks for 20 rows and scrolls.
    const int rows = int(std::min<qsizetype>(findings.size(), 20));
    const int wanted = list->sizeHintForRow(0) * std::max(rows, 1) + 2 * list->frameWidth() + 4;
    list->setMinimumHeight(std::min(wanted, screen.height() / 2));
    // The widest finding plus 80, kept between 420 and three quarters of the screen: a 300 px
    // finding gives 420.
    const int width = std::clamp(list->sizeHintForColumn(0) + 80, 420, screen.width() * 3 / 4);
    // The height comes from `sizeHint`, which now includes the list's minimum height set above.
    box.resize(width, box.sizeHint().height());
    box.exec();
}

bool WidgetDialogs::askYesNo(const QString& text) {
    return showBox(QMessageBox::Question, title(TextConfirm, "Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool WidgetDialogs::askYesNoDefaultNo(const QString& text) {
    return showBox(QMessageBox::Question, title(TextConfirm, "Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                   QMessageBox::No) == QMessageBox::Yes;
}

namespace {

// Any other button, including the Escape button Cancel, counts as Cancel.
UserDialogs::Answer answerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return UserDialogs::Answer::Yes;
    case QMessageBox::No:
        return UserDialogs::Answer::No;
    default:
        return UserDialogs::Answer::Cancel;
    }
}

} // namespace

UserDialogs::Answer WidgetDialogs::askYesNoCancel(const QString& text) {
    return answerOf(showBox(QMessageBox::Question, title(TextConfirm, "Confirm"), text,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                            QMessageBox::Cancel));
}

UserDialogs::Answer WidgetDialogs::askYesNoCancelDefaultNo(const QString& text) {
    return answerOf(showBox(QMessageBox::Question, title(TextConfirm, "Confirm"), text,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                            QMessageBox::Cancel, QMessageBox::No));
}

QString WidgetDialogs::pickOpenFile(const QString& title, const QString& startDir,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), title, startDir, qtFileFilter(filter));
}

QString WidgetDialogs::pickSaveFile(const QString& title, const QString& startDir,
                                    const QString& filter) {
    // The callers ask their own overwrite question, after fixing the extension.
    return QFileDialog::getSaveFileName(dialogParent(), title, startDir, qtFileFilter(filter),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

// Description and patterns are taken in pairs; an odd trailing part has no partner and is dropped.
// "Reports|*.pdf;*.xml|All|*.*" becomes "Reports (*.pdf *.xml);;All (*.*)", and "PDF
// (*.pdf)|*.pdf" stays "PDF (*.pdf)".
QString qtFileFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString patterns = parts.at(i + 1).trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses; a description that already ends
        // with them is kept as it is.
        if (description.endsWith(QStringLiteral("(%1)").arg(patterns)))
            filters.append(description);
        else
            filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

QString WidgetDialogs::askText(const QString& label, const QString& initial) {
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), title(TextInput, "Input"), label,
                                               QLineEdit::Normal, initial, &ok);
    // A cancelled input gives an empty string, which the seam reads as cancelled; so does an empty
    // text confirmed with OK.
    return ok ? text : QString();
}
