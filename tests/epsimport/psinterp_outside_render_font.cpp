// The font road on a real Type 1 font: lmr10 (lmodern) as PFA rendered into one group per
// glyph with fill bound to the direct converter, against lmr10.afm's codes and widths and
// against Ghostscript's charpath of every glyph (its area, flattened finely).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "ps_font_render.h"
#include "ps_font_test_util.h"
#include "ps_to_qk.h"
#include "tgf_area_util.h"
#include "tgf_records.h"

namespace {

const char* kPfb = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";
const char* kAfm = "/usr/share/texmf/fonts/afm/public/lm/lmr10.afm";

struct Afm_Glyph {
    std::string name;
    double width;
};

std::map<int, Afm_Glyph> Afm_Codes() {
    std::map<int, Afm_Glyph> out;
    std::ifstream in(kAfm);
    for (std::string line; std::getline(in, line);) {
        int code = -1;
        double wx = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "C %d ; WX %lf ; N %63s", &code, &wx, name) == 3 && code >= 32) {
            out[code] = {name, wx};
        }
    }
    return out;
}

// Ghostscript's filled area of each code: the flattened charpath's subpaths, summed with
// their signs (outer contours and counters run opposite ways in Type 1).
std::map<int, double> Ghostscript_Areas(const std::string& pfa, const std::string& folder,
                                        const std::map<int, Afm_Glyph>& codes) {
    std::ostringstream ps;
    ps << "(" << pfa << ") run /LMRoman10-Regular findfont 1000 scalefont setfont 0.2 setflat\n"
       << "/.p { 20 string cvs print ( ) print } def\n";
    for (const auto& [code, glyph] : codes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02x", code);
        ps << "(G " << code << "\\n) print newpath 0 0 moveto <" << hex
           << "> false charpath flattenpath {(m ) print exch .p .p (\\n) print}"
              " {(l ) print exch .p .p (\\n) print} {} {(h\\n) print} pathforall\n";
    }
    const std::string file = folder + "/areas.ps";
    std::ofstream(file) << ps.str();
    std::istringstream out(Command_Output("gs -q -dNODISPLAY -dNOSAFER -dBATCH -dNOPAUSE '" + file + "'"));
    std::map<int, double> areas;
    int code = -1;
    double sx = 0, sy = 0, px = 0, py = 0, sum = 0;
    bool open = false;
    auto close = [&]() {
        if (open) sum += (px * sy - sx * py) / 2;
        open = false;
    };
    for (std::string line; std::getline(out, line);) {
        std::istringstream w(line);
        std::string op;
        w >> op;
        if (op == "G") {
            close();
            if (code >= 0) areas[code] = std::fabs(sum);
            w >> code;
            sum = 0;
        } else if (op == "m") {
            close();
            w >> sx >> sy;
            px = sx, py = sy;
            open = true;
        } else if (op == "l") {
            double x, y;
            w >> x >> y;
            sum += (px * y - x * py) / 2;
            px = x, py = y;
        } else if (op == "h") {
            close();
        }
    }
    close();
    if (code >= 0) areas[code] = std::fabs(sum);
    return areas;
}

TEST(PsRenderFontOutside, Lmr10AgainstItsMetricsAndGhostscript) {
    Temp_Folder folder;
    const std::string pfa = folder.Path() + "/lmr10.pfa";
    ASSERT_EQ(std::system(("t1ascii '" + std::string(kPfb) + "' > '" + pfa + "'").c_str()), 0)
        << "t1ascii (t1utils) is needed";
    const auto codes = Afm_Codes();
    ASSERT_GT(codes.size(), 150u);
    const auto gs = Ghostscript_Areas(pfa, folder.Path(), codes);
    ASSERT_GT(gs.size(), 150u) << "Ghostscript is needed";

    PS_Environment* env = Start_Font_Environment();
    PS_Push_Dict_Stack(env, env->System_Dict);
    PS_Item* error = PS_Define_C_Function(env, LIB_String("fill"), PS_To_QK);
    PS_Release_Item(env, &error);
    PS_Item* dict = PS_Pop_Dict_Stack(env);
    PS_Release_Item(env, &dict);
    Run_Text_Output(env, "(" + pfa + ") run (mark) (lmr10)");
    error = PS_Render_Font_Groups(env);
    EXPECT_EQ(error, nullptr);
    PS_Release_Item(env, &error);
    EXPECT_EQ(Operand_Stack_Text(env), "(mark)\n");
    TGF_Font_Table* table = PS_Render_Font_Take_Table();
    ASSERT_NE(table, nullptr);

    // The groups of the codes 32 to 255 come first, in code order (nine codes of the
    // standard encoding's accented letters named by their Latin-1 codes); the glyphs of the
    // extra table follow.
    const std::map<int, int> renamed = {{225, 198}, {227, 170}, {233, 216}, {234, 215}, {235, 186},
                                        {241, 230}, {249, 248}, {250, 247}, {251, 223}};
    std::map<int, const TGF_Signet*> groups;
    int last = 31;
    for (const TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) {
        const std::string name(n->group->name.Text(), n->group->name.Length());
        int code = std::atoi(name.c_str());
        if (code <= last) {
            for (auto [from, to] : renamed) {
                if (to == code && from > last) {
                    code = from;
                    break;
                }
            }
        }
        if (name.size() != 3 || code <= last) break;
        last = code;
        groups[code] = n->group;
    }
    int compared = 0;
    for (const auto& [code, glyph] : codes) {
        auto found = groups.find(code);
        auto theirs = gs.find(code);
        if (found == groups.end()) {
            // A glyph that draws nothing (other than the space) gets no group.
            EXPECT_TRUE(theirs != gs.end() && theirs->second == 0) << glyph.name;
            continue;
        }
        const TGF_Signet* g = found->second;
        EXPECT_FLOAT_EQ(g->LSB, 0) << glyph.name;
        EXPECT_NEAR(g->RSB, glyph.width, 1e-3) << glyph.name;
        if (theirs == gs.end() || theirs->second < 100) continue;  // the space and dots of ink
        const double ours = std::fabs(Tgf_Filled_Area(g->root));
        EXPECT_NEAR(ours / theirs->second, 1.0, 0.005) << glyph.name << ": " << ours << " against "
                                                        << theirs->second;
        ++compared;
    }
    EXPECT_GT(compared, 150);
    TGF_Font_Table_Free(&table);
    PS_Clear_Oper_Stack(env);
    TGF_Signet_Release(&env->Contour_Group);
    PS_Free_Environment(&env);
}

}  // namespace
