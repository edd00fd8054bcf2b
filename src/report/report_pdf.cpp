#include "report/report_pdf.h"

#include "report/report_document.h"
#include "report/report_layout.h"
#include "workspace/data_folder.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>

// Set by the build: the share folder relative to the helper program's folder once installed,
// where that is not the programs' folder (qs40283-cli-extra on Linux).
#ifndef QS_EXTRA_SHIPPED_RELATIVE
#define QS_EXTRA_SHIPPED_RELATIVE "../share/qs40283"
#endif

namespace {

// The shipped fonts, loaded into the application's font database once; false when none of
// the folders holds them (the system's fonts of those families are then taken, if any).
bool loadShippedFonts() {
    static const bool loaded = [] {
        const QString folder = reportFontFolder();
        if (folder.isEmpty()) return false;
        bool all = true;
        for (const QString& name : ReportFontFiles)
            all = QFontDatabase::addApplicationFont(QDir(folder).filePath(name)) >= 0 && all;
        return all;
    }();
    return loaded;
}

// The shipped fonts measured on the PDF writer: Qt embeds what is drawn. Advances are summed
// per character, which is exact because kerning and shaping are off (PreferNoShaping also
// keeps "fi" and "ff" two letters a reader can search for and copy).
class QtReportFonts : public ReportFonts {
public:
    explicit QtReportFonts(QPaintDevice* device) {
        loadShippedFonts();
        for (int face = 0; face < ReportFaceCount; ++face) {
            const ReportFaceStyle& style = reportFaceStyle(face);
            QFont font(style.monospace ? ReportMonospaceFamily : ReportSansFamily);
            font.setStyleHint(style.monospace ? QFont::TypeWriter : QFont::SansSerif);
            font.setStyleStrategy(QFont::PreferNoShaping);
            font.setKerning(false);
            // Design metrics, not those hinted for a screen: the system's font settings
            // (fontconfig here, none on Windows) must not move a letter of the report.
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setPointSizeF(style.points);
            font.setBold(style.bold);
            fonts_[face] = font;
            metrics_.append(QFontMetricsF(font, device));
        }
    }

    const QFont& font(int face) const { return fonts_[face]; }

    double advance(int face, char32_t c) const override {
        const auto key = (quint64(face) << 32) | c;
        auto found = advances_.constFind(key);
        if (found != advances_.cend()) return *found;
        const double width = metrics_.at(face).horizontalAdvance(QString::fromUcs4(&c, 1));
        advances_.insert(key, width);
        return width;
    }
    double ascent(int face) const override { return metrics_.at(face).ascent(); }
    double lineHeight(int face) const override {
        return metrics_.at(face).height() + metrics_.at(face).leading() * 0.5;
    }

private:
    std::array<QFont, ReportFaceCount> fonts_;
    QList<QFontMetricsF> metrics_;
    mutable QHash<quint64, double> advances_;
};

void paintPage(QPainter& painter, const QtReportFonts& fonts, const ReportPageOps& ops) {
    const double point = ReportUnitsPerInch / 72.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 230, 230));
    for (const QRectF& fill : ops.fills)
        painter.drawRect(fill);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(128, 128, 128), 0.4 * point));
    painter.drawLines(ops.lines);
    painter.setPen(QPen(Qt::black, 0.8 * point));
    painter.drawLines(ops.rules);
    int face = -1;
    for (const ReportTextOp& text : ops.texts) {
        if (text.face != face) {
            face = text.face;
            painter.setFont(fonts.font(face));
        }
        painter.setPen(text.ink == ReportInk::Alert   ? QColor(176, 0, 0)
                       : text.ink == ReportInk::Muted ? QColor(90, 90, 90)
                                                      : QColor(Qt::black));
        painter.drawText(text.at, text.text);
    }
}

// Through Qt's PDF writer, which embeds the fonts it draws with.
QByteArray renderWithShippedFonts(const ReportDocument& document) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(ReportUnitsPerInch);
        const auto pageLayout = [](bool landscape) {
            return QPageLayout(QPageSize(QPageSize::A4),
                               landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        };
        writer.setPageLayout(pageLayout(false));
        writer.setTitle(document.title);
        writer.setCreator(document.creator);
        const QtReportFonts fonts(&writer);
        const QList<ReportPageOps> pages = layOutReport(document, fonts);
        // Each page lies as the layout placed it; the layout is set before the page starts.
        if (!pages.isEmpty()) writer.setPageLayout(pageLayout(pages.first().landscape));
        QPainter painter(&writer);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayout(pages.at(i).landscape));
                writer.newPage();
            }
            paintPage(painter, fonts, pages.at(i));
        }
    }
    return pdf.data();
}

} // namespace

QString reportFontFolder() {
    const QDir program(QCoreApplication::applicationDirPath());
    // Beside the program (the build folder, a portable folder), else the installation's share
    // folder, found from the programs' folder or from the helper program's.
    for (const QString& folder :
         {program.filePath(ReportFontFolderName),
          QDir(shippedDirOf(program.path())).filePath(ReportFontFolderName),
          QDir::cleanPath(program.filePath(QStringLiteral(QS_EXTRA_SHIPPED_RELATIVE "/") +
                                           ReportFontFolderName))})
        if (QFileInfo::exists(QDir(folder).filePath(ReportFontFiles.first())))
            return QDir::cleanPath(folder);
    return {};
}

QByteArray renderReportPdf(ReportDocument document) {
    return renderWithShippedFonts(document);
}
