/*
 * Builds a fixed-size About dialog by placing each label at absolute coordinates, with English
 * captions and values set in the constructor. Set_Lang later replaces the title, captions and
 * button text from the text table. When a translated caption grows wider, it also moves the value
 * column right, so it must run after construction. The logo and the web address both open the
 * maker's home page in the browser.
 */
#include "ui/about_box.h"

#include "texts/text_table.h"
#include "ui/pictures.h"
#include "ui/screen_fit.h"
#include "ui/ui_style.h"
#include "workspace/identity.h"
#include "workspace/version_check.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int TextAbout = 30;        // "About"
constexpr int TextSoftwareCode = 31; // "Software Code : "
constexpr int TextVersion = 32;      // "Version :"
constexpr int TextDocumentCode = 33; // "Document Code :"
constexpr int TextOK = 34;           // "OK"
// adjustSize fits the label to its text, and that width is what Set_Lang reads to place the
// values.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}
} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    applyBaseFont(this);
    setWindowTitle(QStringLiteral("About"));
    // Fixed at 425 × 148 pixels; every position below is absolute within that area.
    setFixedSize(425, 148);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("AboutBox { background: white; }"));

    // Shared by the logo and the web address, so both open the same page.
    auto openMakerPage = [] { openInBrowser(QUrl(makerHomePageUrl())); };

    auto* Image2 = new ClickableLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(drawPicture(Picture::MakerLogo, 40));
    Image2->setGeometry(12, 14, 80, 40);
    Image2->setCursor(Qt::PointingHandCursor);
    connect(Image2, &ClickableLabel::clicked, this, openMakerPage);

    QLabel* Label1 = addLabel(this, "Label1", QStringLiteral("Tarvix Configurator"), {108, 10});
    QFont title = Label1->font();
    title.setPixelSize(15);
    title.setBold(true);
    Label1->setFont(title);
    // Called again because the larger bold font changes the text's size.
    Label1->adjustSize();
    Label2 = addLabel(this, "Label2", Identity::ProductDescription, {108, 32});

    Label6 = addLabel(this, "Label6", QStringLiteral("Software Code : "), {108, 58});
    Label9 = addLabel(this, "Label9", QStringLiteral("QS40283"), {218, 58});
    Label3 = addLabel(this, "Label3", QStringLiteral("Version :"), {108, 76});
    Label10 = addLabel(this, "Label10", Identity::ProgramVersion, {218, 76});
    Label8 = addLabel(this, "Label8", QStringLiteral("Document Code :"), {108, 94});
    Label12 = addLabel(this, "Label12", QStringLiteral("QM40283"), {218, 94});
    // Each value turns bold and is fitted again for the wider glyphs.
    for (QLabel* value : {Label9, Label10, Label12}) {
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->adjustSize();
    }

    auto* Label4 = new ClickableLabel(Identity::MakerWebAddress, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setStyleSheet(QStringLiteral("color: #1f5fb4; text-decoration: underline;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->move(12, 122);
    Label4->adjustSize();
    connect(Label4, &ClickableLabel::clicked, this, openMakerPage);

    LbButton1 = new QPushButton(QStringLiteral("OK"), this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setGeometry(333, 112, 80, 28);
    LbButton1->setDefault(true);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
    // Runs last, once the dialog's fixed size is set.
    keepOnScreen(this);
}

// Label2 and the values keep their text; only the title, the three captions, the value positions
// and the button change.
void AboutBox::Set_Lang(const TextTable& t) {
    setWindowTitle(t.text(TextAbout));
    setFittedText(Label6, t.text(TextSoftwareCode));
    setFittedText(Label3, t.text(TextVersion));
    setFittedText(Label8, t.text(TextDocumentCode));
    // The values follow their captions, at least where they stood in English.
    const int valuesLeft =
        qMax(218, 108 + std::max({Label6->width(), Label3->width(), Label8->width()}) + 4);
    // With captions 90, 60 and 100 pixels wide, 108 + 100 + 4 = 212 stays below 218 and the values
    // keep their place; a 150-pixel caption moves them to 262.
    for (QLabel* value : {Label9, Label10, Label12})
        value->move(valuesLeft, value->y());
    LbButton1->setText(t.text(TextOK));
}
