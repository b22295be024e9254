// The paint hook and the two import entry points on small EPS files.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "eps_import_util.h"
#include "ps_paint_hook.h"
#include "ps_stack_dict.h"
#include "tgf_records.h"

namespace {

// Runs program text with the hook bound and hands out the records of every contour, group
// by group (each group's tree in emission order).
struct Hooked {
    // Indexed by colour group, then contour, then record.
    std::vector<std::vector<std::vector<TGF_Point_Triple>>> groups;
    // Runs parallel to groups: closed[g][c] belongs to groups[g][c].
    std::vector<std::vector<int>> closed;
};

// Walks the tree in preorder: a contour, then everything inside it, then its next sibling.
// Siblings are taken by the loop and only nesting recurses. Both vectors grow together, which
// keeps their indexes in step, and the records are copied so that the tree can be freed
// afterwards.
void collect(const TGF_Contour* c, std::vector<std::vector<TGF_Point_Triple>>& out,
             std::vector<int>& closed) {
    for (; c != nullptr; c = c->next) {
        const auto* p = static_cast<const TGF_Point_Triple*>(c->elements);
        out.emplace_back(p, p + c->count);
        closed.push_back(c->closed);
        collect(c->first_inner, out, closed);
    }
}

Hooked Run_Hooked(const std::string& program) {
    Temp_Folder folder;
    Cout_Capture capture;
    PS_Environment* env = Start_Environment(folder.Path());
    // The hooks must be bound before the program runs, or its paints would not reach
    // Colour_Groups.
    PS_Bind_Paint_Hooks(env);
    Run_Text(env, program);
    Hooked h;
    for (TGF_Colour_Group_Node* n = env->Colour_Groups; n != nullptr; n = n->next) {
        h.groups.emplace_back();
        h.closed.emplace_back();
        collect(n->group->root, h.groups.back(), h.closed.back());
    }
    // The group list hangs on the environment, so it is freed while the environment still exists.
    // By now the result holds copies only.
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    PS_Free_Environment(&env);
    return h;
}

// Writes one digit a record, which works for kinds 0 to 9. In the strings below 1 starts a
// contour, 2 ends a piece at a corner, 3 is a Bezier control point and 4 ends a piece smoothly.
std::string Kinds(const std::vector<TGF_Point_Triple>& c) {
    std::string s;
    for (const auto& p : c) s += static_cast<char>('0' + p.kind);
    return s;
}

// A closed contour ends with a record back at its start, so a square of four corners has five
// records, 12222. In 143322 the line to (100,0) ends where the arc begins and in the arc's
// direction, hence the smooth 4 and no extra line; the arc adds 332 and closing adds the last 2.
TEST(EpsPaintHook, SubpathsBecomeContoursOfBezierRecords) {
    struct Case {
        const char* program;
        const char* kinds;  // of the one contour
        bool closed;
    } cases[] = {
        {"10 10 moveto 110 10 lineto 110 110 lineto 10 110 lineto closepath fill", "12222", true},
        // Collinear runs merge within 2 degrees.
        {"0 0 moveto 10 0 lineto 20 0 lineto 30 0 lineto 30 30 lineto closepath fill", "1222", true},
        {"0 0 moveto 100 0 lineto stroke", "12", false},
        // A full circle: four Bezier pieces, the end joining the start smoothly.
        {"50 50 40 0 360 arc fill", "1334334334334", true},
        {"50 50 40 360 0 arcn fill", "1334334334334", true},
        // A quarter arc reached by a line at 45 degrees: one piece, corners at both ends;
        // reached tangentially its start is smooth.
        {"0 0 moveto 50 0 lineto 50 50 50 0 90 arc closepath fill", "1223322", true},
        {"0 0 moveto 100 0 lineto 100 50 50 -90 0 arc closepath fill", "143322", true},
        // A curve that loops back to its start is kept (a corner where it closes).
        {"0 0 moveto 100 100 -100 100 0 0 curveto fill", "1332", true},
        // A curve whose four points coincide is dropped.
        {"0 0 moveto 10 0 lineto 10 0 10 0 10 0 curveto 10 10 lineto closepath fill", "1222", true},
        // A curve's end meeting a line at a right angle is a corner, a tangent line keeps
        // it smooth.
        {"0 0 moveto 0 50 50 100 100 100 curveto 100 0 lineto closepath fill", "133222", true},
        {"0 0 moveto 0 50 50 100 100 100 curveto 200 100 lineto 200 0 lineto closepath fill",
         "1334222", true},
    };
    for (const Case& c : cases) {
        Hooked h = Run_Hooked(c.program);
        // These sizes are asserted, not just expected, because the next lines index the first
        // group and its first contour.
        ASSERT_EQ(h.groups.size(), 1u) << c.program;
        ASSERT_EQ(h.groups[0].size(), 1u) << c.program;
        EXPECT_EQ(Kinds(h.groups[0][0]), c.kinds) << c.program;
        EXPECT_EQ(h.closed[0][0] != 0, c.closed) << c.program;
    }
}

TEST(EpsPaintHook, ArcPiecesLieOnTheCircle) {
    Hooked h = Run_Hooked("100 200 50 30 300 arc stroke");
    ASSERT_EQ(h.groups.size(), 1u);
    const auto& c = h.groups[0][0];
    // 270 degrees: three pieces; anchors on the circle, controls at 4/3 tan(22.5) of r.
    ASSERT_EQ(Kinds(c), "1334334332");
    // The kinds are one start and three groups of three, ten records in all, so the anchors are
    // records 0, 3, 6 and 9 and the others are controls.
    for (size_t i = 0; i < c.size(); i += 3) {
        EXPECT_NEAR(std::hypot(c[i].x - 100, c[i].y - 200), 50, 1e-3) << i;
    }
    // Each piece spans 270 / 3 = 90 degrees, and the control distance uses a quarter of that, 22.5
    // degrees or pi/8. The factor is about 0.5523, which puts a control about 27.6 from its anchor
    // at radius 50.
    const double k = 4.0 / 3.0 * std::tan(M_PI / 8);
    EXPECT_NEAR(std::hypot(c[1].x - c[0].x, c[1].y - c[0].y), k * 50, 1e-3);
}

TEST(EpsPaintHook, PaintsAreFiledByColourInFirstPaintOrder) {
    Hooked h = Run_Hooked(
        "1 0 0 setrgbcolor 0 0 moveto 10 0 lineto 10 10 lineto closepath fill "
        "0 0 1 setrgbcolor 20 0 moveto 30 0 lineto 30 10 lineto closepath eofill "
        "1 0 0 setrgbcolor 40 0 moveto 50 0 lineto 50 10 lineto closepath stroke");
    // The third paint returns to red and joins the first group instead of opening a third one.
    // Fill, eofill and stroke are all filed in the same way.
    ASSERT_EQ(h.groups.size(), 2u);
    EXPECT_EQ(h.groups[0].size(), 2u);  // red: the first and the third paint
    EXPECT_EQ(h.groups[1].size(), 1u);
    // Only the blue triangle starts at x = 20, so this shows that the second group is the second
    // colour.
    EXPECT_FLOAT_EQ(h.groups[1][0][0].x, 20);
}

// The program draws the inner square last, after both outer ones, so program order alone would put
// it behind the wrong square. It has to move up to follow the outer square that contains it.
TEST(EpsPaintHook, NestedContoursFollowTheirOuterContour) {
    Hooked h = Run_Hooked(
        "0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath "
        "200 0 moveto 300 0 lineto 300 100 lineto 200 100 lineto closepath "
        "10 10 moveto 90 10 lineto 90 90 lineto 10 90 lineto closepath fill");
    ASSERT_EQ(h.groups.size(), 1u);
    ASSERT_EQ(h.groups[0].size(), 3u);
    // An outer square, the square inside it, then the other outer square.
    const float firsts[3][2] = {{0, 0}, {10, 10}, {200, 0}};
    std::vector<std::pair<float, float>> starts;
    for (const auto& c : h.groups[0]) starts.emplace_back(c[0].x, c[0].y);
    bool inner_after_its_outer = false;
    // Looks for the pair of neighbours at any place in the list, which leaves the order of the two
    // outer squares open.
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        if (starts[i] == std::pair<float, float>(firsts[0][0], firsts[0][1]) &&
            starts[i + 1] == std::pair<float, float>(firsts[1][0], firsts[1][1])) {
            inner_after_its_outer = true;
        }
    }
    EXPECT_TRUE(inner_after_its_outer);
}

