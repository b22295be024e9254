// The direct converter: painted paths into QK point contours (start, corner, curve and
// tangent points), the curve and arc runs with their end kinds, and the paint procedures'
// groups.
#include <cmath>
#include <string>
#include <vector>

#include "ps_gstate.h"
#include "ps_run_util.h"
#include "ps_to_qk.h"
#include "tgf_area_util.h"
#include "tgf_records.h"

namespace {

constexpr double kDeg = 3.14159265358979 / 180.0;

struct Record {
    int32_t kind;
    double x, y;
};

class DirectConverter : public ::testing::Test {
protected:
    void SetUp() override { env_ = Start_Environment(folder_.Path()); }
    void TearDown() override {
        TGF_Signet_Release(&env_->Contour_Group);
        TGF_Signet_Ref_List_Free(&env_->Colour_Groups, 0);
        PS_Free_Environment(&env_);
    }

    // Builds the path, paints it with the procedure and gives the records of every
    // contour of the collecting group, first level first.
    std::vector<std::vector<Record>> Paint(const std::string& path,
                                           PS_Item* (*paint)(PS_Environment*) = PS_To_QK) {
        Run_Text_Output(env_, path);
        paint(env_);
        std::vector<std::vector<Record>> out;
        if (env_->Contour_Group == nullptr) return out;
        for (const TGF_Contour* c = env_->Contour_Group->root; c != nullptr; c = c->next) {
            out.push_back(Records(c));
        }
        TGF_Signet_Release(&env_->Contour_Group);
        return out;
    }

    static std::vector<Record> Records(const TGF_Contour* c) {
        std::vector<Record> r;
        const auto* p = static_cast<const TGF_Point_Triple*>(c->elements);
        for (int32_t i = 0; c->kind == TGF_KIND_POINTS && i < c->count; ++i) {
            r.push_back({p[i].kind, p[i].x, p[i].y});
        }
        return r;
    }

    Temp_Folder folder_;
    PS_Environment* env_ = nullptr;
};

constexpr int32_t S = TGF_POINT_START, K = TGF_POINT_CORNER, C = TGF_POINT_CURVE,
                  T = TGF_POINT_TANGENT;

std::string Table(const std::vector<Record>& r) {
    std::string s;
    char line[96];
    for (const Record& x : r) {
        auto r3 = [](double v) { return std::round(v * 1000) / 1000 + 0.0; };
        std::snprintf(line, sizeof line, "%d %.3f %.3f\n", x.kind, r3(x.x), r3(x.y));
        s += line;
    }
    return s;
}

// The same kinds, and every point within 1e-3 (the tables hold three decimals).
bool Same_Records(const std::vector<Record>& a, const std::vector<Record>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || std::fabs(a[i].x - b[i].x) > 1e-3 ||
            std::fabs(a[i].y - b[i].y) > 1e-3) {
            return false;
        }
    }
    return true;
}

std::vector<Record> Arc_Points(const std::vector<std::pair<int32_t, double>>& at, double r) {
    std::vector<Record> out;
    for (auto [kind, degrees] : at) out.push_back({kind, r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)});
    return out;
}

