/*
 * Builders that append blocks to the document in call order, which is the order the layout places
 * them; each sets its block's kind and only the fields that kind uses.
 */
#include "report/report_document.h"

namespace {

ReportBlock textBlock(ReportBlock::Kind kind, const QString& text) {
    ReportBlock block;
    block.kind = kind;
    block.text = text;
    return block;
}

} // namespace

void ReportDocument::addTitle(const QString& text) {
    blocks.append(textBlock(ReportBlock::Kind::Title, text));
}

void ReportDocument::addHeading(const QString& text) {
    blocks.append(textBlock(ReportBlock::Kind::Heading, text));
}

void ReportDocument::addSubheading(const QString& text) {
    blocks.append(textBlock(ReportBlock::Kind::Subheading, text));
}

void ReportDocument::addParagraph(const QString& text, bool alert) {
    ReportBlock block = textBlock(ReportBlock::Kind::Paragraph, text);
    block.alert = alert;
    blocks.append(block);
}

// The returned reference points into blocks and stays valid only until the next append, which may
// reallocate the QList, so the rows must be filled first.
ReportBlock& ReportDocument::addTable(const QList<ReportColumn>& columns, bool columnTitles) {
    ReportBlock block;
    block.kind = ReportBlock::Kind::Table;
    block.columns = columns;
    block.columnTitles = columnTitles;
    blocks.append(block);
    return blocks.last();
}

void ReportDocument::addSignOff(const QStringList& parties, const QStringList& fields) {
    ReportBlock block;
    block.kind = ReportBlock::Kind::SignOff;
    for (const QString& party : parties)
        block.columns.append({party, 1, false});
    block.fields = fields;
    blocks.append(block);
}

void ReportDocument::addPageBreak(bool landscape) {
    ReportBlock block = textBlock(ReportBlock::Kind::PageBreak, QString());
    block.landscape = landscape;
    blocks.append(block);
}

void ReportDocument::addAppendix(const QString& heading, const QStringList& titles,
                                 bool landscape) {
    ReportBlock block = textBlock(ReportBlock::Kind::Appendix, heading);
    for (qsizetype i = 0; i < titles.size(); ++i)
        block.columns.append({titles.at(i), i + 1 == titles.size() ? 1.0 : 0.0, false});
    block.landscape = landscape;
    blocks.append(block);
}