// Covers a fill and a stroke with no path at all and a fill of a lone moveto. None of them may
// leave a group behind, not even an empty one.
TEST(EpsPaintHook, WithoutAPathNothingIsFiled) {
    EXPECT_TRUE(Run_Hooked("fill stroke 10 10 moveto fill").groups.empty());
}

TEST(EpsImport, DrumloSquareIsFivePointsInHundredthsOfAMillimetre) {
    Temp_Folder folder;
    std::string eps = folder.Write(
        "square.eps", Eps("newpath 72 144 moveto 144 144 lineto 144 216 lineto 72 216 lineto "
                          "closepath fill"));
    Imported r = Import_File(eps, false);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.points.size(), 5u);
    // A contour opens with kind 12 and goes on with 13 for each line. The fifth point repeats the
    // first to close the square.
    const int kinds[5] = {12, 13, 13, 13, 13};
    // The corner (72,144) moves to the origin and 72 points become 2540 units, so (144,216) lands
    // on (2540,2540).
    const float xy[5][2] = {{0, 0}, {2540, 0}, {2540, 2540}, {0, 2540}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.points[i].kind, kinds[i]) << i;
        EXPECT_NEAR(r.points[i].x, xy[i][0], 1) << i;
        EXPECT_NEAR(r.points[i].y, xy[i][1], 1) << i;
    }
    EXPECT_EQ(r.contours, 1);
    EXPECT_EQ(r.header[7], 5);
}