TEST_F(DirectConverter, RecordTablesOfLinesArcsAndCurves) {
    struct Case {
        const char* name;
        const char* path;
        std::vector<Record> records;
    };
    std::vector<Record> circle = Arc_Points({{S, 180}}, 10);
    for (int a = 210; a <= 540; a += 30) circle.push_back(Arc_Points({{C, double(a)}}, 10)[0]);
    const Case cases[] = {
        {"square", "newpath 0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath",
         {{S, 0, 0}, {K, 100, 0}, {K, 100, 100}, {K, 0, 100}, {K, 0, 0}}},
        // A line split into collinear pieces moves its corner to the far end.
        {"collinear", "newpath 0 0 moveto 50 0 lineto 100 0 lineto 100 100 lineto closepath",
         {{S, 0, 0}, {K, 100, 0}, {K, 100, 100}, {K, 0, 0}}},
        // Too short to count.
        {"short line", "newpath 0 0 moveto 100 0 lineto 100 0.0001 lineto 100 100 lineto",
         {{S, 0, 0}, {K, 100, 0}, {K, 100, 100}}},
        // A quarter arc: the near-start point at 3 degrees, 30 and 60, the extra point at
        // 87 and a corner end (it does not continue the first direction).
        {"quarter arc", "newpath 10 0 moveto 0 0 10 0 90 arc",
         Arc_Points({{S, 0}, {C, 3}, {C, 30}, {C, 60}, {C, 87}, {K, 90}}, 10)},
        // A full circle: 11 points at 30-degree steps and its end on its start, then the
        // start moved to the leftmost curve point.
        {"full circle", "newpath 10 0 moveto 0 0 10 0 360 arc", circle},
        // An S-shaped cubic gets a point at its inflection (50, 0).
        {"inflection", "newpath 0 0 moveto 30 60 70 -60 100 0 curveto",
         {{S, 0, 0}, {C, 10.335, 13.821}, {C, 17.144, 17.022}, {C, 24.8085, 16.6949},
          {C, 37.297, 10.276}, {C, 50, 0}, {C, 62.703, -10.276}, {C, 75.192, -16.695},
          {C, 82.856, -17.022}, {C, 89.665, -13.821}, {K, 100, 0}}},
        // A straight cubic: the point at 0.125, then steps of the parameter alone.
        {"straight cubic", "newpath 0 0 moveto 30 0 60 0 90 0 curveto 90 50 lineto",
         {{S, 0, 0}, {C, 11.25, 0}, {C, 37.5, 0}, {C, 63.75, 0}, {K, 90, 0}, {K, 90, 50}}},
    };
    for (const Case& c : cases) {
        auto contours = Paint(c.path);
        ASSERT_EQ(contours.size(), 1u) << c.name;
        EXPECT_TRUE(Same_Records(contours[0], c.records))
            << c.name << "\n" << Table(contours[0]) << "against\n" << Table(c.records);
    }
}

TEST_F(DirectConverter, EndKindsLookAtTheNextSegment) {
    // A curve heading east at (100, 100), then a line or a second curve at an angle.
    const std::string curve = "newpath 0 0 moveto 0 50 50 100 100 100 curveto ";
    auto junction = [&](const std::string& rest) {
        auto contours = Paint(curve + rest);
        EXPECT_EQ(contours.size(), 1u);
        if (contours.empty()) return std::pair<int32_t, size_t>{-1, 0};
        for (size_t i = 0; i < contours[0].size(); ++i) {
            const Record& r = contours[0][i];
            if (std::fabs(r.x - 100) < 1e-3 && std::fabs(r.y - 100) < 1e-3) {
                return std::pair<int32_t, size_t>{r.kind, i};
            }
        }
        return std::pair<int32_t, size_t>{-1, 0};
    };
    auto line_at = [](double degrees) {
        return std::to_string(100 + 100 * std::cos(degrees * kDeg)) + " " +
               std::to_string(100 + 100 * std::sin(degrees * kDeg)) + " lineto";
    };
    auto curve_at = [](double degrees) {
        return std::to_string(100 + 30 * std::cos(degrees * kDeg)) + " " +
               std::to_string(100 + 30 * std::sin(degrees * kDeg)) + " 150 200 200 200 curveto";
    };
    struct Case {
        std::string rest;
        int32_t kind;
    };
    const Case cases[] = {
        {line_at(9.5), T},   // continues within 10 degrees
        {line_at(11), K},
        {curve_at(5), C},    // two curves share a curve point
        {curve_at(40), K},   // the look-ahead keeps it curved, the second curve corners it
        {curve_at(50), K},
    };
    for (const Case& c : cases) EXPECT_EQ(junction(c.rest).first, c.kind) << c.rest;
    // At 40 degrees the first curve gets no extra point before its end; the run before the
    // junction is the same as for a curve that continues.
    EXPECT_EQ(junction(curve_at(40)).second, junction(curve_at(5)).second);
}

