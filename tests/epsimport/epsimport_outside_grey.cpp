// Pyxlin's QK outlines of hand-written and cairo-written EPS drawings rendered by the grey
// bitmap routine beside Ghostscript's anti-aliased rendering of the same files on the same
// pixel grid: the bitmaps agree on all but 2 % of the pixels either of them inks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "eps_import_util.h"
#include "grey_bitmap.h"

namespace {

// The outline is scaled so that its longer side is 14999 units, and 160 pixels cover that length,
// so a pixel is about 93.7 units wide.
constexpr float kEm = 14999.0f;
constexpr int kPerEm = 160;

// If the command can't be started the result is empty, and its exit status is not looked at.
// Callers have to judge success by the text or by the file the command writes.
std::string Command_Output(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
    return out;
}

// Ghostscript's box of what the file paints, in points.
bool Painted_Box(const std::string& file, double box[4]) {
    // Ghostscript's bbox device reports on the error stream, hence the redirection into the pipe.
    std::string out = Command_Output("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file + "' 2>&1");
    size_t at = out.find("%%HiResBoundingBox:");
    if (at == std::string::npos) return false;
    // 19 is the length of the marker with its colon. The stream then reads four numbers, and the
    // function returns false if one of them is missing.
    std::istringstream in(out.substr(at + 19));
    return static_cast<bool>(in >> box[0] >> box[1] >> box[2] >> box[3]);
}

// An 8-bit grey PGM file, rows from the bottom; 0 .. 15 ink levels.
std::vector<int> Read_Pgm(const std::string& file, int width, int height) {
    // A header that doesn't match the expected size or depth gives an empty vector, which the
    // caller catches by comparing sizes.
    std::ifstream in(file, std::ios::binary);
    // The header's fields, comment lines ("#" to the line end) skipped.
    auto field = [&in]() {
        std::string word;
        // A word that starts with # opens a comment, so the rest of its line is thrown away and
        // the next word is tried.
        while (in >> word && word[0] == '#') {
            std::string rest;
            std::getline(in, rest);
        }
        return word;
    };
    const std::string magic = field();
    const int w = std::atoi(field().c_str()), h = std::atoi(field().c_str());
    const int max = std::atoi(field().c_str());
    // Exactly one white-space byte separates the header from the pixels. Left unread, it would
    // become the first pixel and shift the whole picture by one.
    in.get();
    std::vector<int> levels;
    if (magic != "P5" || w != width || h != height || max != 255) return levels;
    std::vector<unsigned char> raw(static_cast<size_t>(w) * h);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    levels.resize(raw.size());
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            // PGM stores the top row first, while the result starts at the bottom: with 3 rows,
            // row 0 is taken from stored row 2.
            const int v = raw[static_cast<size_t>(h - 1 - r) * w + c];
            // White 255 becomes 0 and black 0 becomes 15. A value of 128 gives 127 * 15 / 255 =
            // 7.47, so level 7.
            levels[static_cast<size_t>(r) * w + c] = static_cast<int>(std::lround((255 - v) * 15.0 / 255.0));
        }
    }
    return levels;
}