TEST(EpsImport, PyxlinSquareIsAQkOutlineAtTheOrigin) {
    Temp_Folder folder;
    std::string eps = folder.Write(
        "square.eps", Eps("72 144 moveto 144 144 lineto 144 216 lineto 72 216 lineto closepath fill"));
    Imported r = Import_File(eps, true);
    EXPECT_EQ(r.result, 0);
    // The number of points is left open here; the checks below go by the kinds and the extent of
    // the outline.
    ASSERT_GE(r.points.size(), 5u);
    EXPECT_EQ(r.points[0].kind, 12);
    float xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
    for (const auto& p : r.points) {
        EXPECT_TRUE(p.kind == 12 || p.kind == 13) << p.kind;
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    // The lower bounds are compared exactly, since the outline is moved to start at 0. The upper
    // ones come from scaling and get one unit of tolerance.
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(ymin, 0);
    EXPECT_NEAR(xmax, 2540, 1);
    EXPECT_NEAR(ymax, 2540, 1);
    EXPECT_EQ(r.contours, 1);
}

TEST(EpsImport, PyxlinCircleGivesCurvePoints) {
    Temp_Folder folder;
    std::string eps = folder.Write("circle.eps", Eps("300 300 72 0 360 arc closepath fill"));
    Imported r = Import_File(eps, true);
    EXPECT_EQ(r.result, 0);
    ASSERT_GT(r.points.size(), 8u);
    int curves = 0;
    for (const auto& p : r.points) {
        // Kind 14 marks a curve point. Every point is checked against the circle, so these are
        // points on the curve and not off-curve controls. More than four of them are wanted, as a
        // circle is only four Bezier pieces.
        curves += p.kind == 14;
        // On the circle of 2540 units radius, moved to the origin.
        EXPECT_NEAR(std::hypot(p.x - 2540, p.y - 2540), 2540, 2540 * 0.005);
    }
    EXPECT_GT(curves, 4);
}

// The first file runs without an error but paints nothing, the second does not exist. Both end in
// the same result, through either entry point.
TEST(EpsImport, EmptyAndMissingFilesGiveAnEmptyGlyph) {
    Temp_Folder folder;
    for (const std::string& path :
         {folder.Write("empty.eps", Eps("1 2 add pop")), folder.Path() + "/missing.eps"}) {
        for (bool qk : {true, false}) {
            Imported r = Import_File(path, qk);
            // A glyph that received nothing is never reported as complete.
            EXPECT_EQ(r.result, EPS_IMPORT_NOTHING) << path;
            EXPECT_TRUE(r.points.empty()) << path;
        }
    }
}

TEST(EpsImport, MissingSetupFileIsReportedAndTheImportGoesOn) {
    Temp_Folder folder;
    std::string eps = folder.Write("s.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto closepath fill"));
    // The import is called directly below because Import_File would first set module_path back to
    // the build tree and so find the setup file.
    EPS_Plugin.module_path = folder.Path() + "/nowhere/Pyxlin.so";
    QKCharData g;
    std::string out;
    int result = 0;
    {
        Cout_Capture capture;
        result = Drumlo_EPSBE_Import(eps.c_str(), &g);
        out = capture.Text();
    }
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find(">>> PS (PS_Load_File) File not found : " + folder.Path() + "/nowhere/PS_SETUP.PS"),
              std::string::npos)
        << out;
    // The three corners and the closing point.
    EXPECT_EQ(g.PointCount(), 4);
    g.FreeArrays();
}