TEST_F(DirectConverter, ClosingJunctions) {
    struct Case {
        const char* name;
        const char* path;
        int32_t last_kind;
        size_t count;
    };
    const Case cases[] = {
        // The closing line continues the first line within 10 degrees.
        {"tangent close", "newpath 0 0 moveto 100 0 lineto 100 50 lineto -100 5 lineto closepath", T, 5},
        {"corner close", "newpath 0 0 moveto 100 0 lineto 100 100 lineto closepath", K, 4},
    };
    for (const Case& c : cases) {
        auto contours = Paint(c.path);
        ASSERT_FALSE(contours.empty()) << c.name;
        const auto& r = contours.back();
        EXPECT_EQ(r.size(), c.count) << c.name;
        EXPECT_EQ(r.back().kind, c.last_kind) << c.name;
    }
    // A smooth close onto a first curve drops the point placed at 0.125 near the start.
    auto smooth = Paint("newpath 0 0 moveto 0 -50 100 -50 100 0 curveto 100 50 0 50 0 0 curveto closepath");
    ASSERT_EQ(smooth.size(), 1u);
    const double x = 100 * 3 * 0.125 * 0.125 * 0.875 + 100 * 0.125 * 0.125 * 0.125;
    for (const Record& r : smooth[0]) {
        EXPECT_FALSE(std::fabs(r.x - x) < 1e-3 && r.y < 0) << r.x << " " << r.y;
        EXPECT_NE(r.kind, K);
    }
}

TEST_F(DirectConverter, DegenerateSubpaths) {
    struct Case {
        const char* name;
        const char* path;
        size_t contours;
    };
    const Case cases[] = {
        {"single moveto", "newpath 10 10 moveto", 0},
        {"curve of four equal points", "newpath 5 5 moveto 5 5 5 5 5 5 curveto", 0},
        // A curve back to its start whose control points lie away is a loop, not nothing.
        {"loop curve", "newpath 0 0 moveto 100 100 -100 100 0 0 curveto", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Paint(c.path).size(), c.contours) << c.name;
    // An arc of an enormous sweep draws its circle once.
    auto huge = Paint("newpath 10 0 moveto 0 0 10 0 1e30 arc");
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_LE(huge[0].size(), 14u);
    // A control point beyond the range of doubles' products leaves slopes that are not
    // numbers: the curve still ends where it ends, without a count of steps made from them.
    auto far = Paint("newpath 0 0 moveto 10 20 3.7e250 40 50 0 curveto closepath");
    ASSERT_EQ(far.size(), 1u);
    EXPECT_LE(far[0].size(), 8u);
}

TEST_F(DirectConverter, GroupBoundsAndNesting) {
    auto contours = Paint(
        "newpath 0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath"
        " 20 20 moveto 20 80 lineto 80 80 lineto 80 20 lineto closepath",
        [](PS_Environment* env) {
            PS_Item* r = PS_To_QK(env);
            TGF_Signet* g = env->Contour_Group;
            EXPECT_EQ(g->root->next, nullptr);          // the hole is inside the square
            EXPECT_NE(g->root->first_inner, nullptr);
            EXPECT_FLOAT_EQ(g->LSB, 0);
            EXPECT_FLOAT_EQ(g->RSB, 100);
            EXPECT_FLOAT_EQ(g->BB.ymax, 100);
            EXPECT_EQ(PS_Get_GState(env)->Path, nullptr);  // the path is consumed
            return r;
        });
    EXPECT_EQ(contours.size(), 1u);
}

TEST_F(DirectConverter, OversizedDirectionsAreReportedOnceAndSetTheTestMode) {
    PS_QK_State.overflow_reported = 0;
    std::string printed;
    {
        Cout_Capture capture;
        Paint("newpath 0 0 moveto 1e12 0 lineto 1e12 1e12 lineto 0 1e12 lineto");
        Paint("newpath 0 0 moveto 1e12 0 lineto 1e12 1e12 lineto 0 1e12 lineto");
        printed = capture.Text();
    }
    size_t first = printed.find("PS_A_E : XD1,Y,XD2,Y :");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(printed.find("PS_A_E", first + 1), std::string::npos);
    EXPECT_EQ(env_->Test_Mode, 1);
    env_->Test_Mode = 0;
}

TEST_F(DirectConverter, ColourGroupsCollectByColour) {
    const char* square = " newpath 0 0 moveto 10 0 lineto 10 10 lineto closepath";
    for (const char* colour : {"1 0 0 setrgbcolor", "0 0.5 1 setrgbcolor", "1 0 0 setrgbcolor"}) {
        Run_Text_Output(env_, std::string(colour) + square);
        PS_To_QK_By_Colour(env_);
    }
    std::vector<int32_t> keys;
    std::vector<int> counts;
    for (TGF_Colour_Group_Node* n = env_->Colour_Groups; n != nullptr; n = n->next) {
        keys.push_back(n->group->colour_key);
        int k = 0;
        std::vector<const TGF_Contour*> pending{n->group->root};
        while (!pending.empty()) {
            const TGF_Contour* c = pending.back();
            pending.pop_back();
            if (c == nullptr) continue;
            ++k;
            pending.push_back(c->next);
            pending.push_back(c->first_inner);
        }
        counts.push_back(k);
        LIB_String name(n->group->name, 0);
        EXPECT_EQ(std::string(name.Text(), name.Length()), "Color");
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{255, 0 + 127 * 256 + 255 * 65536}));
    // The third fill joins the first colour's group.
    EXPECT_EQ(counts, (std::vector<int>{2, 1}));
    EXPECT_EQ(env_->Paint_Count, 3);
}