TEST(EpsImportOutside, GreyBitmapsAgreeWithGhostscript) {
    Temp_Folder folder;
    const std::string fixtures = folder.Path() + "/fixtures";
    // The Python script writes the drawings into the fresh folder; with any other exit status the
    // test stops here.
    ASSERT_EQ(std::system(("/usr/bin/python3 " KORRIN_SOURCE_DIR "/tests/epsimport/eps_import_check.py "
                           "--fixtures '" + fixtures + "'").c_str()),
              0);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        const std::string file = entry.path().string();
        // Files that are not EPS are passed over, and so is the open_line drawing.
        if (entry.path().extension() != ".eps" || file.find("open_line") != std::string::npos) continue;
        Imported r = Import_File(file, true);
        ASSERT_EQ(r.result, 0) << file;
        ASSERT_GE(r.points.size(), 4u) << file;
        float xmax = 0, ymax = 0;
        // Only the largest coordinates are sought, starting from 0. The scaling below therefore
        // takes the outline to begin at the origin.
        for (const auto& p : r.points) xmax = std::max(xmax, p.x), ymax = std::max(ymax, p.y);
        const float extent = std::max(xmax, ymax);
        // The outline in a 14999-unit em.
        const int n = static_cast<int>(r.points.size());
        std::vector<float> header(17, 0.0f), x(n), y(n);
        std::vector<short> kinds(n);
        for (int i = 0; i < n; ++i) {
            kinds[i] = static_cast<short>(r.points[i].kind);
            x[i] = r.points[i].x * kEm / extent;
            y[i] = r.points[i].y * kEm / extent;
        }
        // The point count goes to the bitmap routine twice: here in the header and again as an
        // argument.
        header[7] = static_cast<float>(n);
        std::vector<std::int16_t> area(2 + 6 * (n + 1), 0);
        std::vector<float> pc(n + 4), ps(n + 4), pg(n + 4), pc0(n + 4), ps0(n + 4), pds(n + 4),
            sx(n + 4), sy(n + 4);
        // These sizes appear again as numbers in the call below, so a change has to be made in
        // both places.
        std::vector<std::int16_t> crossings(200000), parity(15002);
        std::vector<std::int32_t> index(15002);
        const size_t bytes = 1 << 22;
        std::vector<std::uint8_t> pixels(bytes), bits(bytes);
        std::uint8_t red[16], green[16], blue[16];
        const int k = 1;  // pixel rows below the outline's lowest point
        int width = kPerEm;
        // The first part comes to 160 * ymax / extent pixels, rounded up. For a drawing 0.53 times
        // as high as it is wide that is 84.8, so 85, plus 1 and 2 makes 88 rows.
        int height = static_cast<int>(std::ceil(kEm * ymax / extent / (kEm / kPerEm))) + k + 2;
        int baseline = 4 * k - 1;
        ASSERT_EQ(OutlineToGreyBitmapSized(header.data(), area.data(), const_cast<int&>(n), kinds.data(),
                                           x.data(), y.data(), width, height, pixels.data(), bytes, pc.data(),
                                           ps.data(), pg.data(), pc0.data(), ps0.data(), pds.data(), bits.data(),
                                           bytes, crossings.data(), 200000, parity.data(), index.data(), 15002,
                                           sx.data(), sy.data(), red, green, blue, baseline),
                  0)
            << file;
        // Width and height are used again from here on, both for Ghostscript's page and for the
        // comparison, so the two pictures have the same grid.
        ASSERT_GT(width * height, 0) << file;
        // Ghostscript on the same grid: the painted box's lower left at column 0, row k.
        double box[4];
        ASSERT_TRUE(Painted_Box(file, box)) << file;
        // An inch is 2540 outline units or 72 points. With an extent of 2540 units, 160 pixels
        // cover 72 points: 2.22 pixels a point, or 160 dpi.
        const double pixels_per_point = (2540.0 / 72.0) * kPerEm / extent;
        const double dpi = 72.0 * pixels_per_point;
        const double px = 1.0 / pixels_per_point;  // points a pixel
        // Every colour painted black, as the glyph's bitmap shows every contour.
        char prolog[512];
        // The new setgray fetches the built-in one from systemdict, because calling it by name
        // would call itself. The other colour operators first pop their own three or four
        // operands. The translation is in points, so the row offset k is multiplied by the points
        // a pixel.
        std::snprintf(prolog, sizeof prolog,
                      "/setgray { pop 0 systemdict /setgray get exec } bind def "
                      "/setrgbcolor { pop pop pop 0 setgray } bind def "
                      "/sethsbcolor { pop pop pop 0 setgray } bind def "
                      "/setcmykcolor { pop pop pop pop 0 setgray } bind def "
                      "%.6f %.6f translate",
                      -box[0], -box[1] + k * px);
        const std::string pgm = folder.Path() + "/gs.pgm";
        char size[64];
        std::snprintf(size, sizeof size, "-g%dx%d -r%.6f", width, height, dpi);
        // The prolog given with -c runs before the file, so its colour operators and the shift are
        // in force when the drawing starts.
        Command_Output("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -dGraphicsAlphaBits=4 " + std::string(size) +
            " -sOutputFile='" + pgm + "' -c '" + prolog + "' -f '" + file + "' 2>&1");
        std::vector<int> theirs = Read_Pgm(pgm, width, height);
        ASSERT_EQ(theirs.size(), static_cast<size_t>(width) * height) << file;
        long inked = 0, differ = 0;
        for (int i = 0; i < width * height; ++i) {
            const int ours = pixels[static_cast<size_t>(i)];
            // Pixels blank in both pictures are left out, so a large empty background can't hide
            // differences in the shape.
            if (ours == 0 && theirs[i] == 0) continue;
            ++inked;
            // Differences of up to 7 of the 15 levels pass, as edges are smoothed differently: 15
            // against 8 is accepted, 15 against 7 counts.
            if (std::abs(ours - theirs[i]) > 7) ++differ;
        }
        // Two blank pictures would otherwise pass, with 0 differences out of 0.
        ASSERT_GT(inked, 0) << file;
        EXPECT_LE(differ, inked * 0.02) << file << ": " << differ << " of " << inked;
        std::printf("%s: %ld of %ld inked pixels differ\n", entry.path().filename().c_str(), differ, inked);
        ++checked;
    }
    // This keeps the test from passing when the folder holds few or no drawings to compare.
    EXPECT_GE(checked, 9);
}

}  // namespace
