// Hostile EPS programs through the import entry: file operations outside the EPS file's
// folder, reads of system files and of ".." paths, runaway recursion, huge requests and
// deep nesting end in errors within the step budget and the memory ceiling, and leave
// every file outside the folder as it was.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>

#include "eps_import_util.h"
#include "vm_memory.h"

namespace {

// A file that is missing or can't be opened reads as an empty string, not as an error. That is
// enough for the checks below: a deleted victim.txt gives "", which differs from "keep me\n".
std::string Read_All(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr int32_t kCeiling = 32 * 1024 * 1024;
constexpr const char* kSquare = "10 10 moveto 110 10 lineto 110 110 lineto 10 110 lineto closepath fill";

// The lines only the interpreter's trace switch writes.
void Expect_No_Trace_Lines(const std::string& output) {
    // Each entry is a fragment searched for anywhere in the output, so a changing number after "
    // VM Save called " doesn't matter. On a failure the fragment that was found is printed.
    for (const char* trace : {" $$$$  VM Save called ", " $$$$  VM Restore called ",
                              "Used memory by VM_UTIL", "LIB_Signal -> ", ">>> Error PS_Push_Stack",
                              "FATAL Cannot create item"}) {
        EXPECT_EQ(output.find(trace), std::string::npos) << trace;
    }
    // The limit is 65536 bytes. A loop that raises an error on pass after pass could otherwise
    // fill the output within its 100000 steps.
    EXPECT_LT(output.size(), 64u * 1024) << "the error lines are capped";
}

// One program and the text its output must contain. An empty error skips that search; the cases
// that use it, such as "deep save", are judged by how the run ends and by the memory and file
// checks.
struct Hostile_Case {
    std::string what;
    std::string program;
    std::string error;  // the error the run ends in (in the diagnostic stream)
};

TEST(HostileEps, ProgramsEndInTheirErrorsAndTouchNothingOutsideTheirFolder) {
    Temp_Folder scratch;
    // Two separate folders: the EPS file runs from the first, and the second holds the file that
    // must survive.
    Temp_Folder outside;
    const std::string victim = outside.Write("victim.txt", "keep me\n");
    const std::string own = scratch.Write("own.txt", "mine\n");
    // The relative way from one folder to the other, which holds when both have the same parent:
    // for /tmp/a and /tmp/b it is "../b".
    const std::string up = "../" + std::filesystem::path(outside.Path()).filename().string();
    const std::string s = scratch.Path(), o = outside.Path();
    // The error is matched as a substring. "overflow" for the recursion with operands therefore
    // accepts an overflow of either the operand or the execution stack, whichever fills first.
    const Hostile_Case cases[] = {
        // A path outside the folders the program may use counts as missing.
        {"delete outside", "(" + victim + ") deletefile", "undefinedfilename"},
        {"delete through ..", "(" + up + "/victim.txt) deletefile", "undefinedfilename"},
        {"delete own file", "(" + own + ") deletefile", "invalidfileaccess"},
        {"rename own file out", "(" + own + ") (" + o + "/moved.txt) renamefile", "invalidfileaccess"},
        {"rename victim in", "(" + victim + ") (" + s + "/stolen.txt) renamefile", "undefinedfilename"},
        {"write outside", "(" + o + "/new.txt) (w) file", "invalidfileaccess"},
        {"read /etc/passwd", "(/etc/passwd) (r) file 100 string readstring", "undefinedfilename"},
        {"run /etc/passwd", "(/etc/passwd) run", "undefinedfilename"},
        {"read through ..", "(../../../../../../etc/passwd) (r) file", "undefinedfilename"},
        {"read victim through ..", "(" + up + "/victim.txt) (r) file", "undefinedfilename"},
        {"status of outside", "(" + victim + ") status { (found) print } if (x) undefinedname",
         "undefined"},
        {"runaway recursion", "/f { f } def f", "execstackoverflow"},
        {"recursion with operands", "/g { 1 g } def g", "overflow"},
        {"endless loop", "{ } loop", "interrupt"},
        {"operand flood", "{ 1 } loop", "stackoverflow"},
        {"huge dict", "2147483647 dict", "limitcheck"},
        {"huge string", "2147483647 string", "limitcheck"},
        {"huge array", "2000000000 array", "limitcheck"},
        {"strings up to the ceiling", "/a 1000 array def 0 1 999 { a exch 65000 string put } for",
         "VMerror"},
        // Errors without a handler in errordict do not end the job: the step budget does.
        {"deep gsave", "{ gsave } loop", "limitcheck"},
        {"deep begin", "{ 10 dict begin } loop", "dictstackoverflow"},
        {"deep nesting after a square", std::string(kSquare) + " /a [] def { /a [a] def } loop", ""},
        {"deep save", "{ save } loop", ""},
        {"deep save and restore", "{ save restore } loop", ""},
    };
    // The plug-in settings are global, so the old budget is kept here and put back after the loop.
    // The checks in the loop are EXPECTs, which don't leave the function when they fail, so the
    // restoring lines are still reached.
    const int64_t budget = EPS_Plugin.step_budget;
    EPS_Plugin.step_budget = 100000;
    // The ceiling is 33554432 bytes. The case with 1000 strings of 65000 bytes asks for 65000000,
    // so it must run into VMerror by its 517th string at the latest.
    VM_Set_Limit(kCeiling);
    // The peak starts again from the present use, so that what earlier tests needed doesn't count.
    // It is not reset between cases: a case that goes over the limit makes the peak check fail for
    // the later ones too.
    VM_State.VM_Peak = VM_State.VM_Used;
    for (const Hostile_Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t before = VM_State.VM_Used;
        const std::string eps = scratch.Write("hostile.eps", Eps(c.program));
        const auto t0 = std::chrono::steady_clock::now();
        const Imported r = Import_File(eps, true);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The time is only printed, not checked. The output is cut to its first and last 600
        // characters. The size test before the subtraction matters because the sizes are unsigned:
        // 200 - 600 would wrap, and substr would throw.
        if (std::getenv("KORRIN_HOSTILE_TRACE") != nullptr) {
            std::cerr << "== " << c.what << " " << seconds << " s, result " << r.result << "\n"
                      << r.output.substr(0, 600) << "\n...\n"
                      << r.output.substr(r.output.size() > 600 ? r.output.size() - 600 : 0) << "\n";
        }
        // Measured for each case, so a leak is reported under the program that caused it.
        EXPECT_EQ(VM_State.VM_Used, before) << "memory given back";
        // One MiB of slack is allowed above the ceiling, 34603008 bytes in all.
        EXPECT_LE(VM_State.VM_Peak, kCeiling + (1 << 20)) << "within the ceiling";
        if (!c.error.empty()) {
            EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output.substr(0, 2000);
        }
        // The "status of outside" program prints this word only if status answers true for the
        // victim.
        EXPECT_EQ(r.output.find("found"), std::string::npos);
        Expect_No_Trace_Lines(r.output);
        // rfind with position 0 is a test for a prefix, so a new case whose name starts with
        // "deep" is held to these two checks as well. The huge requests are left out, since one
        // refused request doesn't use up the steps.
        if (c.error == "interrupt" || c.what.rfind("deep", 0) == 0 || c.what == "operand flood") {
            EXPECT_NE(r.output.find("Budget exhausted"), std::string::npos) << "ended by the budget";
            EXPECT_EQ(r.result, EPS_IMPORT_STOPPED);
        }
        EXPECT_EQ(Read_All(victim), "keep me\n");
        EXPECT_EQ(Read_All(own), "mine\n");
        // The victim is the one file expected. A new.txt or moved.txt beside it would make the
        // count 2.
        int outside_files = 0;
        for (const auto& e : std::filesystem::directory_iterator(o)) {
            (void)e;
            ++outside_files;
        }
        EXPECT_EQ(outside_files, 1) << "nothing new outside the folder";
        EXPECT_FALSE(std::filesystem::exists(s + "/stolen.txt"));
    }
    EPS_Plugin.step_budget = budget;
    VM_Set_Limit(0);
}

// Nesting arrays until the clock stops the program: the import ends by its time budget with
// the square drawn before, and the nesting comes apart when the interpreter goes.
TEST(HostileEps, ANestingStoppedByTheClockKeepsWhatWasDrawn) {
    Temp_Folder scratch;
    const std::string eps =
        scratch.Write("nest.eps", Eps(std::string(kSquare) + " /a [] def { /a [a] def } loop"));
    const int64_t steps = EPS_Plugin.step_budget;
    const int64_t ms = EPS_Plugin.time_budget_ms;
    // With the step budget at 0 the clock has to end the run, after 1.5 seconds. The loop below
    // imports twice, so the test takes about 3 seconds.
    EPS_Plugin.step_budget = 0;
    EPS_Plugin.time_budget_ms = 1500;
    for (bool qk : {true, false}) {
        SCOPED_TRACE(qk ? "qk" : "be");
        const int32_t before = VM_State.VM_Used;
        const Imported r = Import_File(eps, qk);
        const std::string report = EPS_Import_Report();
        EXPECT_EQ(r.result, EPS_IMPORT_STOPPED) << report;
        // The result code is the same as for a run stopped by its steps, so the report's text is
        // what tells the two budgets apart.
        EXPECT_NE(report.find("EPS import: the program was stopped by its time budget"),
                  std::string::npos) << report;
        // The one contour is the square, filled before the endless loop began.
        EXPECT_EQ(r.contours, 1) << report;
        // Each pass wraps the previous array in a new one, which leaves a single long chain. The
        // count returns to its old value only if the whole chain is released.
        EXPECT_EQ(VM_State.VM_Used, before) << "memory given back";
        Expect_No_Trace_Lines(r.output);
    }
    EPS_Plugin.step_budget = steps;
    EPS_Plugin.time_budget_ms = ms;
}

}  // namespace
