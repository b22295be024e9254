// Ghostscript as the reference for the graphics operators: transforms, matrix products and
// inverses, the current point after CTM changes and arcs, pathbbox of line paths under
// rotation, pathforall, line parameters and colours leave the same operand stack here as
// in "gs -dNODISPLAY", within 1e-4. Ghostscript's default matrix flips the page, so each of
// its snippets starts from the identity CTM, which is this interpreter's default. Snippets
// marked "U " give results in user space only: there Ghostscript starts from a CTM of 100
// (it runs at 7200 dpi), as it keeps path coordinates in fixed point of 1/256 device pixel,
// which at one pixel a point would cost more than the tolerance.
#include <cstdlib>
#include <cstring>

#include "ps_graphics_test_util.h"

namespace {

// One comparable piece of an operand stack, built from both interpreters' results. When number is
// true only value counts, otherwise only text does, which holds a bracket, a brace or the printed
// form of an object.
struct Token {
    bool number;
    double value;
    std::string text;
};

void item_tokens(const PS_Item* item, std::vector<Token>& out, int depth = 0) {
    if (item == nullptr) return;
    switch (item->type) {
        case PS_TYPE_INTEGER: out.push_back({true, static_cast<double>(item->value.integer), ""}); return;
        case PS_TYPE_REAL: out.push_back({true, static_cast<double>(item->value.real), ""}); return;
        case PS_TYPE_ARRAY: {
            // An executable array is written with braces and a literal one with brackets, so a
            // procedure and an array with equal elements still compare as different.
            out.push_back({false, 0, item->executable ? "{" : "["});
            const PS_View* view = item->value.view;
            const auto* body = static_cast<const PS_Array_Body*>(view->body);
            // The depth limit ends the recursion for an array that contains itself: arrays nested
            // eight levels down yield their brackets but no elements.
            for (uint32_t i = 0; i < view->length && depth < 8; ++i) {
                // view->start counts from 1 while elements is indexed from 0, hence the minus 1: a
                // view with start 3 and length 2 reads elements[2] and elements[3].
                item_tokens(body->elements[view->start - 1 + static_cast<int32_t>(i)], out, depth + 1);
            }
            out.push_back({false, 0, item->executable ? "}" : "]"});
            return;
        }
        default: out.push_back({false, 0, Equal_Equal_Form(item)}); return;
    }
}

// Splits printed PostScript into tokens at spaces, newlines, brackets and braces; "[1 0.5]" gives
// "[", 1, 0.5 and "]". Strings get no special treatment, so one containing a space or bracket
// would fall apart here while item_tokens keeps it as one token. Snippets should therefore leave
// only simple strings such as (m).
std::vector<Token> text_tokens(const std::string& text) {
    std::vector<Token> out;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        char* end = nullptr;
        double v = std::strtod(current.c_str(), &end);
        // A word is a number only if strtod consumes all of it; something like "3x" stays text.
        if (end != current.c_str() && *end == '\0' && current[0] != '(') {
            out.push_back({true, v, ""});
        } else {
            out.push_back({false, 0, current});
        }
        current.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '[' || c == ']' || c == '{' || c == '}') {
            flush();
            // Brackets and braces end the word before them and are tokens themselves, while spaces
            // and newlines only separate.
            if (c != ' ' && c != '\n') out.push_back({false, 0, std::string(1, c)});
        } else {
            current += c;
        }
    }
    // The last word may have no separator after it.
    flush();
    return out;
}

// Serves the failure message only; agree works on the unrounded values.
std::string show(const std::vector<Token>& tokens) {
    std::string out;
    char buffer[64];
    for (const Token& t : tokens) {
        if (t.number) {
            std::snprintf(buffer, sizeof buffer, "%.6g", t.value);
            out += buffer;
        } else {
            out += t.text;
        }
        out += " ";
    }
    return out;
}

// Compares token by token, with b as the reference that sets the tolerance.
bool agree(const std::vector<Token>& a, const std::vector<Token>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number) return false;
        if (a[i].number) {
            // The tolerance is absolute for reference values up to 1 and relative above: 0.3 may
            // differ by 0.0001, 250 by 0.025.
            if (std::fabs(a[i].value - b[i].value) > 1e-4 * std::max(1.0, std::fabs(b[i].value)))
                return false;
        } else if (a[i].text != b[i].text) {
            return false;
        }
    }
    return true;
}

