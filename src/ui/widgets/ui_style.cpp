/*
 * Holds the shared look of the fixed-position windows and small builders for it. Each builder
 * creates a label or button as a child of the given widget, sets its object name, places it and
 * sizes it to its text. Opening a link goes through one process-wide function object:
 * openInBrowser calls it, and setBrowser replaces it.
 */
#include "ui/widgets/ui_style.h"

#include "workspace/identity.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QPushButton>

namespace {
std::function<void(const QUrl&)>& browser() {
    // This is a function-local static, made on first use and shared afterwards. setBrowser assigns
    // into it, so every later openInBrowser call goes to the replacement.
    static std::function<void(const QUrl&)> open = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    return open;
}
} // namespace

void applyBaseFont(QWidget* window) {
    QFont font = window->font();
    // setPixelSize fixes the height in pixels rather than points, matching the windows' pixel
    // positions.
    font.setPixelSize(12);
    window->setFont(font);
}

HeaderLabels addHeader(QWidget* window, int left, int top, int descriptionTop) {
    auto* code = new QLabel(Identity::SoftwareCode, window);
    code->setObjectName(QStringLiteral("codeLabel"));
    QFont big = window->font();
    big.setPixelSize(26);
    big.setBold(true);
    code->setFont(big);
    code->setStyleSheet(QStringLiteral("color: #808080;"));
    code->move(left, top);
    code->adjustSize();

    auto* description = new QLabel(window);
    description->setObjectName(QStringLiteral("descriptionLabel"));
    QFont bold = window->font();
    bold.setBold(true);
    description->setFont(bold);
    description->setStyleSheet(QStringLiteral("color: #808080;"));
    description->move(left, descriptionTop);
    return {code, description};
}

QString linkText(const QString& url, const QString& text) {
    // Both parts are HTML-escaped, so an & or < in the URL or caption cannot break the anchor
    // markup.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}

void openInBrowser(const QUrl& url) {
    browser()(url);
}

void setBrowser(std::function<void(const QUrl&)> open) {
    browser() = std::move(open);
}

QLabel* addLabel(QWidget* parent, const char* name, QPoint at, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    // An empty label is left at its default size.
    if (!text.isEmpty()) label->adjustSize();
    return label;
}

QPushButton* addButton(QWidget* parent, const QString& name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void setFittedText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

void fitButtonToText(QAbstractButton* button, int designedWidth) {
    // For example, a designed width of 80 and a caption needing 112 give a minimum of 112; a
    // shorter caption keeps 80.
    button->setMinimumWidth(qMax(designedWidth, button->sizeHint().width()));
}
