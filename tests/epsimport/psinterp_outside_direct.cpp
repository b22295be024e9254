// The direct converter on the EPS import's fixtures (hand-written and cairo-written EPS):
// psrun --direct VARIANT binds each paint procedure to fill, eofill and stroke; the dumped
// groups, read back into contours, cover the area Ghostscript paints (filled regions for
// the filling variants, strokepath regions for the stroking ones) within 0.5 %. The
// stroking variants that only nest their outlines are read where the strokes of different
// subpaths do not meet (cairo joins a circle to the end of the subpath before it by a
// line, whose stroke crosses the earlier stroke: nested outlines then overlap).
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ps_run_util.h"
#include "tgf_area_util.h"
#include "tgf_records.h"

namespace {

struct Painted {
    std::string path;
    double fill_sum, fill_union, stroke_sum, stroke_union;
    int apart;
};

// The fixtures and Ghostscript's areas of each.
std::map<std::string, Painted> Ghostscript_Areas(const std::string& folder) {
    const char* py = std::getenv("KORRIN_PYTHON");
    std::istringstream out(Command_Output(std::string(py ? py : "/usr/bin/python3") + " '" KORRIN_SOURCE_DIR
                                        "/tests/epsimport/direct_import_areas.py' '" + folder + "'"));
    std::map<std::string, Painted> areas;
    std::string name;
    Painted p{};
    while (out >> name >> p.path >> p.fill_sum >> p.fill_union >> p.stroke_sum >> p.stroke_union >> p.apart) {
        areas[name] = p;
    }
    return areas;
}

// The area a dump of groups covers: every closed contour's area, those of the outer levels
// counted and those of the inner levels (the labels alternate by level) taken away.
double Dumped_Area(const std::string& dump, int* contours) {
    double area = 0;
    *contours = 0;
    std::istringstream in(dump);
    struct Pending {
        bool inner = false, closed = false, nodes = false;
        std::vector<TGF_Point_Triple> points;
        std::vector<TGF_LC_Node> node_records;
    } c;
    bool open = false;
    auto finish = [&]() {
        if (!open || !c.closed) return;
        TGF_Contour* k = nullptr;
        if (c.nodes && c.node_records.size() >= 2) {
            TGF_Contour_Create(&k, TGF_KIND_NODES, 0);
            for (const TGF_LC_Node& n : c.node_records) TGF_Contour_Append_Node(k, 0, n.type, n.x, n.y, n.radius);
        } else if (!c.nodes && c.points.size() >= 3) {
            TGF_Contour_Create(&k, TGF_KIND_POINTS, 0);
            TGF_Contour_Alloc_Points(nullptr, k, static_cast<int32_t>(c.points.size()));
            auto* p = static_cast<TGF_Point_Triple*>(k->elements);
            for (size_t i = 0; i < c.points.size(); ++i) p[i] = c.points[i];
        }
        if (k == nullptr) return;
        k->closed = 1;
        TGF_Contour_Compute_Bounds(k);
        area += (c.inner ? -1 : 1) * std::fabs(Tgf_Contour_Area(k));
        ++*contours;
        TGF_Contour_Free(&k, 0);
    };
    const std::map<std::string, int32_t> kinds = {{"Start", 1}, {"Corner", 2}, {"Curve", 3}, {"Tangent", 4}};
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string word;
        if (!(w >> word)) continue;
        if ((word == "Outer" || word == "Inner") && line.find("Contour") != std::string::npos) {
            finish();
            c = Pending{};
            c.inner = word == "Inner";
            open = true;
        } else if (word == "Closed") {
            c.closed = line.find("TRUE") != std::string::npos;
        } else if (kinds.count(word) != 0) {
            float x = 0, y = 0;
            if (w >> x >> y) c.points.push_back({kinds.at(word), x, y});
        } else if (word == "Line" || word == "Circle") {
            TGF_LC_Node n{};
            n.type = word == "Circle" ? 1 : 0;
            w >> n.x >> n.y;
            if (n.type == 1) w >> n.radius;
            c.nodes = true;
            c.node_records.push_back(n);
        }
    }
    finish();
    return area;
}

