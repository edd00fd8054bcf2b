/*
 * Shows the program's name, description, codes and version, with links to the maker's page and a
 * button for the editors' keyboard page. The constructor lays everything out with English
 * captions; applyTexts later replaces the captions and window title from a text table, moves the
 * values so they follow the widest caption, and keeps the table so the keyboard page, created on
 * its first request, can use the same texts.
 */
#include "ui/main_window/about_box.h"

#include "common/text_index.h"
#include "software_update/version_check.h"
#include "texts/text_table.h"
#include "ui/topic_editor/keyboard_page.h"
#include "ui/widgets/clickable_label.h"
#include "ui/widgets/pictures.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/identity.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    applyBaseFont(this);
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(425, 148);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("AboutBox { background: white; }"));

    // One action shared by the logo and the web address link.
    auto openMakerPage = [] { openInBrowser(QUrl(makerHomePageUrl())); };

    auto* makerLogo = new ClickableLabel(this);
    makerLogo->setObjectName(QStringLiteral("makerLogo"));
    makerLogo->setPixmap(drawPicture(Picture::MakerLogo, 40));
    makerLogo->setGeometry(12, 14, 80, 40);
    makerLogo->setCursor(Qt::PointingHandCursor);
    connect(makerLogo, &ClickableLabel::clicked, this, openMakerPage);

    // The title is set here only; applyTexts leaves it unchanged.
    QLabel* titleLabel =
        addLabel(this, "titleLabel", {108, 10}, QStringLiteral("Tarvix Configurator"));
    QFont title = titleLabel->font();
    title.setPixelSize(15);
    title.setBold(true);
    titleLabel->setFont(title);
    titleLabel->adjustSize();
    descriptionLabel_ = addLabel(this, "descriptionLabel", {108, 32}, Identity::ProductDescription);

    softwareCodeCaption_ =
        addLabel(this, "softwareCodeCaption", {108, 58}, QStringLiteral("Software Code : "));
    softwareCodeLabel_ = addLabel(this, "softwareCodeLabel", {218, 58}, QStringLiteral("QS40283"));
    versionCaption_ = addLabel(this, "versionCaption", {108, 76}, QStringLiteral("Version :"));
    versionLabel_ = addLabel(this, "versionLabel", {218, 76}, Identity::ProgramVersion);
    documentCodeCaption_ =
        addLabel(this, "documentCodeCaption", {108, 94}, QStringLiteral("Document Code :"));
    documentCodeLabel_ = addLabel(this, "documentCodeLabel", {218, 94}, QStringLiteral("QM40283"));
    // Bold and sized to their text, so applyTexts can move them without resizing.
    for (QLabel* value : {softwareCodeLabel_, versionLabel_, documentCodeLabel_}) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->adjustSize();
    }

    auto* webAddressLink = new ClickableLabel(Identity::MakerWebAddress, this);
    webAddressLink->setObjectName(QStringLiteral("webAddressLink"));
    webAddressLink->setStyleSheet(QStringLiteral("color: #1f5fb4; text-decoration: underline;"));
    webAddressLink->setCursor(Qt::PointingHandCursor);
    webAddressLink->move(12, 122);
    webAddressLink->adjustSize();
    connect(webAddressLink, &ClickableLabel::clicked, this, openMakerPage);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(333, 112, 80, 28);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    // The editors' keys, on a page of their own (ui/topic_editor/keyboard_page.h).
    keyboardButton_ = new QPushButton(QStringLiteral("Keyboard"), this);
    keyboardButton_->setObjectName(QStringLiteral("keyboardButton"));
    keyboardButton_->setGeometry(245, 112, 80, 28);
    connect(keyboardButton_, &QPushButton::clicked, this, &AboutBox::showKeyboardPage);
    keepOnScreen(this);
}

void AboutBox::applyTexts(const TextTable& t) {
    setFittedText(descriptionLabel_, t.text(TextProductDescription));
    setWindowTitle(t.text(TextAbout));
    setFittedText(softwareCodeCaption_, t.text(TextSoftwareCode));
    setFittedText(versionCaption_, t.text(TextVersion));
    setFittedText(documentCodeCaption_, t.text(TextDocumentCode));
    // The values follow their captions, at least where they stood in English.
    const int valuesLeft =
        qMax(218, 108 +
                      std::max({softwareCodeCaption_->width(), versionCaption_->width(),
                                documentCodeCaption_->width()}) +
                      4);
    for (QLabel* value : {softwareCodeLabel_, versionLabel_, documentCodeLabel_})
        value->move(valuesLeft, value->y());
    okButton_->setText(t.text(TextAboutOK));
    keyboardButton_->setText(t.text(TextKeyboard));
    // Only a pointer is kept, so the table must outlive this box.
    texts_ = &t;
    if (keyboardPage_) keyboardPage_->applyTexts(t);
}

void AboutBox::showKeyboardPage() {
    // Created on the first request, with the last applied table or, before any applyTexts, a
    // default-constructed one; later applyTexts calls reach it through keyboardPage_.
    if (!keyboardPage_) keyboardPage_ = new KeyboardPage(texts_ ? *texts_ : TextTable(), this);
    // Not modal: pressing Keyboard again brings the page already open to the front.
    keyboardPage_->show();
    keyboardPage_->raise();
}
