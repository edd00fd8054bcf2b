#pragma once

#include <QStringView>
#include <QtGlobal>

// The faces of a report.
enum ReportFace : quint8 {
    FaceTitle,
    FaceHeading,
    FaceSubheading,
    FaceBody,
    FaceBodyBold,
    FaceCell,
    FaceCellBold,
    FaceCellMono,
    FaceFooter,
    ReportFaceCount
};

struct ReportFaceStyle {
    double points;
    bool bold;
    bool monospace;
};
const ReportFaceStyle& reportFaceStyle(int face);

// The widths of the writer's fonts, in layout units.
class ReportFonts {
public:
    virtual ~ReportFonts() = default;
    virtual double advance(int face, char32_t c) const = 0;
    virtual double ascent(int face) const = 0;
    virtual double lineHeight(int face) const = 0;
    double width(int face, QStringView text) const;
};
