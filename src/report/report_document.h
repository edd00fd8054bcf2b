#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a printed report is made of, top to bottom, before it is laid out on pages: a few
// kinds of blocks that the PDF renderer knows how to keep readable (a heading never stands
// alone at a page foot, a table's column titles repeat on every page it runs over, a
// sign-off block is never split).

// One table cell. Text may hold line breaks.
struct ReportCell {
    QString text;
    bool alert = false; // drawn in red and bold: something the reader must look at
    bool strong = false;
};

struct ReportColumn {
    QString title;
    // Columns with a weight share the width the others leave, in proportion; a column with
    // weight 0 is as wide as its widest word (title included).
    double weight = 0;
    bool monospace = false;
    // A text too long for one line of the column is shortened in the middle ("plant/li…/temp")
    // and given in full in the document's appendix: a table row stays one line.
    bool shortenInMiddle = false;
};

struct ReportBlock {
    enum class Kind {
        Title,      // the cover's big title
        Heading,    // a section
        Subheading, // a part of a section
        Paragraph,
        Table,
        SignOff, // one column per party, each with lines to fill in by hand
        PageBreak,
        // The texts shortened in the tables before it, in full: a heading and a table of
        // rule, column and text; nothing at all when no text was shortened.
        Appendix,
    };
    Kind kind = Kind::Paragraph;
    QString text;                  // Title, Heading, Subheading, Paragraph
    bool alert = false;            // Paragraph: drawn in red
    QList<ReportColumn> columns;   // Table; SignOff: one per party (title only)
    bool columnTitles = true;      // Table: whether the first row shows the titles
    QList<QList<ReportCell>> rows; // Table
    QStringList fields;            // SignOff: the lines each party fills in
    bool landscape = false;        // PageBreak, Appendix: the pages from here on lie across
    QString rowName; // Table: names its rows in the appendix, before the first cell ("Publish")
};

struct ReportDocument {
    QString title;       // PDF title
    QString creator;     // PDF creator
    QString footer;      // left of every page foot
    QString pageNumbers; // right of every page foot: "%1" the page, "%2" the page count
    QList<ReportBlock> blocks;

    void addTitle(const QString& text);
    void addHeading(const QString& text);
    void addSubheading(const QString& text);
    void addParagraph(const QString& text, bool alert = false);
    // Returns the table for its rows to be added.
    ReportBlock& addTable(const QList<ReportColumn>& columns, bool columnTitles = true);
    void addSignOff(const QStringList& parties, const QStringList& fields);
    // The next block starts a page; with landscape, that page and those after it lie across.
    void addPageBreak(bool landscape = false);
    // heading, then the titles of the appendix's columns: row, column, full text.
    void addAppendix(const QString& heading, const QStringList& titles, bool landscape = false);
};
