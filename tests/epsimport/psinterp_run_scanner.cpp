// The scanner, structuring comments and procsets.
#include "ps_error.h"
#include "ps_file.h"
#include "ps_run_util.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// The source of the scanner in these tests.
std::string source_text;
// The position outlives a PS_Scan_Token call, which lets the next call go on in the same text.
// Whoever sets source_text must set this back to 0.
size_t source_at = 0;
// The reader handed to PS_Scan_Token. At the end the position stays put, so further calls keep
// returning the end. The cast to uint8_t keeps bytes from 0x80 up from turning negative where char
// is signed.
int read_source(PS_Environment*) {
    if (source_at >= source_text.size()) return PS_END_OF_INPUT;
    return PS_Map_Plain_Byte(static_cast<uint8_t>(source_text[source_at++]));
}

// Gives a token as a kind letter and its printed value: N for an executable name, L for a literal
// one. Marks, procedures and operators carry no value text, and other types fall to "?:", as
// //true does.
std::string describe(const PS_Item* token) {
    if (token == nullptr) return "none";
    std::string kind;
    switch (token->type) {
        case PS_TYPE_INTEGER: kind = "I:"; break;
        case PS_TYPE_REAL: kind = "R:"; break;
        case PS_TYPE_STRING: kind = "S:"; break;
        case PS_TYPE_NAME: kind = token->executable ? "N:" : "L:"; break;
        case PS_TYPE_MARK: return "MARK";
        case PS_TYPE_PROC: return "PROC";
        case PS_TYPE_OpCode: return "OP" + std::to_string(token->value.opcode);
        default: kind = "?:"; break;
    }
    return kind + Equal_Equal_Form(token);
}

class PsScanner : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Start_Environment(folder.Path());
    }
    void TearDown() override {
        PS_Free_Environment(&env);
        VM_Balance_Test::TearDown();
    }
    // Every token of the text, " "-separated.
    std::string Scan(const std::string& text) {
        source_text = text;
        source_at = 0;
        std::string out;
        // Holds the character the scanner has read beyond the last token and must be passed on
        // unchanged between calls. A blank starts the text without adding anything to it.
        int c = ' ';
        // Bounds the loop, so a scanner that stops advancing gives a wrong result instead of a
        // hanging test.
        for (int guard = 0; guard < 1000; ++guard) {
            PS_Item* token = nullptr;
            PS_Scan_Token(env, &c, &token, read_source);
            if (token != nullptr) {
                if (!out.empty()) out += " ";
                out += describe(token);
                // Only a token without references belongs to the caller; one with a count is still
                // held elsewhere and must not be freed here.
                if (token->ref_count == 0) PS_Free_Item(env, &token);
            } else if (c == PS_END_OF_INPUT) {
                break;
            }
        }
        return out;
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

TEST_F(PsScanner, TokensOfEachForm) {
    // Number rules in the table: a radix must lie in 2 to 36 and each digit below it, or the token
    // stays a name. 16#FFFFFFFF fills all 32 bits and reads as -1, while decimal 2147483648 turns
    // into a real. A second point ends the number, so 1.2.3 gives 1.2, and a lone sign or point
    // gives zero.
    struct Case {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"12 -7 +5", "I:12 I:-7 I:5"},
        {".5 1.5e-3 1e5 -2.25", "R:0.5 R:0.0015 R:100000.0 R:-2.25"},
        {"5a 1.2.3", "N:5a R:1.2"},
        {"- + .", "I:0 I:0 R:0.0"},
        {"16#FF 2#1010 010#17 36#z", "I:255 I:10 I:15 I:35"},
        {"16#FG 2#102 1#1 37#1", "N:16#FG N:2#102 N:1#1 N:37#1"},
        {"16#FFFFFFFF", "I:-1"},
        {"2147483647 2147483648 -2147483649", "I:2147483647 R:2.14748e+09 R:-2.14748e+09"},
        {"(a(b)c) (a\\)b) (\\101\\1012) (\\q) ()", "S:(a\\(b\\)c) S:(a\\)b) S:(AA2) S:(q) S:()"},
        {"(\\n\\t\\\\\\b\\f\\r)", "S:(\\n\\t\\\\\\b\\f\\r)"},
        {"(line\nnext)", "S:(line\\rnext)"},
        {"(a\\\nb)", "S:(a\\rb)"},
        {"(unterminated", "S:(unterminated)"},
        {"<48 65 6c6C 6F> <414> <4x1> <>", "S:(Hello) S:(A) S:(A) S:()"},
        {"<41", "S:(A)"},
        {"/abc / /a.b", "L:/abc L:/ L:/a.b"},
        {"//nosuchname", "L:/nosuchname"},
        {"//add //true", "OP12 ?:true"},
        {") >", "N:) N:>"},
        {"{ 1 2 add }", "PROC I:1 I:2 N:add OP129"},
        {"[1]", "MARK I:1 OP130"},
        {"a\xC8" "b", "N:a N:b"},
        {"abc% comment\n%another\n def", "N:abc N:def"},
        {"%%Nothing: here\n5", "I:5"},
    };
    // String rules in the table: an octal escape takes at most three digits, so \1012 is 'A' and
    // then '2'. In hex strings other characters are skipped and an odd last digit is dropped, so
    // <414> is "A". The literal with \xC8 is written in two pieces because the 'b' would otherwise
    // count as a hex digit of the escape.
    for (const Case& c : cases) {
        EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
    }
}

