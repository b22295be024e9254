// Self-checking PostScript files: each check prints "ok name" or "FAIL name". The
// conformant set gives the same lines under Ghostscript and under psrun; the set of this
// interpreter's own decisions passes under psrun (and not under Ghostscript); the output
// operators' text forms come out byte for byte. psrun runs in the sanitizer build, so a
// leak or fault in a file makes its exit status fail.
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ps_run_util.h"

namespace {

struct Run_Result {
    std::string out;
    int status = -1;
};

Run_Result run(const std::string& command) {
    Run_Result r;
    if (std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
        int raw = ::pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return r;
}

std::string psrun() { return std::string(KORRIN_BINARY_DIR) + "/epsimport/psrun"; }

Run_Result run_psrun(const std::string& file) {
    return run("ASAN_OPTIONS=detect_leaks=1 '" + psrun() + "' '" + file + "'");
}

Run_Result run_ghostscript(const std::string& file) {
    return run("gs -q -dNODISPLAY -dBATCH -dNOPAUSE '" + file + "'");
}

// The check lines of an output, in order.
std::vector<std::string> checks(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ok ", 0) == 0 || line.rfind("FAIL ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".ps") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const std::string data = std::string(KORRIN_TEST_DATA) + "/postscript";

TEST(PsSelfCheck, ConformantFilesAgreeWithGhostscript) {
    ASSERT_EQ(std::system("gs --version >/dev/null 2>&1"), 0) << "ghostscript is needed";
    std::vector<std::string> files = files_in(data + "/conformant");
    ASSERT_GE(files.size(), 7u);
    for (const std::string& file : files) {
        Run_Result ours = run_psrun(file);
        Run_Result theirs = run_ghostscript(file);
        EXPECT_EQ(ours.status, 0) << file << "\n" << ours.out;
        std::vector<std::string> a = checks(ours.out), b = checks(theirs.out);
        EXPECT_GE(a.size(), 15u) << file;
        EXPECT_EQ(joined(a), joined(b)) << file;
        for (const std::string& line : a) EXPECT_EQ(line.rfind("ok ", 0), 0u) << file << ": " << line;
    }
}

TEST(PsSelfCheck, OwnDecisionsHoldUnderPsrun) {
    const std::string file = data + "/own/decisions.ps";
    Run_Result ours = run_psrun(file);
    EXPECT_EQ(ours.status, 0) << ours.out;
    std::vector<std::string> lines = checks(ours.out);
    EXPECT_GE(lines.size(), 40u);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("ok ", 0), 0u) << line;
    // They are this interpreter's own: Ghostscript decides otherwise in some.
    std::vector<std::string> theirs = checks(run_ghostscript(file).out);
    EXPECT_NE(joined(theirs), joined(lines));
}

TEST(PsSelfCheck, OutputFormsByteForByte) {
    Run_Result ours = run_psrun(data + "/own/output.ps");
    EXPECT_EQ(ours.status, 0);
    std::ifstream expected_file(data + "/own/output.expected", std::ios::binary);
    std::stringstream expected;
    expected << expected_file.rdbuf();
    EXPECT_EQ(ours.out, expected.str());
}

TEST(PsSelfCheck, PsrunRunsEachFileAfresh) {
    Temp_Folder folder;
    std::string first = folder.Write("first.ps", "/shared 1 def (first\\n) print\n");
    std::string second = folder.Write("second.ps", "/shared where { pop (kept\\n) } { (fresh\\n) } ifelse print\n");
    Run_Result r = run_psrun(first + "' '" + second);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "first\nfresh\n");
    EXPECT_EQ(run_psrun(folder.Path() + "/missing.ps").status, 1);
}

}  // namespace
