// The real-EPS corpus: pages drawn with Qt's PDF writer (DejaVu Sans glyph outlines, arcs,
// strokes, clips, transforms, several colours), each in a PDF file of its own, 300 by 300
// points, for pdftops to turn into Level-1 EPS. Needs a display-less Qt (offscreen).
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Real_Eps_Write_Pdf turns one page callback into one PDF file: it starts the Qt application,
// opens a painter on the page, runs the callback and reports whether painting ended well. The
// callbacks come from the table in Real_Eps_Pages and draw in points from the top left corner.
// Their lettering goes through Real_Eps_Glyph_Path, which reads this font file and returns plain
// outlines, so text is painted as filled paths.
inline constexpr const char* kRealEpsFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline QGuiApplication& Real_Eps_App() {
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they have to
    // be static like the application itself.
    static int argc = 1;
    static char name[] = "epsimport_outside_real_eps";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while the application is constructed, so the variable must be
    // set before that. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// The outline of a text in DejaVu Sans at the given size, baseline at (x, y), y down.
inline QPainterPath Real_Eps_Glyph_Path(const QString& text, double size, double x, double y) {
    // If the font file cannot be loaded, no glyphs are found and the returned path is simply
    // empty, with no error raised.
    QRawFont font(QString(kRealEpsFont), size);
    QPainterPath path;
    // With the odd-even rule the inner contours of letters such as "o" become holes whatever
    // direction they run in.
    path.setFillRule(Qt::OddEvenFill);
    double advance = 0;
    for (QChar ch : text) {
        const QList<quint32> glyphs = font.glyphIndexesForString(QString(ch));
        if (glyphs.isEmpty()) continue;
        QPainterPath p = font.pathForGlyph(glyphs[0]);
        // Each outline is shifted by the advances of the characters before it. Characters are
        // looked up one at a time, so no kerning is applied.
        path.addPath(p.translated(x + advance, y));
        advance += font.advancesForGlyphIndexes(glyphs)[0].x();
    }
    return path;
}

using Real_Eps_Page = std::function<void(QPainter&)>;

// The pages of the corpus, each in its own file (300 by 300 points).
inline const std::vector<std::pair<std::string, Real_Eps_Page>>& Real_Eps_Pages() {
    static const std::vector<std::pair<std::string, Real_Eps_Page>> pages = {
        {"glyphs",
         [](QPainter& p) {
             p.fillPath(Real_Eps_Glyph_Path("Korrin", 56, 20, 90), QColor(0, 0, 0));
             p.fillPath(Real_Eps_Glyph_Path("&@g8", 64, 30, 200), QColor(200, 30, 30));
             p.fillPath(Real_Eps_Glyph_Path("Qy%", 40, 150, 270), QColor(20, 60, 200));
         }},
        {"arcs",
         [](QPainter& p) {
             QPainterPath ring;
             ring.setFillRule(Qt::OddEvenFill);
             ring.addEllipse(QPointF(90, 90), 70, 70);
             ring.addEllipse(QPointF(90, 90), 35, 35);
             p.fillPath(ring, QColor(0, 0, 255));
             QPainterPath pie;
             // The start point is the centre of the arc's rectangle (160 + 60, 30 + 60), so arcTo
             // first draws a radius and closing the path adds the other one.
             pie.moveTo(220, 90);
             pie.arcTo(QRectF(160, 30, 120, 120), 30, 250);
             pie.closeSubpath();
             p.fillPath(pie, QColor(0, 160, 0));
             p.setPen(QPen(QColor(250, 120, 0), 3));
             p.setBrush(Qt::NoBrush);
             // drawArc counts in sixteenths of a degree, unlike arcTo above: this arc starts at 20
             // degrees and spans 140.
             p.drawArc(QRectF(40, 170, 200, 100), 16 * 20, 16 * 140);
             p.drawEllipse(QRectF(200, 200, 80, 50));
         }},
        {"strokes",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(QColor(0, 0, 0), 1.5));
             p.drawPolyline(QPolygonF({QPointF(20, 20), QPointF(280, 40), QPointF(150, 120)}));
             QPainterPath curve;
             curve.moveTo(20, 150);
             curve.cubicTo(80, 60, 200, 260, 280, 150);
             p.setPen(QPen(QColor(255, 0, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.drawPath(curve);
             p.setPen(QPen(QColor(0, 0, 200), 2, Qt::DashLine));
             p.drawLine(QPointF(20, 280), QPointF(280, 200));
             p.setPen(QPen(QColor(0, 128, 128), 1));
             p.drawRect(QRectF(200, 220, 60, 40));
         }},
        {"clips",
         [](QPainter& p) {
             p.setClipRect(QRectF(30, 30, 200, 200));
             p.fillRect(QRectF(10, 10, 150, 100), QColor(120, 0, 120));
             QPainterPath circle;
             circle.addEllipse(QPointF(150, 150), 90, 90);
             // The circle reaches from 60 to 240, but intersecting it with the earlier square cuts
             // it off at 230.
             p.setClipPath(circle, Qt::IntersectClip);
             p.fillPath(Real_Eps_Glyph_Path("Clip", 60, 60, 190), QColor(0, 90, 0));
             // The last rectangle, from 240 to 280, lies wholly outside the clip and would vanish
             // if clipping stayed on.
             p.setClipping(false);
             p.fillRect(QRectF(240, 240, 40, 40), QColor(255, 200, 0));
         }},
        {"transforms",
         [](QPainter& p) {
             p.translate(150, 150);
             for (int i = 0; i < 4; ++i) {
                 // Saving and restoring keeps the turns from piling up. For i = 3 the bar is
                 // turned by 75 degrees and scaled by 1.6 and 0.55.
                 p.save();
                 p.rotate(25.0 * i);
                 p.scale(1.0 + 0.2 * i, 1.0 - 0.15 * i);
                 p.fillRect(QRectF(20, -10, 90, 20), QColor(60 * i, 40, 255 - 60 * i));
                 p.restore();
             }
             // Passing true combines the shear with the earlier translation instead of replacing
             // it. The text origin (-130, 130) becomes x = -130 + 0.4 * 130 + 150 = 72, y = 280,
             // which is still on the page.
             p.setTransform(QTransform(1, 0, 0.4, 1, 0, 0), true);
             p.fillPath(Real_Eps_Glyph_Path("Az", 48, -130, 130), QColor(10, 10, 10));
             p.setPen(QPen(QColor(200, 0, 90), 2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(-100, -100), 30, 20);
         }},
        // Images come inline (hex data read from the file by the image procedure): what
        // follows them must still be read as the program.
        {"images",
         [](QPainter& p) {
             QImage image(16, 8, QImage::Format_RGB32);
             for (int y = 0; y < 8; ++y) {
                 // The largest values are 15 * 16 = 240 and 7 * 32 = 224, so each channel stays
                 // within 255.
                 for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 32, 128));
             }
             p.fillRect(QRectF(10, 10, 280, 40), QColor(0, 0, 120));
             p.drawImage(QRectF(20, 60, 160, 80), image);
             p.fillPath(Real_Eps_Glyph_Path("img", 50, 40, 220), QColor(150, 0, 0));
             p.setPen(QPen(QColor(0, 100, 0), 2));
             p.drawLine(QPointF(200, 200), QPointF(280, 280));
         }},
    };
    return pages;
}

inline bool Real_Eps_Write_Pdf(const std::string& file, const Real_Eps_Page& page) {
    Real_Eps_App();
    QPdfWriter writer(QString::fromStdString(file));
    // At 72 dots per inch one painter unit is one point, so the callbacks' coordinates match the
    // 300-point page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(300, 300), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    // Painting cannot begin when the file cannot be opened, and the page callback is then not run.
    if (!painter.begin(&writer)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    page(painter);
    return painter.end();
}
