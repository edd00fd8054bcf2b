/*
 * Builds the larger cell editor: a vertical splitter holding a no-wrap text area over a keyword
 * legend, with a red note and OK and Cancel below, all placed by layouts inside a size capped at
 * 635 by 396. applyTexts fills every caption from the state's text table and then reloads the
 * legend, so the constructor, setEditsTemplate and a language change all go through it. An event
 * filter on the text area refuses Return and Enter while line breaks are off and shows the note
 * instead. Callers fill the area with setText and read it back through text(), passing the break
 * to write, usually from lineBreakFor.
 */
#include "ui/topic_editor/topic_template_dialog.h"

#include "common/text_index.h"
#include "ui/widgets/screen_fit.h"
#include "ui/widgets/ui_style.h"
#include "workspace/app_state.h"

#include <QHBoxLayout>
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

// The starting and largest size in pixels: resize and setMaximumSize both use it, so the window
// may shrink for a small screen but never grows past it.
constexpr int ClientWidth = 635;
constexpr int ClientHeight = 396;

} // namespace

TopicTemplateDialog::TopicTemplateDialog(AppState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("TopicTemplateDialog"));
    applyBaseFont(this);
    // Laid out, so that a small screen (200 % on 1280 x 1024) shrinks the text area and the
    // legend rather than wrapping the whole window in scroll bars.
    resize(ClientWidth, ClientHeight);
    setMaximumSize(ClientWidth, ClientHeight);
    // Only a close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // Only the header's description label is kept; applyTexts sets its text through setFittedText.
    descriptionLabel_ = addHeader(this, 12, 6, 38).description;

    descriptionLabel_->setObjectName(QStringLiteral("descriptionLabel"));

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("splitter"));
    // Neither the text area nor the legend can be dragged down to nothing.
    splitter_->setChildrenCollapsible(false);

    templateEdit_ = new QPlainTextEdit(splitter_);
    templateEdit_->setObjectName(QStringLiteral("templateEdit"));
    // Without wrapping, each line on screen is one line of the stored text.
    templateEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves the focus on instead of typing a tab character into the template.
    templateEdit_->setTabChangesFocus(true);

    auto* legend = new QWidget(splitter_);
    auto* legendLayout = new QVBoxLayout(legend);
    legendLayout->setContentsMargins(0, 4, 0, 0);
    legendLayout->setSpacing(4);
    keywordsLabel_ = new QLabel(legend);
    keywordsLabel_->setObjectName(QStringLiteral("keywordsLabel"));
    // Starts with one row of two columns, keyword and meaning; loadKeywords sets the real row
    // count.
    keywordsGrid_ = new QTableWidget(1, 2, legend);
    keywordsGrid_->setObjectName(QStringLiteral("keywordsGrid"));
    keywordsGrid_->verticalHeader()->hide();
    keywordsGrid_->horizontalHeader()->setStretchLastSection(true);
    // A first width for the keyword column until loadKeywords fits it to its contents.
    keywordsGrid_->setColumnWidth(0, 150);
    keywordsGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A wrapped meaning takes the lines it needs at whatever width the legend has.
    connect(keywordsGrid_->horizontalHeader(), &QHeaderView::sectionResized, keywordsGrid_,
            &QTableWidget::resizeRowsToContents);
    legendLayout->addWidget(keywordsLabel_);
    legendLayout->addWidget(keywordsGrid_);

    splitter_->addWidget(templateEdit_);
    splitter_->addWidget(legend);
    // Spare height goes three parts to the text area for each part the legend gets; setSizes gives
    // the first split, 160 over 128.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({160, 128});

    okButton_ = new QPushButton(this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setMinimumSize(88, 28);
    okButton_->setAutoDefault(false); // Enter is a line break in the text area
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setMinimumSize(88, 28);
    cancelButton_->setAutoDefault(false);
    noLineBreaksNote_ = new QLabel(this);
    noLineBreaksNote_->setObjectName(QStringLiteral("noLineBreaksNote"));
    noLineBreaksNote_->setWordWrap(true);
    // Below the header: the text and the legend, then the note and the buttons.
    auto* layout = new QVBoxLayout(this);
    // The top margin of 62 keeps the layout below the header area.
    layout->setContentsMargins(12, 62, 12, 8);
    layout->addWidget(splitter_, 1);
    auto* bottom = new QHBoxLayout;
    // The note takes the spare width, which pushes the buttons to the right edge.
    bottom->addWidget(noLineBreaksNote_, 1);
    bottom->addStretch();
    bottom->addWidget(okButton_);
    bottom->addWidget(cancelButton_);
    layout->addLayout(bottom);
    // The note keeps its room when hidden: showing it moves nothing.
    QSizePolicy notePolicy = noLineBreaksNote_->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    noLineBreaksNote_->setSizePolicy(notePolicy);
    noLineBreaksNote_->setStyleSheet(QStringLiteral("color: #b00000"));
    noLineBreaksNote_->hide();
    // The filter sees each key before the text area does, which is how Enter can be refused.
    templateEdit_->installEventFilter(this);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    // applyTexts also runs loadKeywords, so the legend is filled here with the default publish
    // list, "$VALUE$" alone.
    applyTexts();
    keepOnScreen(this);
}

