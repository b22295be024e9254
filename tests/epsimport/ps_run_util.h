// Helpers of the tests that run PostScript: an environment made by the real start-up, a
// temporary folder, running text, and the operand stack in the form of PostScript's "=="
// (as "pstack" lists it, top first).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_item.h"
#include "ps_stack_dict.h"
#include "ps_test_env.h"

// Runs PostScript text through the interpreter and turns the operand stack it leaves into text
// that a test can compare. A program becomes a string item on the execution stack, PS_Execute runs
// it, and its results are then read by peeking, so they stay on the stack until the caller clears
// it. Program output is seen only where a Cout_Capture is alive around the run. Temp_Folder holds
// the files of a test and removes them with itself.
class Temp_Folder {
public:
    Temp_Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korrin-psrun-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated
        // copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // On failure path_ stays empty, which a test can check through Path(); the destructor then
        // removes nothing.
        if (::mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
    }
    ~Temp_Folder() {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string file = path_ + "/" + name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

// The standard output of a shell command.
inline std::string Command_Output(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
    return out;
}

// PS_Init with a setup file that is not there (its message is caught).
inline PS_Environment* Start_Environment(const std::string& folder, std::string* output = nullptr) {
    Cout_Capture capture;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String((folder + "/nosetup/").c_str()));
    // Must be read here: the capture ends when the function returns.
    if (output != nullptr) *output = capture.Text();
    return env;
}

// Runs text as a job (a literal string on the execution stack).
inline void Run_Text(PS_Environment* env, const std::string& text) {
    // The length is passed along, so a null byte does not cut the program short.
    PS_Item* program =
        PS_Create_String_Item(env, LIB_String(text.data(), static_cast<uint32_t>(text.size()), 0));
    // On failure ASSERT_TRUE returns from this function only; the caller goes on.
    ASSERT_TRUE(PS_Push_Exec_Stack(env, program));
    PS_Execute(env);
}

inline std::string Run_Text_Output(PS_Environment* env, const std::string& text) {
    Cout_Capture capture;
    Run_Text(env, text);
    return capture.Text();
}

inline std::string Equal_Equal_Form(const PS_Item* item, int level = 0) {
    char buffer[64];
    if (item == nullptr) return "null";
    switch (item->type) {
        case PS_TYPE_INTEGER: return std::to_string(item->value.integer);
        case PS_TYPE_REAL: {
            float v = item->value.real;
            // Whole values keep a ".0", so real 3 gives "3.0" and integer 3 gives "3". The size
            // test comes first because converting a huge float to long long is undefined.
            if (std::fabs(v) < 1e7f && v == static_cast<float>(static_cast<long long>(v))) {
                std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
            } else {
                std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
                std::string s = buffer;
                // Rounding to six digits can drop the fraction: 123456.7 prints as "123457" and
                // becomes "123457.0".
                if (s.find_first_of(".e") == std::string::npos) s += ".0";
                return s;
            }
            return buffer;
        }
        case PS_TYPE_BOOLEAN: return item->value.boolean ? "true" : "false";
        case PS_TYPE_STRING: {
            LIB_String text = PS_String_Text(item);
            std::string out = "(";
            for (uint32_t i = 0; i < text.Length(); ++i) {
                // Unsigned, so that byte 233 prints as \351 and not as a sign-extended negative
                // number.
                auto c = static_cast<unsigned char>(text.Text()[i]);
                switch (c) {
                    case '\n': out += "\\n"; break;
                    case '\r': out += "\\r"; break;
                    case '\t': out += "\\t"; break;
                    case '\b': out += "\\b"; break;
                    case '\f': out += "\\f"; break;
                    case '\\': out += "\\\\"; break;
                    case '(': out += "\\("; break;
                    case ')': out += "\\)"; break;
                    default:
                        if (c < 32 || c >= 127) {
                            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
                            out += buffer;
                        } else {
                            out += static_cast<char>(c);
                        }
                }
            }
            return out + ")";
        }
        case PS_TYPE_NAME: {
            std::string text(item->value.name->Text(), item->value.name->Length());
            return item->executable ? text : "/" + text;
        }
        case PS_TYPE_ARRAY: {
            std::string out = item->executable ? "{" : "[";
            const PS_View* view = item->value.view;
            const auto* body = static_cast<const PS_Array_Body*>(view->body);
            // start counts from 1: a view with start 3 and length 2 reads elements[2] and
            // elements[3].
            for (uint32_t i = 0; i < view->length; ++i) {
                if (i > 0) out += " ";
                // The depth limit ends the recursion for an array that contains itself.
                out += level > 20 ? "..." : Equal_Equal_Form(body->elements[view->start - 1 + i], level + 1);
            }
            return out + (item->executable ? "}" : "]");
        }
        case PS_TYPE_OpCode: {
            const char* name = PS_Opcode_Name(item->value.opcode);
            return std::string("--") + (name ? name : "") + "--";
        }
        case PS_TYPE_MARK: return "-mark-";
        case PS_TYPE_NULL: return "null";
        case PS_TYPE_DICT: return "-dict-";
        case PS_TYPE_FILE: return "-file-";
        default: return "-other-";
    }
}

// The operand stack, top first, one object a line.
inline std::string Operand_Stack_Text(PS_Environment* env) {
    std::string out;
    int32_t n = PS_Stack_Count(env->Oper_Stack);
    // Depth 1 is the top, so "1 2" gives "2" and then "1". Each object ends with a newline, the
    // last one too.
    for (int32_t depth = 1; depth <= n; ++depth) {
        out += Equal_Equal_Form(PS_Peek_Oper_Stack(env, depth)) + "\n";
    }
    return out;
}