TEST_F(PsScanner, CommentsEndTheCallAtTheFirstLineThatIsNoComment) {
    source_text = "% one\n% two\nx";
    source_at = 0;
    int c = ' ';
    PS_Item* token = nullptr;
    PS_Scan_Token(env, &c, &token, read_source);
    EXPECT_EQ(token, nullptr);
    // The first character after the comments is handed back in c, not yet scanned; a caller that
    // dropped it would lose the start of the next token.
    EXPECT_EQ(c, 'x');
}

TEST_F(PsScanner, NumbersHaveTheValuesOfTheCLibrary) {
    // Each text read from a string and from a file gives the value that strtoll or strtod
    // gives it (a real held as a float, an integer beyond 32 bits as a real).
    std::vector<std::string> texts = {
        "0", "-0", "+0", "7", "-2147483648", "2147483647", "2147483648", "999999999999999999",
        "0000000000000000000000012", "99999999999999999999", "0.1", "-0.0", "+.5", "5.", "-.",
        "0.30000000000000004", "123456789012345.6", "12345678901234.56", "1.00000000000000000001",
        ".0000000000000000000000001", "0.0000000000000000000001", "3.4028235e38", "1e39", "-1E-3",
        "16777217", "16777217.0", "0.000000059604644775390625", "1.5e", "2.5.5", "100000000000000000000000.0"};
    // The fixed seed yields the same 400 texts in every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 400; ++i) {
        std::string t = (random() % 4 == 0) ? "-" : "";
        // Gives 0 to 8 digits before the point and, as the second loop runs to k <= fraction, 1 to
        // 12 after it. Forms such as "-.5" occur too.
        const int whole = static_cast<int>(random() % 9), fraction = static_cast<int>(random() % 12);
        for (int k = 0; k < whole; ++k) t += static_cast<char>('0' + random() % 10);
        t += '.';
        for (int k = 0; k <= fraction; ++k) t += static_cast<char>('0' + random() % 10);
        texts.push_back(t);
    }
    auto expected = [](const std::string& t) {
        const bool real = t.find_first_of(".eE") != std::string::npos;
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would turn a good
        // integer into a real.
        errno = 0;
        const long long wide = std::strtoll(t.c_str(), nullptr, 10);
        if (!real && errno != ERANGE && wide >= INT32_MIN && wide <= INT32_MAX) {
            return "I:" + std::to_string(wide);
        }
        // Rounds first to double and then to float, and the scanner must agree to the last bit.
        // Comparing bits instead of values also tells -0.0 from 0.0. For "-." atof finds no number
        // and gives a positive zero.
        const float f = static_cast<float>(std::atof(t.c_str()));
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return "R:" + std::to_string(bits);
    };
    auto found = [](const PS_Item* item) {
        if (item == nullptr) return std::string("none");
        if (item->type == PS_TYPE_INTEGER) return "I:" + std::to_string(item->value.integer);
        if (item->type != PS_TYPE_REAL) return std::string("other");
        uint32_t bits = 0;
        std::memcpy(&bits, &item->value.real, sizeof bits);
        return "R:" + std::to_string(bits);
    };
    for (const std::string& t : texts) {
        if (t == "1.5e" || t == "2.5.5") continue;  // names of the file road (see below)
        source_text = t;
        source_at = 0;
        int c = ' ';
        PS_Item* token = nullptr;
        PS_Scan_Token(env, &c, &token, read_source);
        EXPECT_EQ(found(token), expected(t)) << t;
        if (token != nullptr && token->ref_count == 0) PS_Free_Item(env, &token);
    }
    // The file road, in runs of 100 numbers left on the operand stack.
    for (size_t from = 0; from < texts.size(); from += 100) {
        std::vector<std::string> run;
        std::string text;
        for (size_t i = from; i < texts.size() && i < from + 100; ++i) {
            if (texts[i] == "1.5e" || texts[i] == "2.5.5") continue;
            run.push_back(texts[i]);
            // Every third index ends its number with a line feed, the others with a blank, so both
            // delimiters are met.
            text += texts[i] + (i % 3 == 0 ? "\n" : " ");
        }
        const std::string path = folder.Path() + "/numbers.ps";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before PS_Load_File opens it.
        std::ofstream(path, std::ios::binary) << text;
        PS_Load_File(env, LIB_String(path.c_str()));
        // The last number read lies on top of the stack, so the run is compared from its end. The
        // index is tested before it is decremented, so it runs from size - 1 down to 0.
        for (size_t i = run.size(); i-- > 0;) {
            PS_Item* item = PS_Pop_Oper_Stack(env);
            EXPECT_EQ(found(item), expected(run[i])) << run[i];
            PS_Release_Item(env, &item);
        }
    }
}