void TopicTemplateDialog::setEditsTemplate(bool editsTemplate) {
    // The title and description depend on this flag, so all texts are applied again; this also
    // rebuilds the legend with the current subscribe setting.
    editsTemplate_ = editsTemplate;
    applyTexts();
}

void TopicTemplateDialog::setLineBreaksAllowed(bool allowed) {
    lineBreaksAllowed_ = allowed;
    // A note left from an earlier refusal is hidden so it does not speak of a state that no longer
    // holds.
    noLineBreaksNote_->hide();
}

bool TopicTemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the text area while breaks are off are looked at; every other event goes
    // to the base filter.
    if (watched == templateEdit_ && event->type() == QEvent::KeyPress && !lineBreaksAllowed_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Return and the keypad Enter are caught; returning true drops the key, so no new
        // paragraph is made, and the note appears.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            noLineBreaksNote_->show();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TopicTemplateDialog::setText(const QString& text) {
    // A new text starts without the refusal note.
    noLineBreaksNote_->hide();
    templateEdit_->clear();
    templateEdit_->setPlainText(text);
}

QString TopicTemplateDialog::text(const QString& lineBreak) const {
    // The raw text: the plain-text export would turn a no-break space into a space and a
    // line separator (U+2028) into a line break. Only the breaks between the lines, which
    // the document keeps as paragraph separators, become `lineBreak`.
    QString text = templateEdit_->document()->toRawText();
    // Example: with a CR LF break, a document of the lines "a" and "b" gives "a", CR LF, "b".
    text.replace(QChar::ParagraphSeparator, lineBreak);
    return text;
}

void TopicTemplateDialog::loadKeywords(bool subscribeTemplate) {
    // Kept so that applyTexts, run again by setEditsTemplate or a language change, rebuilds the
    // same legend.
    subscribeTemplate_ = subscribeTemplate;
    const TextTable& t = state_.texts;
    // "$VALUE$" is always the first row and written literally, while its meaning comes from the
    // text table; a subscribe template adds a second row whose keyword also comes from the table.
    QList<QPair<QString, QString>> keywords{
        {QStringLiteral("$VALUE$"), t.text(TextValueKeywordMeaning)}};
    if (subscribeTemplate)
        keywords.append({t.text(TextBitFieldKeyword), t.text(TextBitFieldKeywordMeaning)});
    // clearContents deletes the old items; setRowCount then gives one row per keyword, 1 or 2.
    keywordsGrid_->clearContents();
    keywordsGrid_->setRowCount(int(keywords.size()));
    for (int row = 0; row < keywords.size(); ++row)
        for (int column = 0; column < 2; ++column) {
            const QString& text = column == 0 ? keywords.at(row).first : keywords.at(row).second;
            auto* item = new QTableWidgetItem(text);
            // Read-only cells, with the full text as tooltip in case the column cuts it off.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            item->setToolTip(text);
            keywordsGrid_->setItem(row, column, item);
        }
    // Each keyword whole on one line, each meaning wrapped to the rest of the width.
    keywordsGrid_->resizeColumnToContents(0);
    // The keyword column is capped at half the dialog's width: at the full 635 pixels that is 317,
    // leaving the rest to the stretched meaning column.
    keywordsGrid_->setColumnWidth(0, qMin(keywordsGrid_->columnWidth(0), width() / 2));
    keywordsGrid_->setWordWrap(true);
    // With wrapping on, row heights follow the wrapped meanings; the sectionResized connection
    // repeats this whenever a column width changes.
    keywordsGrid_->resizeRowsToContents();
}

void TopicTemplateDialog::applyTexts() {
    const TextTable& t = state_.texts;
    // The flag picks between the template and topic texts for the title and the description.
    setWindowTitle(t.text(editsTemplate_ ? TextTemplateTitle : TextTopicTitle));
    setFittedText(descriptionLabel_,
                  t.text(editsTemplate_ ? TextTemplateDescription : TextTopicDescription));
    keywordsLabel_->setText(t.text(TextListKeywords));
    keywordsGrid_->setHorizontalHeaderLabels({t.text(TextKeyword), t.text(TextDescriptionKeyword)});
    okButton_->setText(t.text(TextTemplateOK));
    cancelButton_->setText(t.text(TextTemplateCancel));
    noLineBreaksNote_->setText(t.text(TextNoLineBreaks));
    // The legend is rebuilt last so that its items carry the current language.
    loadKeywords(subscribeTemplate_);
}

QString lineBreakFor(const QString& originalText) {
    // Checked in this order so that CR LF is not taken for LF alone: "a" CR LF "b" gives CR LF,
    // "a" LF "b" gives LF, "a" CR "b" gives CR, and a text with no break gets CR LF.
    if (originalText.contains(QLatin1String("\r\n"))) return QStringLiteral("\r\n");
    if (originalText.contains(u'\n')) return QStringLiteral("\n");
    if (originalText.contains(u'\r')) return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}

void TopicTemplateDialog::focusText() {
    templateEdit_->setFocus();
}