TEST(EpsImport, FileNamesWithBlanksParenthesesAndBackslashes) {
    Temp_Folder folder;
    // The name is passed to the interpreter inside a PostScript string in parentheses, where an
    // unbalanced parenthesis or a backslash would change the string unless it is escaped.
    for (const char* name : {"with blank.eps", "par(en)s.eps", "unbalanced).eps", "back\\slash.eps",
                             "((x.eps"}) {
        std::string eps = folder.Write(name, Eps("0 0 moveto 10 0 lineto 10 10 lineto closepath fill"));
        Imported r = Import_File(eps, false);
        EXPECT_EQ(r.result, 0) << name;
        EXPECT_EQ(r.points.size(), 4u) << name << r.output;
    }
    // The C++ literals double each backslash: the path /a(b)\c becomes /a\(b\)\\c inside the
    // string.
    EXPECT_EQ(EPS_Run_Program_Text("/a(b)\\c"),
              "/tmpuser 200 dict def tmpuser begin (/a\\(b\\)\\\\c) run end");
}

TEST(EpsImport, ReadOnlyFileImports) {
    Temp_Folder folder;
    // The import has to manage with read access to the file.
    std::string eps = folder.Write("ro.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto closepath fill"));
    ::chmod(eps.c_str(), 0444);
    EXPECT_EQ(Import_File(eps, true).result, 0);
    EXPECT_FALSE(Import_File(eps, true).points.empty());
}

// Contours of n points each, side by side; nested: each with a smaller copy inside.
std::string Polygons(int contours, int points, bool nested = false) {
    std::ostringstream s;
    for (int c = 0; c < contours; ++c) {
        // Nested contours come in pairs: 0 and 1 share place 0 with radii 10 and 5, 2 and 3 share
        // place 1, and so on.
        const int place = nested ? c / 2 : c;
        // A hundred places a row, 30 apart. With a radius of 10 neighbours keep a gap of 10, so no
        // contour touches or contains one of another place.
        const double cx = (place % 100) * 30.0, cy = (place / 100) * 30.0;
        const double r = nested && c % 2 == 1 ? 5 : 10;
        for (int i = 0; i < points; ++i) {
            // The 45 degree offset makes four points an upright square. With 100 points each
            // corner turns 3.6 degrees, more than the 2 degrees within which lines are merged, so
            // all points survive.
            const double a = 2 * M_PI * i / points + M_PI / 4;
            s << cx + r * std::cos(a) << " " << cy + r * std::sin(a) << (i == 0 ? " moveto " : " lineto ");
        }
        s << "closepath\n";
    }
    s << "fill";
    return s.str();
}

TEST(EpsImport, LimitsReturnOneAndKeepWhatCameBefore) {
    Temp_Folder folder;
    struct Case {
        const char* what;
        int contours, points;  // each contour has points + 1 records
        bool nested;
        int result, expected_points;  // Drumlo
    } cases[] = {
        {"under the point limit", 297, 100, false, 0, 297 * 101},
        {"30000 points", 298, 100, false, 1, 297 * 101},
        {"5000 contours on a level", 5000, 4, false, 1, 5000 * 5},
        {"more contours than the header block", 5200, 4, true, 1, 5000 * 5},
    };
    // 297 contours of 101 records make 29997 points, just under 30000. One more would make 30098,
    // so it is dropped whole and 297 stay. The 5000 squares are all kept and still return 1:
    // reaching that count is enough. The nested case has only 2600 contours on a level, so there
    // the total is what stops it at 5000.
    for (const Case& c : cases) {
        std::string eps = folder.Write("limit.eps", Eps(Polygons(c.contours, c.points, c.nested)));
        Imported r = Import_File(eps, false);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(static_cast<int>(r.points.size()), c.expected_points) << c.what;
    }
}