TEST_F(PsScanner, RadixNumbers) {
    int16_t type = 0;
    // 8#777 is 7*64 + 7*8 + 7 = 511. Success is told by the type: PS_TYPE_STRING means no radix
    // number, here for a digit outside the base, for no digits and for a sign.
    EXPECT_EQ(PS_Scan_Radix_Number(LIB_String("8#777"), &type), 511);
    EXPECT_EQ(type, PS_TYPE_INTEGER);
    PS_Scan_Radix_Number(LIB_String("8#8"), &type);
    EXPECT_EQ(type, PS_TYPE_STRING);
    PS_Scan_Radix_Number(LIB_String("16#"), &type);
    EXPECT_EQ(type, PS_TYPE_STRING);
    PS_Scan_Radix_Number(LIB_String("16#-1"), &type);
    EXPECT_EQ(type, PS_TYPE_STRING);
}

TEST_F(PsScanner, LongTokensKeepTheirFirst65535Bytes) {
    std::string text = "(" + std::string(70000, 'a') + ") 7";
    source_text = text;
    source_at = 0;
    int c = ' ';
    PS_Item* token = nullptr;
    PS_Scan_Token(env, &c, &token, read_source);
    ASSERT_NE(token, nullptr);
    // 4465 of the 70000 bytes are dropped, yet the scanner still reads on to the closing
    // parenthesis. Otherwise the rest of the text would come out as the next token instead of 7.
    EXPECT_EQ(token->value.view->length, 65535u);
    PS_Free_Item(env, &token);
    PS_Scan_Token(env, &c, &token, read_source);
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->value.integer, 7);
    PS_Free_Item(env, &token);
}

TEST_F(PsScanner, TraceShowsTheBuffer) {
    env->Test_Mode = 1;
    Cout_Capture capture;
    Scan("ab");
    // One line per scan call, with the text, its length and the character codes. The empty one
    // comes from the last call, which finds the end.
    EXPECT_EQ(capture.Text(), " Scan Buffer : >ab< (2) :  97 98\n Scan Buffer : >< (0) : \n");
}

// Inherits Scan and the environment unchanged; the separate name only groups the tests of
// structuring comments.
class PsDsc : public PsScanner {};