TEST_F(DirectConverter, AUnionByColourKeepsTheHolesOfAPaint) {
    // A square with a square hole in one fill, then a square overlapping its right edge.
    Run_Text_Output(env_, "newpath 0 0 moveto 100 0 lineto 100 100 lineto 0 100 lineto closepath"
                          " 20 20 moveto 20 80 lineto 80 80 lineto 80 20 lineto closepath");
    PS_To_QK_Union_By_Colour(env_);
    Run_Text_Output(env_, "newpath 90 40 moveto 120 40 lineto 120 60 lineto 90 60 lineto closepath");
    PS_To_QK_Union_By_Colour(env_);
    ASSERT_NE(env_->Colour_Groups, nullptr);
    EXPECT_EQ(env_->Colour_Groups->next, nullptr);
    const TGF_Signet* g = env_->Colour_Groups->group;
    ASSERT_NE(g->root, nullptr);
    EXPECT_EQ(g->root->next, nullptr);
    EXPECT_NE(g->root->first_inner, nullptr);  // the hole
    EXPECT_NEAR(std::fabs(Tgf_Filled_Area(g->root)), 100 * 100 - 60 * 60 + 20 * 20, 1e-2);
}

TEST_F(DirectConverter, StrokedPathsBecomeOutlines) {
    // A line of 20 stroked 2 wide with butt caps: a rectangle 20 by 2 as points.
    Run_Text_Output(env_, "2 setlinewidth newpath 0 0 moveto 20 0 lineto");
    PS_To_QK_Stroke(env_);
    ASSERT_NE(env_->Contour_Group, nullptr);
    const TGF_Signet* g = env_->Contour_Group;
    EXPECT_NEAR(g->EE.xmin, 0, 1e-3);
    EXPECT_NEAR(g->EE.xmax, 20, 1e-3);
    EXPECT_NEAR(g->EE.ymin, -1, 1e-3);
    EXPECT_NEAR(g->EE.ymax, 1, 1e-3);
    ASSERT_NE(g->root, nullptr);
    EXPECT_EQ(g->root->kind, TGF_KIND_POINTS);
    // The union of two overlapping strokes is one outline.
    TGF_Signet_Release(&env_->Contour_Group);
    Run_Text_Output(env_, "2 setlinewidth newpath 0 0 moveto 20 0 lineto 10 -5 moveto 10 5 lineto");
    PS_To_QK_Stroke_Union(env_);
    ASSERT_NE(env_->Contour_Group, nullptr);
    ASSERT_NE(env_->Contour_Group->root, nullptr);
    EXPECT_EQ(env_->Contour_Group->root->next, nullptr);
}