// 1,000 contours of 4 lines and 6 curves, 20 nested rings of 5 a colour: fewer than 30000
// Bezier points, more than 30000 QK points.
std::string Nested_Curves() {
    std::ostringstream out;
    for (int colour = 0; colour < 50; ++colour) {
        // The three components give 5 x 5 x 2 = 50 different colours, so each fill gets a colour
        // group of its own.
        out << (colour % 5) / 4.0 << " " << (colour / 5 % 5) / 4.0 << " " << colour / 25 << " setrgbcolor\n";
        for (int place = 0; place < 4; ++place) {
            const double cx = 100 + (colour % 10) * 190 + (place % 2) * 90;
            const double cy = 100 + (colour / 10) * 380 + (place / 2) * 180;
            for (int level = 0; level < 5; ++level) {
                const double r = 40 - level * 7;
                out << cx + r << " " << cy << " moveto\n";
                for (int s = 1; s <= 10; ++s) {
                    const double a0 = 2 * M_PI * (s - 1) / 10, a1 = 2 * M_PI * s / 10;
                    const double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
                    // Steps 1, 5, 6 and 10 are lines and the other six are curves. A contour thus
                    // has 1 + 4 + 6 x 3 = 23 Bezier records, and the 1,000 contours have 23000.
                    if (s % 5 < 2) {
                        out << x1 << " " << y1 << " lineto\n";
                    } else {
                        // The control distance for an arc of a1 - a0, here 36 degrees: 4/3 tan(9
                        // degrees) is about 0.211, or 8.4 at radius 40. The controls lie on the
                        // tangents at both ends.
                        const double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * r;
                        out << cx + r * std::cos(a0) - k * std::sin(a0) << " " << cy + r * std::sin(a0) + k * std::cos(a0)
                            << " " << x1 + k * std::sin(a1) << " " << y1 - k * std::cos(a1) << " " << x1 << " " << y1
                            << " curveto\n";
                    }
                }
                out << "closepath\n";
            }
        }
        out << "eofill\n";
    }
    return out.str();
}

TEST(EpsImport, QkPointsStayBelowTheLimitInWholeContours) {
    Temp_Folder folder;
    std::string eps = folder.Write("nested.eps", Eps(Nested_Curves()));
    // The same file fits as Bezier points, so result 1 below comes from the larger number of
    // points the QK outline needs.
    Imported be = Import_File(eps, false);
    EXPECT_EQ(be.result, 0);
    EXPECT_LT(be.points.size(), 30000u);
    Imported qk = Import_File(eps, true);
    EXPECT_EQ(qk.result, 1);
    // The lower bound makes sure that the limit cuts off only the tail and doesn't throw away most
    // of the drawing.
    ASSERT_GT(qk.points.size(), 20000u);
    EXPECT_LT(qk.points.size(), 30000u);
    EXPECT_EQ(qk.points.front().kind, 12);
    // The last contour is whole: it ends where it started.
    size_t start = 0;
    // Leaves start at the last point of kind 12, the beginning of the last contour.
    for (size_t i = 0; i < qk.points.size(); ++i) {
        if (qk.points[i].kind == 12) start = i;
    }
    EXPECT_NEAR(qk.points.back().x, qk.points[start].x, 1);
    EXPECT_NEAR(qk.points.back().y, qk.points[start].y, 1);
}

// Takes in each path and the hash of each file's bytes, so a file that is created, removed,
// renamed or rewritten changes the text. It serves only to compare two states within one run.
std::string Hash_Folder(const std::string& folder) {
    std::ostringstream s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        s << e.path().string() << "\n";
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            s << std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(in), {})) << "\n";
        }
    }
    return s.str();
}

