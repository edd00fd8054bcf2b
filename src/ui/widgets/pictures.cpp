/*
 * Draws every button picture with QPainter shapes instead of loading image files. drawPicture
 * makes a transparent pixmap, turns on antialiasing and scales a 32-unit grid to the requested
 * pixel size. It then calls exactly one drawing function for the Picture value, on that fresh
 * painter. Each function sets the pen and brush it needs from the shared palette constants;
 * newConfiguration and gsdFile start from the common page outline.
 */
#include "ui/widgets/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor Ink(60, 72, 88);
const QColor Paper(252, 252, 252);
const QColor Folder(236, 184, 64);
const QColor Green(46, 160, 67);
const QColor Blue(36, 110, 190);
const QColor Red(200, 52, 52);
const QColor Grey(120, 128, 138);

// Everything is drawn on a 32 x 32 grid and scaled to the wanted size.
void page(QPainter& p) {
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Paper);
    p.drawPath(path);
    // The fold: from the cut's top end down to (20, 9), then across to the cut's lower end, a 6 x
    // 6 triangle against the clipped corner.
    p.drawPolyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
}

void newConfiguration(QPainter& p) {
    page(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    // A disc of radius 7.5 centred at (23, 23) overlaps the page's lower-right corner; the cross
    // arms reach 4 units each way, so they end inside the disc.
    p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23, 19), QPointF(23, 27));
    p.drawLine(QPointF(19, 23), QPointF(27, 23));
}

void openConfiguration(QPainter& p) {
    // The back is drawn darker than the front: darker(140) for its outline and darker(110) for its
    // fill, both derived from Folder.
    p.setPen(QPen(Folder.darker(140), 1.5));
    p.setBrush(Folder.darker(110));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(15, 11);
    back.lineTo(28, 11);
    back.lineTo(28, 27);
    back.lineTo(3, 27);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(Folder);
    // The front flap's top edge at y 15 lies 3 units right of its bottom edge at y 27, so it looks
    // tilted open; it shares the bottom edge with the back.
    p.drawPolygon(QPolygonF({QPointF(6, 15), QPointF(31, 15), QPointF(28, 27), QPointF(3, 27)}));
}

void communication(QPainter& p) {
    const QPointF hub(16, 16), a(6, 7), b(26, 7), c(16, 28);
    p.setPen(QPen(Ink, 2));
    // The spokes come first so that the hub and end circles painted afterwards cover the line
    // ends.
    for (QPointF end : {a, b, c})
        p.drawLine(hub, end);
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(Blue);
    p.drawEllipse(hub, 5, 5);
    p.setBrush(Paper);
    for (QPointF end : {a, b, c})
        p.drawEllipse(end, 3.5, 3.5);
}

void mqttTopics(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    const QPointF centre(8, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawEllipse(centre, 3.5, 3.5);
    p.setBrush(Qt::NoBrush);
    // Three quarter arcs of radius 9, 15 and 21 around the dot. Qt angles count sixteenths of a
    // degree, so 90 * 16 spans 0 to 90 degrees, the upper-right quadrant. Only the middle arc is
    // green.
    for (int r : {9, 15, 21}) {
        p.setPen(QPen(r == 15 ? Green : Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 90 * 16);
    }
}

void gsdFile(QPainter& p) {
    page(p);
    p.setPen(Blue);
    QFont font;
    font.setBold(true);
    // The 8-pixel font is scaled by the painter like the shapes, so the text keeps the same share
    // of the picture at any size.
    font.setPixelSize(8);
    p.setFont(font);
    p.drawText(QRectF(7, 12, 19, 10), Qt::AlignCenter, QStringLiteral("GSD"));
    p.setPen(QPen(Grey, 1));
    p.drawLine(QPointF(10, 25), QPointF(23, 25));
}

void updateDevice(QPainter& p) {
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(70, 80, 96));
    p.drawRoundedRect(QRectF(6, 17, 20, 12), 2, 2);
    p.setPen(QPen(QColor(140, 220, 140), 2));
    p.drawPoint(QPointF(10, 23));
    p.setPen(QPen(QColor(200, 200, 200), 1.5));
    p.drawLine(QPointF(14, 23), QPointF(22, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    // The arrow's shaft runs from x 13 to 19, y 2 to 8. Its head spans x 9 to 23, and its tip at
    // (16, 15) sits just above the device box at y 17.
    p.drawPolygon(QPolygonF({QPointF(13, 2), QPointF(19, 2), QPointF(19, 8), QPointF(23, 8),
                             QPointF(16, 15), QPointF(9, 8), QPointF(13, 8)}));
}

void information(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
}

void options(QPainter& p) {
    QPainterPath gear;
    const int teeth = 8;
    // Sixteen steps of pi/8 (22.5 degrees) alternate between radius 13.5 (tooth) and 10.5 (gap).
    // Each step adds two points at plus and minus 0.45 of a step, so i = 0 gives a flat tooth top
    // between about -10.1 and +10.1 degrees.
    for (int i = 0; i < 2 * teeth; ++i) {
        const double r = (i % 2 == 0) ? 13.5 : 10.5;
        for (double f : {-0.45, 0.45}) {
            const double angle = (i + f) * M_PI / teeth;
            const QPointF point(16 + r * qCos(angle), 16 + r * qSin(angle));
            // Only the very first point starts the path; every later one extends it.
            if (gear.elementCount() == 0)
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4.5, 4.5);
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Grey);
    // Subtracting the hole leaves the centre transparent instead of grey.
    p.drawPath(gear.subtracted(hole));
}

void closeProgram(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void makerLogo(QPainter& p) {
    // A 64 x 32 grid: a rounded badge with the maker's name.
    p.setPen(Qt::NoPen);
    // The badge fills almost all of a 64 x 32 grid, which matches the doubled pixmap width set in
    // drawPicture.
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(1, 3, 62, 26), 5, 5);
    p.setPen(Qt::white);
    QFont font;
    font.setBold(true);
    font.setPixelSize(15);
    p.setFont(font);
    p.drawText(QRectF(1, 3, 62, 26), Qt::AlignCenter, QStringLiteral("Tarvix"));
}

} // namespace

QPixmap drawPicture(Picture picture, int size) {
    const bool logo = picture == Picture::MakerLogo;
    // Only the logo is twice as wide. For example, size 48 gives 96 x 48, and the scale 48/32 =
    // 1.5 maps its 64 units to 96 pixels.
    QPixmap pixmap(logo ? 2 * size : size, size);
    // Pixels the drawing leaves untouched stay transparent, so the pictures sit on any background.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling once here lets every function use fixed 32-grid coordinates. For example, size 24
    // gives 0.75, so the page outline's x 7 to 26 becomes 5.25 to 19.5 pixels.
    p.scale(size / 32.0, size / 32.0);
    switch (picture) {
    case Picture::NewConfiguration:
        newConfiguration(p);
        break;
    case Picture::OpenConfiguration:
        openConfiguration(p);
        break;
    case Picture::Communication:
        communication(p);
        break;
    case Picture::MqttTopics:
        mqttTopics(p);
        break;
    case Picture::GsdFile:
        gsdFile(p);
        break;
    case Picture::UpdateDevice:
        updateDevice(p);
        break;
    case Picture::Information:
        information(p);
        break;
    case Picture::Options:
        options(p);
        break;
    case Picture::Close:
        closeProgram(p);
        break;
    case Picture::MakerLogo:
        makerLogo(p);
        break;
    }
    return pixmap;
}
