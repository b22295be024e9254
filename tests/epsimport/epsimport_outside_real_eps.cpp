// EPS written by other tools through the import road's interpreter, against Ghostscript.
//
// The corpus is made here: pages drawn with Qt's PDF writer (DejaVu Sans glyph outlines,
// arcs, strokes, clips, transforms, several colours), turned into Level-1 EPS by poppler's
// pdftops, prolog and all. Each file runs to its end on the interpreter as the import sets
// it up (setup file, painting bound to the hook); every painted path is recorded on its way
// into the hook, flattened here, and compared with Ghostscript's flattened paths of the
// same file by check_real_eps.py.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "eps_import_util.h"
#include "ps_device.h"
#include "ps_gstate.h"
#include "ps_paint_hook.h"
#include "ps_path.h"
#include "ps_stack_dict.h"
#include "tgf_records.h"

// Qt last: its keyword macros would change the interpreter's headers.
#include "real_eps_corpus.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

int Run_Command(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the hook was given, one paint at a time, flattened.
struct Recorder {
    std::ostringstream text;
    int paints = 0;
};
Recorder* recorder = nullptr;

void Flatten_Into(std::ostream& out, const PS_Subpath* path) {
    for (const PS_Subpath* sub = path; sub != nullptr; sub = sub->next) {
        std::vector<std::pair<double, double>> points;
        bool closed = false;
        auto add = [&](double x, double y) { points.emplace_back(x, y); };
        for (const PS_Segment* s = sub->segments; s != nullptr; s = s->next) {
            switch (s->kind) {
                case PS_SEG_MOVETO: add(s->x, s->y); break;
                case PS_SEG_LINETO: add(s->line.x1, s->line.y1); break;
                case PS_SEG_CLOSEPATH:
                    add(s->line.x1, s->line.y1);
                    closed = true;
                    break;
                case PS_SEG_CURVETO: {
                    const PS_Curve_Fields& c = s->curve;
                    if (points.empty()) add(s->x, s->y);
                    for (int i = 1; i <= 48; ++i) {
                        const double t = i / 48.0, u = 1 - t;
                        add(u * u * u * s->x + 3 * u * u * t * c.x1 + 3 * u * t * t * c.x2 + t * t * t * c.x3,
                            u * u * u * s->y + 3 * u * u * t * c.y1 + 3 * u * t * t * c.y2 + t * t * t * c.y3);
                    }
                    break;
                }
                case PS_SEG_ARC: {
                    const double sweep = PS_Arc_Sweep(s);
                    const int n = std::max(8, static_cast<int>(std::fabs(sweep) / 2));
                    for (int i = 0; i <= n; ++i) {
                        double x = 0, y = 0;
                        PS_Arc_Point(s, s->arc.P1 + sweep * i / n, &x, &y);
                        add(x, y);
                    }
                    break;
                }
                default: break;
            }
        }
        if (points.size() < 2) continue;
        out << "S " << (closed ? 1 : 0) << "\n";
        for (auto [x, y] : points) out << x << " " << y << "\n";
    }
}

PS_Item* Record_Then(PS_Environment* env, const char* kind, PS_C_Function hook) {
    if (recorder != nullptr) {
        PS_GState* g = PS_Get_GState(env);
        const int32_t key = g == nullptr ? 0 : PS_Colour_Key(g->Red, g->Green, g->Blue);
        recorder->text << "P " << kind << " " << key << "\n";
        recorder->text.precision(9);
        if (g != nullptr) Flatten_Into(recorder->text, g->Path);
        ++recorder->paints;
    }
    return hook(env);
}
PS_Item* Record_Fill(PS_Environment* env) { return Record_Then(env, "fill", &PS_Paint_Hook_Fill); }
PS_Item* Record_Eofill(PS_Environment* env) { return Record_Then(env, "eofill", &PS_Paint_Hook_Eofill); }
PS_Item* Record_Stroke(PS_Environment* env) { return Record_Then(env, "stroke", &PS_Paint_Hook); }

struct Road_Result {
    bool within_budget = false;
    int paints = 0;
    int paint_count = 0;
    int32_t vm_before = 0, vm_after = 0;
    std::string output;
};

// The import's own set-up of the interpreter, with the recorder in front of the hook.
Road_Result Run_Road(const std::string& eps, const std::string& paints_file) {
    Use_Build_Setup();
    Road_Result r;
    Recorder rec;
    recorder = &rec;
    r.vm_before = VM_State.VM_Used;
    {
        Cout_Capture capture;
        PS_Environment* env = nullptr;
        const std::string setup = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/";
        PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(setup.c_str()));
        if (env != nullptr) {
            PS_Push_Dict_Stack(env, env->System_Dict);
            for (auto [name, hook] : {std::pair{"stroke", &Record_Stroke},
                                      std::pair{"fill", &Record_Fill},
                                      std::pair{"eofill", &Record_Eofill}}) {
                PS_Item* error = PS_Define_C_Function(env, LIB_String(name), hook);
                PS_Release_Item(env, &error);
            }
            PS_Item* dict = PS_Pop_Dict_Stack(env);
            PS_Release_Item(env, &dict);
            env->Step_Budget = EPS_Plugin.step_budget;
            env->Time_Budget_Ms = EPS_Plugin.time_budget_ms;
            env->File_Policy = 1;
            env->Program_Folder = LIB_String(eps.substr(0, eps.rfind('/') + 1).c_str());
            EPS_Plugin.env = env;
            r.within_budget = Pyxlin_RunEPSFile(eps.c_str());
            r.paint_count = EPS_Plugin.env->Paint_Count;
            TGF_Signet_Release(&EPS_Plugin.env->Contour_Group);
            TGF_Signet_Ref_List_Free(&EPS_Plugin.env->Colour_Groups, 0);
            PS_Device_Release();
            PS_Free_Environment(&EPS_Plugin.env);
            EPS_Plugin.env = nullptr;
        }
        r.output = capture.Text();
    }
    r.vm_after = VM_State.VM_Used;
    recorder = nullptr;
    r.paints = rec.paints;
    std::ofstream(paints_file) << rec.text.str();
    return r;
}

TEST(RealEps, PdftopsLevel1FilesRunToTheirEndAndPaintWhatGhostscriptPaints) {
    Temp_Folder folder;
    ASSERT_FALSE(folder.Path().empty());
    std::string names;
    for (const auto& [name, page] : Real_Eps_Pages()) {
        const std::string base = folder.Path() + "/" + name;
        ASSERT_TRUE(Real_Eps_Write_Pdf(base + ".pdf", page)) << name;
        ASSERT_EQ(Run_Command("pdftops -eps -level1 '" + base + ".pdf' '" + base + ".eps'"), 0) << name;
        const Road_Result r = Run_Road(base + ".eps", base + ".paints");
        SCOPED_TRACE(name + ":\n" + r.output.substr(0, 4000));
        EXPECT_TRUE(r.within_budget);
        EXPECT_GT(r.paints, 0);
        EXPECT_EQ(r.paint_count, r.paints) << "every paint reached the hook once";
        EXPECT_EQ(r.vm_after, r.vm_before) << "the interpreter gave back all it took";
        // An error of the program shows in the diagnostic stream.
        EXPECT_EQ(r.output.find("Error"), std::string::npos);
        names += " " + name;
    }
    const char* py = std::getenv("KORRIN_PYTHON");
    const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/epsimport/check_real_eps.py";
    EXPECT_EQ(Run_Command(std::string(py != nullptr ? py : "/usr/bin/python3") + " '" + script + "' '" +
                  folder.Path() + "'" + names),
              0);
}

}  // namespace