TEST_F(PsDsc, HeaderCommentsAreEchoedAndTheBoxKept) {
    Cout_Capture capture;
    Scan("%%Creator: me\n%%Title: t\n%%DocumentTitle: x\n%%BoundingBox: 0 0 612 792\n"
         "%%HiResBoundingBox: 1.5 2 3 4\n%%BoundingBox: (atend)\n%%Pages: 1\n9");
    // %%Pages is missing because it is not among the echoed comments; the (atend) line is echoed
    // although it gives no numbers.
    EXPECT_EQ(capture.Text(),
              "%%Creator: me\n%%Title: t\n%%DocumentTitle: x\n%%BoundingBox: 0 0 612 792\n"
              "%%HiResBoundingBox: 1.5 2 3 4\n%%BoundingBox: (atend)\n");
    // xmin, xmax, ymin, ymax; the (atend) line left the box as it was.
    EXPECT_EQ(env->Document_BBox[0], 1.5f);
    EXPECT_EQ(env->Document_BBox[1], 3.0f);
    EXPECT_EQ(env->Document_BBox[2], 2.0f);
    EXPECT_EQ(env->Document_BBox[3], 4.0f);
}

TEST_F(PsDsc, ProcsetsComeFromTheDatabaseOncePerJob) {
    std::string db = folder.Write("myprocs.ps", "(from database) ");
    // The procset dictionary maps a name to the path of a file. This entry has no version, so it
    // can be found only through the alias; the next has the full key but its file does not exist.
    PS_Dict_Put_Text(env, env->Procset_Dict, LIB_String("MyProcs"),
                     PS_Create_String_Item(env, LIB_String(db.c_str())));
    PS_Dict_Put_Text(env, env->Procset_Dict, LIB_String("Gone_1_0"),
                     PS_Create_String_Item(env, LIB_String((folder.Path() + "/gone.ps").c_str())));
    std::string doc = folder.Write(
        "doc.eps",
        "%!PS-Adobe-3.0 EPSF-3.0\n"
        "%%BeginProcSet: MyProcs 1 2\n(own copy)\n%%EndProcSet\n"
        "%%BeginProcSet: MyProcs 1 2\n(own copy 2)\n%%EndProcSet\n"
        "%%BeginProcSet: Other 1 0\n(other)\n%%EndProcSet\n"
        "%%BeginProcSet: Gone 1 0\n(gone's own)\n%%EndProcSet\n"
        "%%DocumentNeededResources: font Helvetica\n"
        "%%DocumentNeededResources: procset Third 2 0\n"
        "%%+ procset MyProcs 1 2\n"
        "%%Note+: procset Fourth 1 0\n"
        "(end)\n");
    Cout_Capture capture;
    PS_Load_File(env, LIB_String(doc.c_str()));
    // MyProcs runs from the database the first time, and both copies in the document are passed
    // over. Other has no entry and Gone no file, so they are reported as unknown and the text in
    // the document runs. %%+ continues the resource comment before it, whereas %%Note+ and the
    // font line report nothing.
    EXPECT_EQ(capture.Text(),
              "%%BeginProcSet (alias MyProcs) MyProcs_1_2 loaded from Database\n"
              "%%BeginProcSet MyProcs_1_2 skipped\n"
              "%%BeginProcSet Other_1_0 unknown\n"
              "%%BeginProcSet Gone_1_0 unknown\n"
              "%%DocumentNeededResources Third_2_0 unknown\n"
              "%%+ procset MyProcs_1_2 skipped\n");
    EXPECT_EQ(Operand_Stack_Text(env), "(end)\n(gone's own)\n(other)\n(from database)\n");
    EXPECT_NE(PS_Dict_Get(env->Procset_Loaded_Dict, LIB_String("MyProcs_1_2")), nullptr);
    PS_Item* loaded = PS_Dict_Get(env->Procset_Loaded_Dict, LIB_String("MyProcs_1_2"));
    // Takes back two references, one for each of the two PS_Dict_Get calls above.
    loaded->ref_count -= 2;
    EXPECT_EQ(env->DSC_Enabled, 1);
    // The next job loads it again.
    PS_Reset_Environment(&env);
    Cout_Capture again;
    PS_Load_File(env, LIB_String(doc.c_str()));
    // rfind with position 0 matches only at the start, so this checks the first line of the second
    // run and nothing after it.
    EXPECT_EQ(again.Text().rfind("%%BeginProcSet (alias MyProcs) MyProcs_1_2 loaded from Database\n", 0), 0u);
}

