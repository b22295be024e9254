// Paths by area against Ghostscript: EPS files of real glyphs (DejaVu Sans, TeX Gyre
// Heros), drawn with absolute and relative path operators, arcs, arcto corners,
// closepath, reversepath, gsave/grestore, translate/scale/rotate/concat and several
// colours, run here with the recording paint hook; every recorded path, flattened on the
// test side, covers the same area as Ghostscript's flattened path of the same painting
// (IoU at least 0.999, Shapely), and the numbers of painted paths agree. Ghostscript runs at
// 7200 dpi, where its fixed-point path coordinates are finer than the comparison needs.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ps_graphics_test_util.h"

namespace {

std::string python() {
    const char* p = std::getenv("KORRIN_PYTHON");
    return p != nullptr ? p : "/usr/bin/python3";
}

std::string run_command(const std::string& command, int* status) {
    std::string out;
    if (std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        *status = ::pclose(pipe);
    }
    return out;
}

void write_paintings(const std::string& file) {
    std::ofstream out(file);
    char buffer[64];
    auto number = [&](double v) {
        std::snprintf(buffer, sizeof buffer, " %.9g", v);
        out << buffer;
    };
    for (const Recorded_Painting& p : Recorded_Paintings()) {
        out << "P " << p.painter << "\n";
        for (const auto& sub : p.subpaths) {
            for (const Recorded_Segment& s : sub) {
                const std::vector<double>& v = s.values;
                switch (s.kind) {
                    case PS_SEG_MOVETO: out << "M"; number(v[0]); number(v[1]); break;
                    case PS_SEG_LINETO: out << "L"; number(v[2]); number(v[3]); break;
                    case PS_SEG_CURVETO:
                        out << "C";
                        for (size_t i = 2; i < 8; ++i) number(v[i]);
                        break;
                    case PS_SEG_ARC:
                        out << "A";
                        for (size_t i = 2; i < 11; ++i) number(v[i]);
                        break;
                    case PS_SEG_CLOSEPATH: out << "Z"; break;
                    default: continue;
                }
                out << "\n";
            }
        }
    }
}

TEST(PsGlyphPathsGhostscript, PaintedAreasAgree) {
    ASSERT_EQ(std::system("gs --version >/dev/null 2>&1"), 0) << "ghostscript is needed";
    Temp_Folder folder;
    const std::string script = std::string(KORRIN_SOURCE_DIR) + "/tests/epsimport/glyph_paths_eps.py";
    int status = 0;
    std::string made = run_command(python() + " '" + script + "' make '" + folder.Path() +
                                       "' /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "
                                       "/usr/share/texmf/fonts/opentype/public/tex-gyre/"
                                       "texgyreheros-regular.otf",
                                   &status);
    ASSERT_EQ(status, 0) << made;
    std::ifstream list(folder.Path() + "/list.txt");
    std::string eps;
    int files = 0;
    while (std::getline(list, eps)) {
        if (eps.empty()) continue;
        ++files;
        PS_Environment* env = Start_Environment(folder.Path());
        Install_Paint_Recorder(env);
        std::string output;
        {
            Cout_Capture capture;
            PS_Load_File(env, LIB_String(eps.c_str()));
            output = capture.Text();
        }
        EXPECT_EQ(output.find("Error-Dict"), std::string::npos) << eps << "\n" << output;
        EXPECT_GT(Recorded_Paintings().size(), 5u) << eps;
        std::string ours = eps + ".ours.txt", theirs = eps + ".gs.txt";
        write_paintings(ours);
        PS_Free_Environment(&env);
        std::string gs = run_command("gs -q -dNODISPLAY -r7200 -dBATCH -dNOPAUSE -dNOSAFER '" + folder.Path() +
                                         "/prelude.ps' '" + eps + "' > '" + theirs + "'",
                                     &status);
        ASSERT_EQ(status, 0) << gs;
        std::string compared = run_command(python() + " '" + script + "' compare '" + ours + "' '" + theirs + "'",
                                           &status);
        EXPECT_EQ(status, 0) << eps << "\n" << compared;
        std::cout << eps << ": " << compared.substr(compared.rfind('\n', compared.size() - 2) + 1);
    }
    EXPECT_EQ(files, 2);
}

}  // namespace
