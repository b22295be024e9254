// Ghostscript as the reference: snippets of numbers, strings, names, arrays, procedures
// and control operators leave the same operand stack here as in "gs -dNODISPLAY", whose
// "pstack" lists it beside ours.
#include <cstdlib>
#include <sstream>

#include "ps_run_util.h"

namespace {

std::string run_ghostscript(const Temp_Folder& folder, const std::string& snippet) {
    std::string file = folder.Write("snippet.ps", snippet + "\npstack\n");
    std::string command = "gs -q -dNODISPLAY -dBATCH -dNOPAUSE -dNOSAFER '" + file + "' 2>&1";
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.push_back(current);
        current.clear();
    };
    for (char c : line) {
        if (c == ' ' || c == '[' || c == ']' || c == '{' || c == '}') {
            flush();
            if (c != ' ') out.push_back(std::string(1, c));
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

bool is_number(const std::string& t, double* value) {
    if (t.empty() || t[0] == '(' || t[0] == '/') return false;
    char* end = nullptr;
    *value = std::strtod(t.c_str(), &end);
    return end != t.c_str() && *end == '\0';
}

// Lines equal, numbers within float precision and of the same kind (integer or real).
bool same_line(const std::string& ours, const std::string& theirs) {
    std::vector<std::string> a = tokens(ours), b = tokens(theirs);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        double x = 0, y = 0;
        if (is_number(a[i], &x) && is_number(b[i], &y)) {
            bool real_a = a[i].find_first_of(".eE") != std::string::npos;
            bool real_b = b[i].find_first_of(".eE") != std::string::npos;
            if (real_a != real_b || std::fabs(x - y) > 1e-6 * std::max(1.0, std::fabs(y))) return false;
        } else if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

class PsGhostscript : public ::testing::Test {
protected:
    Temp_Folder folder;
};

TEST_F(PsGhostscript, OperandStacksAgree) {
    ASSERT_EQ(std::system("gs --version >/dev/null 2>&1"), 0) << "ghostscript is needed";
    const char* snippets[] = {
        // numbers
        "12 -7 +5 0",
        ".5 1.5e-3 1e5 -2.25 100000000.0 3.",
        "16#FF 2#1010 8#17 36#Zz 16#7fffffff",
        "2147483647 -2147483648",
        // strings
        "(abc) (a(b)c) (a\\)b) (\\101\\1012) (\\q) ()",
        "(\\n\\t\\\\\\b\\f\\r) (caf\\351) <48 65 6c6C 6F> <>",
        // names
        "/abc /a.b /",
        "//true //false //null",
        // arrays and procedures
        "[1 2 [3 4] (x) /n] [ ]",
        "{1 2 add} { {1} 2 } {}",
        "{ 1 //exec }",
        "mark null true false",
        // control operators
        "true {1} if false {2} if",
        "true {1} {2} ifelse false {1} {2} ifelse",
        "{1 2} exec [1 2 3] exec",
        "1 1 3 {} for 1 0.5 2 {} for 3 -1 1 {} for 1 1 0 {} for",
        "1.0 1 3 {} for 1 1.0 3 {} for",
        "3 {7} repeat 0 {8} repeat",
        "{exit} loop 5 {2 exit 3} loop",
        "{stop} stopped {1} stopped 5 stopped",
        "{ 1 {2 stop} stopped 3 } stopped",
        "{ 3 { 1 stop } repeat } stopped",
        "{ 1 1 3 { stop } for } stopped",
        "1 1 2 { 1 1 2 {} for } for",
        "4 { 1 { exit } loop } repeat",
        "{ 1 undefinedname 2 } stopped",
    };
    for (const char* snippet : snippets) {
        std::string theirs = run_ghostscript(folder, snippet);
        PS_Environment* env = Start_Environment(folder.Path());
        {
            Cout_Capture quiet;
            Run_Text(env, snippet);
        }
        std::string ours = Operand_Stack_Text(env);
        PS_Free_Environment(&env);
        std::istringstream a(ours), b(theirs);
        std::string la, lb;
        bool equal = true;
        while (true) {
            bool ha = static_cast<bool>(std::getline(a, la));
            bool hb = static_cast<bool>(std::getline(b, lb));
            if (!ha && !hb) break;
            if (ha != hb || !same_line(la, lb)) {
                equal = false;
                break;
            }
        }
        EXPECT_TRUE(equal) << snippet << "\n--- ours:\n" << ours << "--- gs:\n" << theirs;
    }
}

// Where this interpreter keeps its own behaviour: a string run by exec is PostScript text
// (the import runs its program that way); repeat takes a negative count as none; exit and
// stop end only the innermost procedure, and loop clears a stop; an exit outside a loop is
// no error. Ghostscript differs in each.
TEST_F(PsGhostscript, KeptDifferencesStayAsTheyAre) {
    struct Case {
        const char* snippet;
        const char* ours;
    } cases[] = {
        {"(3 4) exec", "4\n3\n"},
        {"-5 {9} repeat", ""},
        {"{true {exit} if 2} loop", "2\n"},
        {"{{stop} loop} stopped", "false\n"},
        {"{ exit } exec 2 {9} repeat", "9\n9\n"},
    };
    for (const Case& c : cases) {
        PS_Environment* env = Start_Environment(folder.Path());
        {
            Cout_Capture quiet;
            Run_Text(env, c.snippet);
        }
        EXPECT_EQ(Operand_Stack_Text(env), c.ours) << c.snippet;
        PS_Free_Environment(&env);
        EXPECT_NE(run_ghostscript(folder, c.snippet), c.ours) << c.snippet;
    }
}

}  // namespace
