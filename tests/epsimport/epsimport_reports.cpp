// What an import tells its user: the PostScript errors a drawing met outside a stopped
// context (name, command, count), a font it could not draw, a drawing that kept nothing,
// each with a result other than 0; a clean drawing reports nothing. And the BE road's
// senses from nesting: holes run against their outline.
#include <string>
#include <vector>

#include "eps_import_util.h"

namespace {

constexpr const char* kSquare = "10 10 moveto 110 10 lineto 110 110 lineto 10 110 lineto closepath fill";

struct Report_Case {
    const char* what;
    std::string body;
    int result;
    std::vector<std::string> lines;  // parts the report must hold (none: it stays empty)
};

TEST(EpsImportReport, ErrorsAndEmptyDrawingsAreNamedWithAResult) {
    Temp_Folder scratch;
    const std::string type42 =
        "/F 10 dict dup begin /FontType 42 def /FontMatrix [1 0 0 1 0 0] def "
        "/Encoding StandardEncoding def /FontBBox [0 0 1 1] def /CharStrings 1 dict def "
        "/sfnts [<00010000>] def end definefont pop /F findfont 12 scalefont setfont "
        "20 200 moveto (Hamburg) show ";
    const Report_Case cases[] = {
        {"clean", kSquare, EPS_IMPORT_COMPLETE, {}},
        {"caught in stopped", std::string("{ nosuchop } stopped pop ") + kSquare,
         EPS_IMPORT_COMPLETE, {}},
        {"undefined operator",
         std::string(kSquare) + " /DeviceRGB nosuchcolourop nosuchcolourop",
         EPS_IMPORT_ERRORS,
         {"PostScript error undefined in nosuchcolourop (2 times)",
          "kept 1 painted paths, 1 contours"}},
        {"typecheck", std::string("(a) 1 add pop ") + kSquare, EPS_IMPORT_ERRORS,
         {"PostScript error typecheck in add", "kept 1 painted paths, 1 contours"}},
        {"Type 42 text", type42 + kSquare, EPS_IMPORT_ERRORS,
         {"PostScript error invalidfont (a Type 42 font", "in show"}},
        {"nothing painted", "1 2 add pop", EPS_IMPORT_NOTHING,
         {"kept 0 painted paths, 0 contours: the drawing gave no outline"}},
        {"only errors", "nosuchop", EPS_IMPORT_NOTHING,
         {"PostScript error undefined in nosuchop", "0 contours"}},
        {"budget", "{ } loop", EPS_IMPORT_STOPPED,
         {"stopped by its step budget", "0 contours: the drawing gave no outline"}},
    };
    const int64_t steps = EPS_Plugin.step_budget;
    EPS_Plugin.step_budget = 200000;
    for (const Report_Case& c : cases) {
        const std::string eps = scratch.Write("case.eps", Eps(c.body));
        for (bool qk : {true, false}) {
            const Imported r = Import_File(eps, qk);
            const std::string report = EPS_Import_Report();
            EXPECT_EQ(r.result, c.result) << c.what << (qk ? " qk" : " be") << "\n" << report;
            if (c.lines.empty()) EXPECT_EQ(report, "") << c.what;
            for (const std::string& line : c.lines) {
                EXPECT_NE(report.find(line), std::string::npos)
                    << c.what << (qk ? " qk" : " be") << ": no \"" << line << "\" in\n" << report;
            }
        }
    }
    EPS_Plugin.step_budget = steps;
}

// Signed area of the contour at [from, to) of BE points (control polygon, enough for the
// circles below: it has the sense of the curve).
double Polygon_Area(const std::vector<Glyph_Point>& p, size_t from, size_t to) {
    double twice = 0;
    for (size_t i = from; i < to; ++i) {
        const Glyph_Point& a = p[i];
        const Glyph_Point& b = p[i + 1 < to ? i + 1 : from];
        twice += double(a.x) * b.y - double(a.y) * b.x;
    }
    return twice / 2;
}

std::vector<double> Contour_Areas(const std::vector<Glyph_Point>& p) {
    std::vector<double> out;
    for (size_t s = 0; s < p.size();) {
        size_t e = s + 1;
        while (e < p.size() && p[e].kind != 12) ++e;
        out.push_back(Polygon_Area(p, s, e));
        s = e;
    }
    return out;
}

TEST(EpsImportSenses, BeHolesRunAgainstTheirOutline) {
    Temp_Folder scratch;
    struct Case {
        const char* what;
        const char* body;
        std::vector<int> senses;  // the contours' signs in emission order
    };
    const Case cases[] = {
        // One path, both circles the same way, even-odd: a ring.
        {"ring", "newpath 200 200 150 0 360 arc closepath 275 200 moveto 200 200 75 0 360 arc closepath eofill",
         {1, -1}},
        {"ring drawn clockwise", "newpath 200 200 150 360 0 arcn closepath 275 200 moveto 200 200 75 360 0 arcn closepath eofill",
         {-1, 1}},
        // Three levels: square, square hole, square island, all counter-clockwise.
        {"island",
         "0 0 moveto 300 0 lineto 300 300 lineto 0 300 lineto closepath "
         "50 50 moveto 250 50 lineto 250 250 lineto 50 250 lineto closepath "
         "100 100 moveto 200 100 lineto 200 200 lineto 100 200 lineto closepath eofill",
         {1, -1, 1}},
        // Two outlines side by side keep their own senses.
        {"side by side",
         "0 0 moveto 100 0 lineto 100 100 lineto closepath "
         "300 0 moveto 200 0 lineto 300 100 lineto closepath fill",
         {1, -1}},
    };
    for (const Case& c : cases) {
        const std::string eps = scratch.Write("senses.eps", Eps(c.body));
        const Imported r = Import_File(eps, false);
        ASSERT_EQ(r.result, EPS_IMPORT_COMPLETE) << c.what << "\n" << EPS_Import_Report();
        const std::vector<double> areas = Contour_Areas(r.points);
        ASSERT_EQ(areas.size(), c.senses.size()) << c.what;
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_EQ(areas[i] > 0 ? 1 : -1, c.senses[i]) << c.what << " contour " << i;
        }
        // Every contour still closes on its start.
        for (size_t s = 0; s < r.points.size();) {
            size_t e = s + 1;
            while (e < r.points.size() && r.points[e].kind != 12) ++e;
            EXPECT_FLOAT_EQ(r.points[e - 1].x, r.points[s].x) << c.what;
            EXPECT_FLOAT_EQ(r.points[e - 1].y, r.points[s].y) << c.what;
            s = e;
        }
    }
}

}  // namespace
