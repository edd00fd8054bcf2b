/*
 * Builds the larger cell editor at a fixed 635 by 396: a vertical splitter with a no-wrap text
 * area over a one-row keyword legend, a red note, and OK and Cancel, each placed by absolute
 * geometry. Set_Lang takes every caption from the state's text table and is run again by
 * setEditsTemplate. The event filter on the text area refuses Return and Enter while line breaks
 * are off and shows the note. setText fills the area, and text() reads it back with the caller's
 * line break, which lineBreakFor picks from the cell's earlier text.
 */
#include "ui/topic_template_dialog.h"

#include "ui/screen_fit.h"
#include "ui/ui_style.h"
#include "workspace/app_state.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int TextListKeywords = 1704;       // "List of keywords"
constexpr int TextKeyword = 1705;            // "Keyword"
constexpr int TextDescriptionKeyword = 1706; // "Description of Keyword"
constexpr int TextOK = 1707;                 // "OK"
constexpr int TextCancel = 1708;             // "Cancel"

// The fixed size; the splitter, the buttons and the note are placed from these values by hand.
constexpr int ClientWidth = 635;
constexpr int ClientHeight = 396;
constexpr int TextNoLineBreaks = 2001;

} // namespace

TopicTemplateDialog::TopicTemplateDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("TopicTemplateDialog"));
    applyBaseFont(this);
    // The window can neither shrink nor grow, so the absolute geometry below stays valid.
    setFixedSize(ClientWidth, ClientHeight);
    // Only a close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    L_SW_Desc = addHeader(this, 12, 6, 38).description;

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Starts 12 pixels in and 62 down and ends 46 above the bottom: 635 - 24 = 611 wide and 396 -
    // 62 - 46 = 288 tall, the room above the buttons.
    Splitter->setGeometry(12, 62, ClientWidth - 24, ClientHeight - 62 - 46);
    Splitter->setChildrenCollapsible(false);

    M_Text = new QPlainTextEdit(Splitter);
    M_Text->setObjectName(QStringLiteral("M_Text"));
    M_Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Text->setTabChangesFocus(true);

    auto* legend = new QWidget(Splitter);
    auto* legendLayout = new QVBoxLayout(legend);
    legendLayout->setContentsMargins(0, 4, 0, 0);
    legendLayout->setSpacing(4);
    L_Keywords = new QLabel(legend);
    L_Keywords->setObjectName(QStringLiteral("L_Keywords"));
    ACG_Keywords = new QTableWidget(1, 2, legend);
    ACG_Keywords->setObjectName(QStringLiteral("ACG_Keywords"));
    ACG_Keywords->verticalHeader()->hide();
    ACG_Keywords->horizontalHeader()->setStretchLastSection(true);
    ACG_Keywords->setColumnWidth(0, 150);
    ACG_Keywords->setSelectionMode(QAbstractItemView::SingleSelection);
    legendLayout->addWidget(L_Keywords);
    legendLayout->addWidget(ACG_Keywords);

    Splitter->addWidget(M_Text);
    Splitter->addWidget(legend);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 1);
    // The two sizes add up to the splitter's 288 pixels of height.
    Splitter->setSizes({200, 88});

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // OK sits left of Cancel: x = 635 - 12 - 176 - 8 = 439, 38 above the bottom, with an 8-pixel
    // gap before Cancel at 635 - 12 - 88 = 535.
    Btn_OK->setGeometry(ClientWidth - 12 - 2 * 88 - 8, ClientHeight - 38, 88, 28);
    Btn_OK->setAutoDefault(false); // Enter is a line break in the text area
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(ClientWidth - 12 - 88, ClientHeight - 38, 88, 28);
    Btn_Cancel->setAutoDefault(false);
    L_No_Line_Breaks = new QLabel(this);
    L_No_Line_Breaks->setObjectName(QStringLiteral("L_No_Line_Breaks"));
    // The note runs up to 24 pixels short of OK's x, so with OK at 439 it is 415 wide; it reads
    // OK's position, so OK must be placed first.
    L_No_Line_Breaks->setGeometry(12, ClientHeight - 44, Btn_OK->x() - 24, 40);
    L_No_Line_Breaks->setWordWrap(true);
    L_No_Line_Breaks->setStyleSheet(QStringLiteral("color: #b00000"));
    L_No_Line_Breaks->hide();
    // The filter sees each key before the text area does, which is how Enter can be refused.
    M_Text->installEventFilter(this);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The legend row exists before Set_Lang sets the column titles.
    Laod_Keywords();
    Set_Lang();
    keepOnScreen(this);
}

void TopicTemplateDialog::setEditsTemplate(bool editsTemplate) {
    editsTemplate_ = editsTemplate;
    // The title and description depend on the flag, so all captions are applied again.
    Set_Lang();
}

void TopicTemplateDialog::setLineBreaksAllowed(bool allowed) {
    lineBreaksAllowed_ = allowed;
    L_No_Line_Breaks->hide();
}

bool TopicTemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == M_Text && event->type() == QEvent::KeyPress && !lineBreaksAllowed_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter are both dropped, so no paragraph is made, and the note appears.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            L_No_Line_Breaks->show();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TopicTemplateDialog::setText(const QString& text) {
    L_No_Line_Breaks->hide();
    M_Text->clear();
    M_Text->setPlainText(text);
}

QString TopicTemplateDialog::text(const QString& lineBreak) const {
    // The raw text: the plain-text export would turn a no-break space into a space and a
    // line separator (U+2028) into a line break. Only the breaks between the lines, which
    // the document keeps as paragraph separators, become `lineBreak`.
    QString text = M_Text->document()->toRawText();
    // Example: with a CR LF break, a document of the lines "a" and "b" gives "a", CR LF, "b".
    text.replace(QChar::ParagraphSeparator, lineBreak);
    return text;
}

void TopicTemplateDialog::Laod_Keywords() {
    ACG_Keywords->clearContents();
    // Always one row with two empty items: the keyword cell stays editable, the description cell
    // does not.
    ACG_Keywords->setRowCount(1);
    ACG_Keywords->setItem(0, 0, new QTableWidgetItem());
    auto* description = new QTableWidgetItem();
    description->setFlags(description->flags() & ~Qt::ItemIsEditable);
    ACG_Keywords->setItem(0, 1, description);
}

void TopicTemplateDialog::Set_Lang() {
    const TextTable& t = state_.texts;
    // The flag chooses which of two text numbers gives the title, and likewise the description
    // below.
    setWindowTitle(t.text(editsTemplate_ ? 1701 : 1700));
    setFittedText(L_SW_Desc, t.text(editsTemplate_ ? 1703 : 1702));
    L_Keywords->setText(t.text(TextListKeywords));
    ACG_Keywords->setHorizontalHeaderLabels({t.text(TextKeyword), t.text(TextDescriptionKeyword)});
    Btn_OK->setText(t.text(TextOK));
    Btn_Cancel->setText(t.text(TextCancel));
    L_No_Line_Breaks->setText(t.text(TextNoLineBreaks));
}

QString lineBreakFor(const QString& originalText) {
    // CR LF is checked first so that it is not taken for LF alone; a text without any break gets
    // CR LF.
    if (originalText.contains(QLatin1String("\r\n"))) return QStringLiteral("\r\n");
    if (originalText.contains(u'\n')) return QStringLiteral("\n");
    if (originalText.contains(u'\r')) return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}