TEST(EpsImport, HostileFilesAreConfinedAndEndWithinTheBudget) {
    Temp_Folder scratch;
    scratch.Write("victim.PS", "precious");
    scratch.Write("other.txt", "keep");
    Temp_Folder folder;
    struct Case {
        const char* what;
        std::string body;
        const char* output;
        int result;  // every error or budget says so in the result
    } cases[] = {
        {"endless loop", "{} loop", ">>> PS (PS_Execute) Budget exhausted", EPS_IMPORT_STOPPED},
        {"endless recursion", "/x {x} def x", "", EPS_IMPORT_ERRORS},
        {"huge array", "100000000 array pop 2000000000 array", "", EPS_IMPORT_ERRORS},
        {"delete", "(" + scratch.Path() + "/victim.PS) deletefile", "", EPS_IMPORT_ERRORS},
        {"rename", "(" + scratch.Path() + "/victim.PS) (" + scratch.Path() + "/moved.PS) renamefile", "",
         EPS_IMPORT_ERRORS},
        {"read outside", "(/etc/passwd) (r) file 100 string readstring", "", EPS_IMPORT_ERRORS},
        {"write", "(" + scratch.Path() + "/other.txt) (w) file", "", EPS_IMPORT_ERRORS},
        {"status outside", "(/etc/passwd) status { 0 0 moveto 9 0 lineto 9 9 lineto fill } if", "",
         EPS_IMPORT_COMPLETE},
    };
    const std::string before = Hash_Folder(scratch.Path());
    // The budget is shared by all imports. It is lowered so that the endless loop ends soon and
    // put back after the cases; a failed EXPECT doesn't leave the loop, so the line that restores
    // it is still reached.
    EPS_Plugin.step_budget = 2000000;
    for (const Case& c : cases) {
        std::string eps = folder.Write("hostile.eps",
                                       Eps("0 0 moveto 10 0 lineto 10 10 lineto closepath fill\n" + c.body));
        Imported r = Import_File(eps, false);
        // The status case draws a second triangle only if the outside file is reported as present.
        // Four points and a complete result show that it was not.
        EXPECT_EQ(r.points.size(), 4u) << c.what;  // what was painted before stays
        EXPECT_NE(r.output.find(c.output), std::string::npos) << c.what << r.output;
        EXPECT_EQ(r.result, c.result) << c.what;
    }
    EPS_Plugin.step_budget = EPS_Default_Step_Budget;
    EXPECT_EQ(Hash_Folder(scratch.Path()), before);
}

TEST(EpsImport, ATimeBudgetEndsTheRun) {
    Temp_Folder folder;
    std::string eps = folder.Write("slow.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto closepath fill {} loop"));
    // The triangle is still painted with a step budget of 0, so 0 doesn't mean that no step may
    // run. It leaves the 200 ms as the limit that ends the loop, shown as 0.2 s in the message.
    EPS_Plugin.step_budget = 0;
    EPS_Plugin.time_budget_ms = 200;
    Imported r = Import_File(eps, true);
    EPS_Plugin.step_budget = EPS_Default_Step_Budget;
    EPS_Plugin.time_budget_ms = EPS_Default_Time_Budget_Ms;
    EXPECT_EQ(r.result, EPS_IMPORT_STOPPED);
    EXPECT_FALSE(r.points.empty());
    EXPECT_NE(r.output.find(">>> PS (PS_Execute) Budget exhausted: the program was stopped after 0.2 s"),
              std::string::npos);
}

// Endless path building stops at the path budget, long before the memory ceiling; what
// was painted before is kept.
TEST(EpsImport, APathBudgetEndsEndlessPathBuilding) {
    Temp_Folder folder;
    std::string eps = folder.Write(
        "long.eps", Eps("0 0 moveto 10 0 lineto 10 10 lineto closepath fill 0 0 moveto {1 1 rlineto} loop"));
    // 1 << 16 is the 65536 bytes named in the message. The loop adds lines to a path that is never
    // painted, so no other result of the program grows.
    EPS_Plugin.path_budget = 1 << 16;
    const int32_t before = VM_State.VM_Used;
    Imported r = Import_File(eps, true);
    EPS_Plugin.path_budget = PS_Default_Path_Budget;
    EXPECT_EQ(r.result, EPS_IMPORT_STOPPED);
    EXPECT_FALSE(r.points.empty());
    EXPECT_NE(r.output.find("the program was stopped when its paths reached 65536 bytes"), std::string::npos)
        << r.output.substr(r.output.size() > 400 ? r.output.size() - 400 : 0);
    // The memory held by the unfinished path must be given back too, not only that of the painted
    // one.
    EXPECT_EQ(VM_State.VM_Used, before);
}