TEST_F(DirectConverter, TakeGroupHandsTheGroupOver) {
    Paint("newpath 0 0 moveto 10 0 lineto 10 10 lineto closepath", [](PS_Environment* env) {
        PS_Item* r = PS_To_QK(env);
        TGF_Signet* g = PS_To_QK_Take_Group(env);
        EXPECT_NE(g, nullptr);
        EXPECT_EQ(env->Contour_Group, nullptr);
        TGF_Signet_Release(&g);
        return r;
    });
}

TEST(DirectConverterParts, RemovePointKeepsAClosedContourClosed) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) {
        PS_QK_Add_Point(nullptr, c, K, x, y);
    }
    c->closed = 1;
    PS_QK_Remove_Point(nullptr, c, 0);   // outside: nothing
    PS_QK_Remove_Point(nullptr, c, 9);
    EXPECT_EQ(c->count, 5);
    PS_QK_Remove_Point(nullptr, c, 1);   // the new last record takes the new first's place
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    ASSERT_EQ(c->count, 4);
    EXPECT_FLOAT_EQ(p[0].x, 10);
    EXPECT_FLOAT_EQ(p[3].x, 10);
    EXPECT_FLOAT_EQ(p[3].y, 0);
    TGF_Contour_Free(&c, 0);
}

TEST(DirectConverterParts, CurveHelpers) {
    // x(t) = t^3 - 1.5 t^2 + t, y(t) = t: a turning point of the slope at 0.5.
    const double ax[4] = {0, 1, -1.5, 1}, ay[4] = {0, 1, 0, 0};
    double t = 0;
    EXPECT_TRUE(PS_QK_Cubic_Inflection(ax, ay, &t));
    EXPECT_NEAR(t, 0.5, 1e-12);
    const double lx[4] = {0, 3, 0, 0}, ly[4] = {0, 3, 0, 0};
    EXPECT_FALSE(PS_QK_Cubic_Inflection(lx, ly, &t));
    // A parabola's tangent turns from (1, 0) to (1, 2): (1, 1) is met at t = 0.5.
    const double px[4] = {0, 1, 0, 0}, py[4] = {0, 0, 1, 0};
    double x = 0, y = 0;
    EXPECT_TRUE(PS_QK_Tangent_Parameter(px, py, 1, 1, 0, 1, &t, &x, &y));
    EXPECT_NEAR(t, 0.5, 1e-9);
    EXPECT_FALSE(PS_QK_Tangent_Parameter(px, py, 0.0001, 0.0001, 0, 1, &t, &x, &y));
    EXPECT_FALSE(PS_QK_Tangent_Parameter(px, py, 1, 1, 0.6, 1, &t, &x, &y));
    EXPECT_EQ(PS_QK_Colour_Key(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    EXPECT_NEAR(PS_QK_Tangent_Angle(1, 0, 0, 1), 90, 1e-6);
    EXPECT_TRUE(PS_QK_Tangent_Continues(1, 0, std::cos(9 * kDeg), std::sin(9 * kDeg)));
    EXPECT_FALSE(PS_QK_Tangent_Continues(1, 0, std::cos(11 * kDeg), std::sin(11 * kDeg)));
}

TEST(DirectConverterParts, AWrongSegmentForTheCurveEndTest) {
    PS_Segment line{};
    line.kind = PS_SEG_LINETO;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    PS_QK_Add_Point(nullptr, c, S, 0, 0);
    const double a[4] = {0, 1, 0, 0};
    int32_t kind = -7;
    std::string printed;
    {
        Cout_Capture capture;
        EXPECT_FALSE(PS_QK_Curve_End_Kind(nullptr, c, &line, 1, 0, a, a, &kind));
        printed = capture.Text();
    }
    EXPECT_EQ(printed, "\a>>> Falsche PS_Contour !!!\n");
    EXPECT_EQ(kind, -7);
    EXPECT_FALSE(PS_QK_Arc_End_Kind(nullptr, c, &line, 0, 0, 1, 0, 1, &kind));
    TGF_Contour_Free(&c, 0);
}

}  // namespace