// Returns what the command writes to its standard output, or an empty string if the pipe can't be
// opened. The exit status is dropped; the caller notices a failed run by the markers absent from
// the text.
std::string run_command(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Each snippet has to leave its results on the operand stack, since that is all the test compares.
// For example, "1 2 [1 2 3 4 5 6] transform" leaves 1*1 + 2*3 + 5 = 12 and 1*2 + 2*4 + 6 = 16.
const char* const snippets[] = {
    // transforms under the CTM and with a matrix operand
    "3 4 transform",
    "30 rotate 3 4 transform",
    "2 3 scale 45 rotate 10 20 translate 1 2 transform",
    "2 3 scale 45 rotate 10 20 translate 1 2 itransform",
    "-20 rotate 0.5 2 scale 7 -3 dtransform",
    "-20 rotate 0.5 2 scale 5 5 translate 7 -3 idtransform",
    "1 2 [1 2 3 4 5 6] transform",
    "1 2 [2 1 1 3 5 6] itransform",
    "1 2 [2 1 1 3 5 6] dtransform",
    "1 2 [2 1 1 3 5 6] idtransform",
    "[0.5 0 0 2 3 4] concat 30 rotate 1 1 transform",
    // matrices
    "[1 2 3 4 5 6] [0 1 -1 0 3 3] matrix concatmatrix",
    "[2 1 1 3 5 6] matrix invertmatrix",
    "[0 1 -1 0 3 3] matrix invertmatrix",
    "5 6 matrix translate",
    "2 3 matrix scale",
    "30 matrix rotate",
    "5 6 [2 0 0 2 1 1] translate",
    "10 20 translate 30 rotate 2 1 scale matrix currentmatrix",
    "[1 2 3 4 5 6] setmatrix matrix currentmatrix",
    // the current point through CTM changes, relative operators and arcs
    "U 100 100 moveto 2 2 scale currentpoint",
    "U 10 10 moveto 30 rotate 5 5 rlineto currentpoint",
    "10 10 moveto 30 rotate 1 2 3 4 5 6 rcurveto currentpoint",
    "U 0 0 moveto 10 0 10 10 2 arcto currentpoint",
    "U 0 0 moveto 10 0 20 -10 1 arcto currentpoint",
    "U 20 rotate 0 0 moveto 10 0 0 10 3 arcto currentpoint",
    "U 0 0 10 0 90 arc currentpoint",
    "U 0 0 10 90 0 arcn currentpoint",
    "U 3 4 translate 15 rotate 1 1 5 30 200 arc currentpoint",
    "U 0 0 moveto 10 0 lineto 10 10 lineto closepath currentpoint",
    // pathbbox of line paths under rotation
    "U 30 rotate 0 0 moveto 10 0 lineto 10 5 lineto closepath pathbbox",
    "U 2 1 scale 60 rotate 5 5 moveto 10 0 rlineto 0 7 rlineto pathbbox",
    "U 10 20 translate -45 rotate 0 0 moveto 3 4 lineto -2 7 lineto pathbbox",
    "U 0 0 moveto 10 0 lineto 30 rotate pathbbox",
    // pathforall and reversepath
    "U 0 0 moveto 10 0 lineto 10 10 lineto closepath 20 20 moveto 30 30 lineto "
    "{(m)} {(l)} {(c)} {(z)} pathforall",
    "U 0 0 moveto 10 0 lineto 10 10 lineto closepath reversepath {(m)} {(l)} {(c)} {(z)} pathforall",
    "U 0 0 moveto 1 2 3 4 5 6 curveto reversepath {(m)} {(l)} {(c)} {(z)} pathforall",
    "U 2 2 scale 0 0 moveto 1 2 3 4 5 6 curveto {(m)} {(l)} {(c)} {(z)} pathforall",
    "U 0 0 10 0 90 arc {(m)} {(l)} {(c)} {(z)} pathforall",
    // line parameters
    "currentlinewidth currentlinecap currentlinejoin currentmiterlimit currentflat",
    "2.5 setlinewidth 1 setlinecap 2 setlinejoin 3 setmiterlimit 0.5 setflat "
    "currentlinewidth currentlinecap currentlinejoin currentmiterlimit currentflat",
    "[3 2] 1 setdash currentdash",
    "gsave 5 setlinewidth grestore currentlinewidth",
    // colours
    "0.3 setgray currentgray currentrgbcolor",
    "0.2 0.4 0.6 setrgbcolor currentrgbcolor",
    "0 1 1 sethsbcolor currentrgbcolor",
    "0.5 0.5 0.5 sethsbcolor currentrgbcolor",
    "0.25 0.8 0.6 sethsbcolor currentrgbcolor",
    "0.9 0.3 0.7 sethsbcolor currentrgbcolor",
    "0.2 0.4 0.6 setrgbcolor currenthsbcolor",
    "0.5 setgray currenthsbcolor",
    "1 0 0 0 setcmykcolor currentrgbcolor",
    "0.2 0.3 0.4 0 setcmykcolor currentrgbcolor",
    "0 0 0 1 setcmykcolor currentrgbcolor",
    "gsave 1 0 0 setrgbcolor grestore currentrgbcolor",
};

// Ghostscript runs all snippets in one process and its output is cut up by markers; this
// interpreter then runs them one at a time, and the two stacks are compared bottom first.
TEST(PsGraphicsGhostscript, OperandStacksAgree) {
    ASSERT_EQ(std::system("gs --version >/dev/null 2>&1"), 0) << "ghostscript is needed";
    Temp_Folder folder;
    std::string program;
    auto user_space = [](const char* s) { return std::strncmp(s, "U ", 2) == 0; };
    for (const char* s : snippets) {
        // gsave, setmatrix and newpath give every snippet the same start, and clear and grestore
        // keep its operands and graphics state from reaching the next. The <<< and >>> markers
        // enclose the pstack listing.
        program += std::string("gsave ") +
                   (user_space(s) ? "[100 0 0 100 0 0] setmatrix " : "[1 0 0 1 0 0] setmatrix ") +
                   "newpath " + (user_space(s) ? s + 2 : s) +
                   "\n(<<<) print pstack (>>>) print flush clear grestore\n";
    }
    std::string file = folder.Write("graphics.ps", program);
    std::string out = run_command("gs -q -dNODISPLAY -r7200 -dBATCH -dNOPAUSE -dNOSAFER '" + file + "' 2>&1");
    // Moves past each closing marker, so the blocks are matched to snippets purely by order; both
    // loops must walk the same table.
    size_t at = 0;
    for (const char* s : snippets) {
        // If the opening marker is absent, the second search starts at npos and finds nothing
        // either, so the first assertion reports the snippet where output ended.
        size_t open = out.find("<<<", at), close = out.find(">>>", open);
        ASSERT_NE(open, std::string::npos) << "ghostscript stopped before: " << s << "\n" << out;
        ASSERT_NE(close, std::string::npos) << s;
        std::vector<Token> lines = text_tokens(out.substr(open + 3, close - open - 3));
        at = close + 3;
        // pstack lists the top first, one object a line: the tokens of each line are kept
        // together and the lines reversed.
        std::vector<std::vector<Token>> objects;
        std::string block = out.substr(open + 3, close - open - 3);
        size_t pos = 0;
        while (pos < block.size()) {
            size_t end = block.find('\n', pos);
            // The last line may lack a newline; pos then passes the end of the block and the loop
            // stops.
            if (end == std::string::npos) end = block.size();
            std::vector<Token> t = text_tokens(block.substr(pos, end - pos));
            if (!t.empty()) objects.push_back(t);
            pos = end + 1;
        }
        std::vector<Token> theirs;
        // With 1 2 [3 4] on the stack, the lines read "[3 4]", "2", "1"; reversing whole lines
        // gives 1 2 [ 3 4 ], whereas reversing single tokens would also turn the array around.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) theirs.insert(theirs.end(), it->begin(), it->end());

        // A new environment for each snippet replaces the gsave and clear used on the Ghostscript
        // side. The checks from here to PS_Free_Environment are EXPECTs, which carry on after a
        // failure, so the environment is still freed.
        PS_Environment* env = Start_Environment(folder.Path());
        std::string ours_out = Run_Text_Output(env, user_space(s) ? s + 2 : s);
        EXPECT_EQ(ours_out.find("Error-Dict"), std::string::npos) << s << "\n" << ours_out;
        std::vector<Token> ours;
        int32_t n = PS_Stack_Count(env->Oper_Stack);
        // Depth 1 is the top of the stack, so counting down from n lists the operands bottom
        // first, like theirs.
        for (int32_t depth = n; depth >= 1; --depth) item_tokens(PS_Peek_Oper_Stack(env, depth), ours);
        EXPECT_TRUE(agree(ours, theirs)) << s << "\n ours: " << show(ours) << "\n   gs: " << show(theirs);
        PS_Free_Environment(&env);
    }
}

}  // namespace