TEST(EpsImport, SetupShimsForCommonWriters) {
    Temp_Folder folder;
    std::string eps = folder.Write(
        "shims.eps", Eps("1 dict setpagedevice [ /Title (x) /DOCINFO pdfmark "
                         "10 10 100 50 rectfill [200 10 50 50 300 10 50 50] rectfill "
                         "0 0 500 500 rectclip currentpoint"));
    Imported r = Import_File(eps, false);
    // The currentpoint after the clip's newpath is the one error of the file.
    EXPECT_EQ(r.result, EPS_IMPORT_ERRORS);
    EXPECT_NE(std::string(EPS_Import_Report()).find("error nocurrentpoint in currentpoint"), std::string::npos)
        << EPS_Import_Report();
    // The first rectfill draws one rectangle and the second takes an array of eight numbers, which
    // is two more. Three rectangles of five points make 15.
    EXPECT_EQ(r.points.size(), 15u) << r.output;
    EXPECT_EQ(r.contours, 3);
    EXPECT_NE(r.output.find("nocurrentpoint"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// A host's source that keeps one environment for all imports, reset after each.
struct Kept_Environment {
    // These are static and outlive a single import, which is how the second import finds the
    // environment the first one left.
    static inline PS_Environment* env = nullptr;
    static inline std::vector<std::string> folders;
    static inline int given_back = 0;
    static PS_Environment* Acquire(const std::string& folder) {
        folders.push_back(folder);
        // Only the first call sets up and prepares the environment, for the folder given then.
        // Later calls get it back as it is, which suits this test because both its files lie in
        // one folder.
        if (env == nullptr) {
            PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(EPS_Setup_Folder().c_str()));
            EPS_Prepare_Environment(env, folder);
        }
        return env;
    }
    static void Release(PS_Environment** e) {
        ++given_back;
        // Resets the environment instead of freeing it, so the test itself has to free it at the
        // end.
        PS_Reset_Environment(e);
    }
};

}  // namespace

// An environment source of the host serves the import: asked for the EPS file's folder,
// handed back once each import, and two imports through the one environment it keeps give
// the glyphs a fresh environment gives.
TEST(EpsImport, AHostsEnvironmentSourceServesEachImportAndGetsItBack) {
    Temp_Folder folder;
    const std::string square = folder.Write(
        "square.eps", Eps("newpath 72 144 moveto 144 144 lineto 144 216 lineto closepath fill"));
    const std::string disc = folder.Write("disc.eps", Eps("300 300 100 0 360 arc fill"));
    // The reference glyphs are made before the source is set, each in an environment of its own.
    const Imported fresh[2] = {Import_File(square, false), Import_File(disc, true)};
    Use_Build_Setup();
    EPS_Plugin.source = {&Kept_Environment::Acquire, &Kept_Environment::Release};
    const Imported kept[2] = {Import_File(square, false), Import_File(disc, true)};
    // The source is removed before the first ASSERT, so a failure that ends the test early can't
    // leave it in place for later tests.
    EPS_Plugin.source = {};
    ASSERT_NE(Kept_Environment::env, nullptr);
    PS_Free_Environment(&Kept_Environment::env);
    EXPECT_EQ(Kept_Environment::given_back, 2);
    ASSERT_EQ(Kept_Environment::folders.size(), 2u);
    for (const std::string& f : Kept_Environment::folders) {
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.back(), '/') << f;
        // Both sides are made canonical, so a different spelling of the same folder still compares
        // equal.
        EXPECT_EQ(std::filesystem::weakly_canonical(f), std::filesystem::weakly_canonical(folder.Path() + "/")) << f;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kept[i].result, fresh[i].result) << i;
        ASSERT_EQ(kept[i].points.size(), fresh[i].points.size()) << i;
        // Without this two empty glyphs would count as equal and the loop below would check
        // nothing.
        ASSERT_FALSE(kept[i].points.empty()) << i;
        for (size_t p = 0; p < kept[i].points.size(); ++p) {
            EXPECT_EQ(kept[i].points[p].kind, fresh[i].points[p].kind) << i << " " << p;
            // The coordinates are compared exactly: both runs do the same arithmetic, so any
            // difference points to state left over from the import before.
            EXPECT_EQ(kept[i].points[p].x, fresh[i].points[p].x) << i << " " << p;
            EXPECT_EQ(kept[i].points[p].y, fresh[i].points[p].y) << i << " " << p;
        }
    }
}