TEST(PsDirectOutside, ImportFixturesCoverGhostscriptsArea) {
    Temp_Folder folder;
    const auto fixtures = Ghostscript_Areas(folder.Path());
    ASSERT_GE(fixtures.size(), 10u) << "Ghostscript, Shapely and pycairo are needed";
    struct Variant {
        const char* name;
        bool strokes, unites;
    };
    const Variant variants[] = {
        {"PS_To_QK", false, false},
        {"PS_To_QK_Stroke", true, false},
        {"PS_To_QK_Union", false, true},
        {"PS_To_QK_Stroke_Union", true, true},
        {"PS_To_QK_Union_Silent", false, true},
        {"PS_To_QK_By_Colour", false, false},
        {"PS_To_QK_Stroke_By_Colour", true, false},
        {"PS_To_QK_Union_By_Colour", false, true},
        {"PS_To_QK_Stroke_Union_By_Colour", true, true},
    };
    const std::string psrun = std::string(KORRIN_BINARY_DIR) + "/epsimport/psrun";
    for (const auto& [name, painted] : fixtures) {
        for (const Variant& v : variants) {
            const std::string dump =
                Command_Output("ASAN_OPTIONS=detect_leaks=1 '" + psrun + "' --direct " + v.name + " '" + painted.path + "'");
            int contours = 0;
            const double ours = Dumped_Area(dump, &contours);
            const double theirs = v.strokes ? (v.unites ? painted.stroke_union : painted.stroke_sum)
                                            : (v.unites ? painted.fill_union : painted.fill_sum);
            const std::string what = name + " " + v.name;
            if (v.strokes && !v.unites && !painted.apart) continue;
            if (theirs == 0) {
                // An open path filled: nothing closed to fill.
                EXPECT_NEAR(ours, 0, 1e-9) << what;
                continue;
            }
            EXPECT_GT(contours, 0) << what;
            EXPECT_NEAR(ours / theirs, 1.0, 0.005) << what << ": " << ours << " against " << theirs;
        }
    }
}

}  // namespace

// psrun runs a file as an import runs it: confined to its own folder (and one named with
// --read) and stopped by the import's budgets (or those its options set).
TEST(PsRunConfinement, FilesOutsideTheFolderAndRunawayProgramsAreStopped) {
    Temp_Folder own, other;
    other.Write("secret.ps", "(read it) =\n");
    const std::string reader = own.Write("reader.ps", "(" + other.Path() + "/secret.ps) run (after) =\n");
    const std::string runaway = own.Write("runaway.ps", "{} loop\n");
    const std::string psrun = "ASAN_OPTIONS=detect_leaks=1 '" + std::string(KORRIN_BINARY_DIR) + "/epsimport/psrun' ";
    struct Case {
        std::string options, file;
        bool read, stopped;
        const char* stop_line;
    } cases[] = {
        {"", reader, false, false, ""},
        {"--read '" + other.Path() + "' ", reader, true, false, ""},
        {"--steps 20000 ", runaway, false, true, "the program was stopped after 20000 steps"},
        {"--steps 0 --seconds 0.2 ", runaway, false, true, "the program was stopped after 0.2 s"},
    };
    for (const Case& c : cases) {
        const std::string out = Command_Output(psrun + c.options + "'" + c.file + "' 2>&1");
        EXPECT_EQ(out.find("read it") != std::string::npos, c.read) << c.options << out;
        if (c.file == reader) EXPECT_NE(out.find("after"), std::string::npos) << out;
        EXPECT_EQ(out.find(c.stopped ? c.stop_line : "Budget exhausted") != std::string::npos, c.stopped)
            << c.options << out;
    }
}