TEST_F(PsDsc, ADescriptionWithoutBlankIsItsOwnAliasAndSectionsEndAtTheProlog) {
    std::string db = folder.Write("solo.ps", "1 ");
    PS_Dict_Put_Text(env, env->Procset_Dict, LIB_String("Solo"),
                     PS_Create_String_Item(env, LIB_String(db.c_str())));
    // Without a %%EndProcSet the skipped section ends at %%EndProlog, so 2 is passed over and 3
    // runs. The resource section at the end has no closing comment, and the skip goes on to the
    // end of the file, past 4.
    std::string doc = folder.Write("doc.eps",
                                   "%%BeginProcSet: Solo\n2\n%%EndProlog\n3\n"
                                   "%%BeginResource: procset Solo\n4\n");
    Cout_Capture capture;
    PS_Load_File(env, LIB_String(doc.c_str()));
    EXPECT_EQ(capture.Text(),
              "%%BeginProcSet (alias Solo) Solo loaded from Database\n"
              "%%BeginResource Solo skipped\n");
    EXPECT_EQ(Operand_Stack_Text(env), "3\n1\n");
}

TEST_F(PsDsc, RequiredProcsetsAreLoadedBeforeTheDocumentDefinesThem) {
    std::string db = folder.Write("lib.ps", "(lib) ");
    PS_Dict_Put_Text(env, env->Procset_Dict, LIB_String("Lib_2_0"),
                     PS_Create_String_Item(env, LIB_String(db.c_str())));
    // The first comment already loads the procset, so (lib) lies below (doc) on the stack. The
    // later comments find it loaded and report a skip, but they open no section, so the text after
    // them still runs. The entry has the full key Lib_2_0, hence no alias in the message.
    std::string doc = folder.Write("doc.eps",
                                   "%%DocumentProcSets: Lib 2 0\n"
                                   "%%DocumentSuppliedResources: procset Lib 2 0\n"
                                   "%%IncludeResource: procset Lib 2 0\n"
                                   "%%IncludeResource: font Times\n(doc)\n");
    Cout_Capture capture;
    PS_Load_File(env, LIB_String(doc.c_str()));
    EXPECT_EQ(capture.Text(),
              "%%DocumentProcSets Lib_2_0 loaded from Database\n"
              "%%DocumentSuppliedResources Lib_2_0 skipped\n"
              "%%IncludeResource Lib_2_0 skipped\n");
    EXPECT_EQ(Operand_Stack_Text(env), "(doc)\n(lib)\n");
}

TEST_F(PsDsc, ParsersOfProcsetAndResourceLines) {
    LIB_String key, name;
    // The parsers take their line from Scan_Buffer, not from an argument. Outer blanks are
    // dropped, inner ones become underscores in the key, and name keeps only the part before the
    // first blank.
    env->Scan_Buffer = LIB_String("%%BeginProcSet:   MyProcs 1 2  ");
    PS_DSC_Parse_Procset_Line(env, key, name);
    EXPECT_EQ(LIB_String::Compare(key, "MyProcs_1_2"), 0);
    EXPECT_EQ(LIB_String::Compare(name, "MyProcs"), 0);
    struct Case {
        const char* line;
        bool procset;
        const char* key;
    } cases[] = {
        {"%%IncludeResource: procset A 1 0", true, "A_1_0"},
        {"%%IncludeResource: font Helvetica", false, ""},
        {"%%IncludeResource: procset", false, ""},
        {"%%+ procset B", true, "B"},
    };
    for (const Case& c : cases) {
        env->Scan_Buffer = LIB_String(c.line);
        // The result is true only for a procset with a description. Since key still holds A_1_0
        // from the first case, the empty key expected next shows that the parser clears it when it
        // returns false.
        EXPECT_EQ(PS_DSC_Parse_Resource_Line(env, key, name), c.procset) << c.line;
        EXPECT_EQ(LIB_String::Compare(key, c.key), 0) << c.line;
    }
    env->Scan_Buffer.SetLength(0);
}

}  // namespace
