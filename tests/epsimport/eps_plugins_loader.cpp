// The plug-ins loaded by file name and called once, as the editors do it; the glyph's
// memory handles are the program's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dynamic_library.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace {

using Import = int (*)(const char*, QKCharData*);

// The square spans 72 to 144 on both axes. 72 points are one inch, or 2540 hundredths of a
// millimetre, so its largest x is 2540 once the import has moved the glyph to the origin; left in
// place it would be 5080.
std::string Write_Eps(const std::string& folder) {
    std::string file = folder + "/square.eps";
    std::ofstream(file) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n"
                           "72 72 moveto 144 72 lineto 144 144 lineto 72 144 lineto closepath fill\n";
    return file;
}

class EpsPlugins : public ::testing::Test {
protected:
    // The module folder is process-wide state. It has to be set before a test calls LoadLibrary
    // with a bare file name, and TearDown clears it so that later tests don't inherit it.
    void SetUp() override {
        platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = KORRIN_BINARY_DIR "/eps-plugins-XXXXXX";
        folder_ = ::mkdtemp(pattern) ? pattern : "";
    }
    void TearDown() override {
        platform::SetModuleFolder(nullptr);
        // With an error_code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::string folder_;
};

TEST_F(EpsPlugins, EachPluginImportsThroughItsExport) {
    const std::string eps = Write_Eps(folder_);
    struct Case {
        const char* file;
        const char* entry;
        int first_kind;
    } cases[] = {{"Pyxlin.DLL", "Pyxlin_EPSQK", 12}, {"Drumlo.DLL", "Drumlo_EPSBE", 12}};
    for (const Case& c : cases) {
        for (int round = 0; round < 2; ++round) {  // loaded, called, unloaded, again
            HMODULE module = LoadLibrary(c.file);
            ASSERT_NE(module, nullptr) << c.file;
            auto import = reinterpret_cast<Import>(GetProcAddress(module, c.entry));
            ASSERT_NE(import, nullptr) << c.entry;
            EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
            QKCharData glyph;
            // Handles the program made before the call: kept or remade by the plug-in.
            GetMemory(&glyph.m_hX, 16);
            // The capture works on the process's standard output, so it also catches what the
            // plug-in prints from its own module.
            testing::internal::CaptureStdout();
            EXPECT_EQ(import(eps.c_str(), &glyph), 0) << c.file;
            testing::internal::GetCapturedStdout();
            // The module is unloaded before the glyph is read: the point arrays must outlive the
            // plug-in that filled them. The import pointer is dead from here on, and the next
            // round looks it up again.
            EXPECT_TRUE(FreeLibrary(module));
            ASSERT_GE(glyph.PointCount(), 5) << c.file;
            LockedArray<short> kinds(glyph.m_hKinds);
            LockedArray<float> xs(glyph.m_hX);
            // Kind 12 opens a contour, so the first point has to carry it.
            EXPECT_EQ(kinds[0], c.first_kind);
            float xmax = 0;
            for (int i = 0; i < glyph.PointCount(); ++i) xmax = std::max(xmax, xs[i]);
            EXPECT_NEAR(xmax, 2540, 1) << c.file;
        }
    }
}

// Each module exports its report beside its import: the errors of the last drawing and
// what it kept; the command-line tool writes it to stderr and ends with 1.
TEST_F(EpsPlugins, EachPluginReportsTheErrorsOfItsDrawing) {
    // The triangle is painted before the unknown operator is met, so one path with one contour is
    // there to be kept when the error comes.
    const std::string eps = folder_ + "/faulty.eps";
    std::ofstream(eps) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n"
                          "0 0 moveto 50 0 lineto 50 50 lineto closepath fill /DeviceRGB nosuchop\n";
    const std::string clean = Write_Eps(folder_);
    using Report = const char* (*)();
    struct Case {
        const char *file, *entry, *report, *mode;
    } cases[] = {{"Pyxlin.DLL", "Pyxlin_EPSQK", "Pyxlin_EPSReport", "--qk"},
                 {"Drumlo.DLL", "Drumlo_EPSBE", "Drumlo_EPSReport", "--be"}};
    for (const Case& c : cases) {
        HMODULE module = LoadLibrary(c.file);
        ASSERT_NE(module, nullptr) << c.file;
        auto import = reinterpret_cast<Import>(GetProcAddress(module, c.entry));
        auto report = reinterpret_cast<Report>(GetProcAddress(module, c.report));
        ASSERT_NE(report, nullptr) << c.report;
        // The order matters: the faulty file goes first through the same loaded module, so the
        // empty report after the clean file shows that each import starts its report afresh.
        for (const std::string& file : {eps, clean}) {
            QKCharData glyph;
            testing::internal::CaptureStdout();
            const int result = import(file.c_str(), &glyph);
            testing::internal::GetCapturedStdout();
            // The text is copied at once, since the pointer comes from the module, which runs
            // another import and is then unloaded.
            const std::string text = report();
            if (file == eps) {
                EXPECT_EQ(result, 3) << c.file;
                EXPECT_EQ(text, "EPS import: PostScript error undefined in nosuchop\n"
                                "EPS import: kept 1 painted paths, 1 contours\n")
                    << c.file;
            } else {
                EXPECT_EQ(result, 0) << c.file;
                EXPECT_EQ(text, "") << c.file;
            }
            glyph.FreeArrays();
        }
        EXPECT_TRUE(FreeLibrary(module));
        // The tool: the same lines on stderr, exit status 1; a clean drawing exits with 0.
        const std::string tool = KORRIN_BINARY_DIR "/epsimport/epsimport";
        const std::string err = folder_ + "/stderr.txt";
        // system returns a wait status, which WEXITSTATUS turns into the exit code. Only stderr
        // goes to the file, so the lines found there can't have come from stdout.
        const int faulty = std::system((tool + " " + c.mode + " " + eps + " >/dev/null 2>" + err).c_str());
        EXPECT_EQ(WEXITSTATUS(faulty), 1) << c.mode;
        std::ifstream in(err);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(written.find("PostScript error undefined in nosuchop"), std::string::npos) << written;
        EXPECT_EQ(WEXITSTATUS(std::system((tool + " " + c.mode + " " + clean + " >/dev/null 2>&1").c_str())), 0);
    }
}

// A failed load yields null, and passing that null on to the lookup or the unload gives a plain
// failure, not a crash.
TEST_F(EpsPlugins, AMissingModuleIsNotLoaded) {
    EXPECT_EQ(LoadLibrary("NoSuchPlugin.DLL"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "Pyxlin_EPSQK"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
