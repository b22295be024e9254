// Font dictionaries, the standard encoding vector and the text operators, on small fonts
// written in PostScript (plain charstrings, lenIV -1) and Type 3 fonts.
#include <filesystem>

#include "ps_font.h"
#include "ps_font_test_util.h"
#include "ps_gstate.h"

namespace {

// A Type 1 font with plain charstrings: a 500 wide (also at codes 10, 13 and 200), b 600,
// c 500, space 500; the kerning pair a b -100; set at 10 points.
std::string Plain_Font(const std::string& name = "F1", const std::string& extra = "") {
    return "/" + name + R"( 12 dict dup begin
 /FontType 1 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
 /Encoding 256 array def
 0 1 255 { Encoding exch /.notdef put } for
 Encoding 97 /a put Encoding 98 /b put Encoding 99 /c put Encoding 100 /d put
 Encoding 32 /space put Encoding 200 /a put Encoding 10 /a put Encoding 13 /a put
 /Private 1 dict def Private /lenIV -1 put
 /CharStrings 8 dict def
 CharStrings /a <8BF8880D0E> put CharStrings /b <8BF8EC0D0E> put
 CharStrings /c <8BF8880D0E> put CharStrings /space <8BF8880D0E> put
 /Kerning 2 dict def Kerning /ab -100 put
)" + extra + " end definefont pop /" + name + " findfont 10 scalefont setfont ";
}

class PsFonts : public ::testing::Test {
protected:
    void SetUp() override { env_ = Start_Font_Environment(); }
    void TearDown() override { PS_Free_Environment(&env_); }

    // Runs the program and gives the operand stack, top first.
    std::string Stack(const std::string& program) {
        output_ = Run_Text_Output(env_, program);
        std::string out = Operand_Stack_Text(env_);
        PS_Clear_Oper_Stack(env_);
        return out;
    }

    PS_Environment* env_ = nullptr;
    std::string output_;
};

TEST_F(PsFonts, StandardEncodingVector) {
    Stack(".StandardEncoding /v exch def");
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {{65, "/A"},          {97, "/a"},          {32, "/space"},
                          {39, "/quoteright"}, {96, "/quoteleft"},  {131, "/Adieresis"},
                          {228, "/adieresis"}, {200, "/dieresis"},  {0, "/.notdef"},
                          {31, "/.notdef"},    {127, "/.notdef"},   {152, "/.notdef"},
                          {255, "/.notdef"},   {240, "/ae"},        {241, "/ae"},
                          {247, "/lslash"},    {248, "/lslash"},    {151, "/copyright"},
                          {214, "/Odieresis"}, {252, "/udieresis"}, {245, "/dotlessi"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Stack("v " + std::to_string(c.code) + " get"), std::string(c.name) + "\n")
            << c.code;
    }
    EXPECT_EQ(Stack("v length"), "256\n");
    // Every call builds a vector of its own.
    EXPECT_EQ(Stack(".StandardEncoding dup 65 /Z put pop v 65 get .StandardEncoding v eq"),
              "false\n/A\n");
}

TEST_F(PsFonts, DefineScaleMakeSetFont) {
    Stack(R"(/G 8 dict dup begin /FontType 1 def /FontMatrix [1 0 0 1 0 0] def
             /FontBBox [0 0 1 1] def /Encoding 256 array def end def)");
    EXPECT_EQ(Stack("currentfont"), "null\n");
    EXPECT_EQ(Stack("/Gee G definefont G eq"), "true\n");
    EXPECT_EQ(std::string(env_->Font_Name.Text(), env_->Font_Name.Length()), "Gee");
    // scalefont: a new matrix array of reals; the font passed in keeps its own.
    EXPECT_EQ(Stack("G 12 scalefont /FontMatrix get G /FontMatrix get"),
              "[1 0 0 1 0 0]\n[12.0 0.0 0.0 12.0 0.0 0.0]\n");
    // makefont leaves its operand alone: a procedure with a literal matrix gives the same
    // font matrix on every call.
    EXPECT_EQ(Stack("/mat [2 0 0 2 0 0] def /mk { G mat makefont } def mk pop mk "
                    "/FontMatrix get mat"),
              "[2 0 0 2 0 0]\n[2.0 0.0 0.0 2.0 0.0 0.0]\n");
    EXPECT_EQ(Stack("G [1 0 0 1] makefont"), "[1 0 0 1]\n-dict-\n");
    EXPECT_NE(output_.find("rangecheck"), std::string::npos);
    EXPECT_EQ(Stack("G setfont currentfont G eq"), "true\n");
}

TEST_F(PsFonts, BadFontsFailAtUseNotAtDefinition) {
    Stack(R"(/Bad4 8 dict dup begin /FontType 4 def /FontMatrix [1 0 0 1 0 0] def
             /FontBBox [0 0 1 1] def /Encoding 256 array def end definefont pop
             /Bad255 8 dict dup begin /FontType 1 def /FontMatrix [1 0 0 1 0 0] def
             /FontBBox [0 0 1 1] def /Encoding 255 array def end definefont pop)");
    for (const char* font : {"Bad4", "Bad255"}) {
        std::string f = std::string("/") + font + " ";
        EXPECT_EQ(Stack("FontDirectory " + f + "get 2 scalefont"), "2\n-dict-\n");
        EXPECT_NE(output_.find("invalidfont"), std::string::npos);
        EXPECT_EQ(Stack("FontDirectory " + f + "get setfont 0"), "0\n");
    }
}

TEST_F(PsFonts, FindfontThroughOutlineFilesInTheCurrentDirectory) {
    Temp_Folder folder;
    const std::string work = folder.Path() + "/work";
    std::filesystem::create_directories(work);
    const std::string font = R"( 8 dict dup begin /FontType 1 def /FontMatrix [0.001 0 0 0.001 0 0] def
        /FontBBox [0 0 1 1] def /Encoding 256 array def /CharStrings 1 dict def end )";
    folder.Write("work/Helvetica.XDPS$OUTLINE",
                 "/hruns hruns 1 add def /Helvetica" + font + "definefont pop\n");
    folder.Write("work/Bar.XDPS$OUTLINE", "/Foo" + font + "dup /Mark true put definefont pop\n");
    folder.Write("work/Only.XDPS$OUTLINE", "/Other" + font + "definefont pop\n");
    folder.Write("x.XDPS$OUTLINE", "/outside true def\n");
    Scratch_Current_Directory here(work);
    Stack("/hruns 0 def /outside false def");

    // A missing font: a copy of Helvetica, kept under its own name.
    EXPECT_EQ(Stack("/Times-Roman findfont /Times-Roman findfont eq hruns"), "1\ntrue\n");
    EXPECT_EQ(Stack("/Times-Roman findfont /Helvetica findfont eq hruns"), "1\nfalse\n");
    // An entry that is a font is returned itself.
    EXPECT_EQ(Stack("/Direct /Helvetica findfont definefont /Direct findfont eq"), "true\n");
    // An alias runs the file it names.
    EXPECT_EQ(Stack("FontDirectory /Foo (Bar) put /Foo findfont /Mark known"), "true\n");
    // A file that defines another name: the alias is put back, then replaced by Helvetica.
    EXPECT_EQ(Stack("FontDirectory /Al (Only) put /Al findfont /Helvetica findfont eq "
                    "FontDirectory /Other known"),
              "true\nfalse\n");
    // A name that holds "/" names no file: no file outside the current directory runs.
    EXPECT_EQ(Stack("(../x) findfont pop outside"), "false\n");
}

TEST_F(PsFonts, FindfontOfHelveticaWithoutItsFile) {
    Temp_Folder folder;
    Scratch_Current_Directory here(folder.Path());
    std::string stack = Stack("/Helvetica findfont");
    EXPECT_NE(stack.find("/Helvetica"), std::string::npos);
    EXPECT_NE(output_.find("ioerror"), std::string::npos);
}

TEST_F(PsFonts, ShowLayoutKerningAndAdjustments) {
    Stack(Plain_Font());
    struct Case {
        const char* program;
        const char* expected;  // the current point afterwards, top first
    };
    const Case cases[] = {
        // a b kerned by -1; carriage return back to 100, line feed one step (12) down.
        {"100 100 moveto (ab\\r\\nc) show currentpoint", "88.0\n105.0\n"},
        // ashow draws codes 10 and 13 as glyphs and adds (ax, ay) after each.
        {"100 100 moveto 1 0 (a\\rb) ashow currentpoint", "100.0\n119.0\n"},
        // Kerning between printable codes only, never before the first character.
        {"0 0 moveto (ab) show currentpoint", "0.0\n10.0\n"},
        {"0 0 moveto (\\310b) show currentpoint", "0.0\n11.0\n"},
        // widthshow adds (cx, cy) after every space and after nothing else.
        {"0 0 moveto 3 1 32 (a a) widthshow currentpoint", "1.0\n18.0\n"},
        {"0 0 moveto 3 1 32 2 0 (a a) awidthshow currentpoint", "1.0\n24.0\n"},
        // A glyph the font has no charstring for advances by nothing.
        {"0 0 moveto (d) show currentpoint", "0.0\n0.0\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stack(c.program), c.expected) << c.program;
}

TEST_F(PsFonts, ShowKeepsThePathAndAddsOneMove) {
    Stack(Plain_Font());
    Stack("newpath 100 100 moveto 200 100 lineto");
    const int before = Glyph_Subpath_Count(env_);
    EXPECT_EQ(Stack("() show currentpoint"), "100.0\n200.0\n");
    EXPECT_EQ(Glyph_Subpath_Count(env_), before + 1);
    EXPECT_EQ(Glyph_Path_Text(env_), "m 100 100\nl 200 100\n");
    EXPECT_EQ(Stack("() show (x) show"), "");
    EXPECT_EQ(Stack("newpath 0 0 (a) show"), "(a)\n0\n0\n")
        << "without a current point nothing is popped";
    EXPECT_NE(output_.find("nocurrentpoint"), std::string::npos);
}

TEST_F(PsFonts, WidthsFromMetricsAndCharstrings) {
    Stack(Plain_Font("M", "/Metrics 3 dict def Metrics /a [50 600] put Metrics /b [50 0 600 0] put"));
    struct Case {
        const char* text;
        const char* show;
        const char* width;
    };
    const Case cases[] = {{"a", "6.0", "6.0"}, {"b", "2.78", "0.0"}, {"c", "5.0", "5.0"},
                          {"d", "0.0", "2.78"}};
    for (const Case& c : cases) {
        const std::string s = std::string("(") + c.text + ")";
        EXPECT_EQ(Stack("0 0 moveto " + s + " show currentpoint pop"), std::string(c.show) + "\n")
            << c.text;
        EXPECT_EQ(Stack(s + " stringwidth"), std::string("0.0\n") + c.width + "\n") << c.text;
    }
    // Horizontal fonts advance along x only, also for the empty string.
    Stack("/M findfont [12 0 0 12 0 0] makefont setfont");
    EXPECT_EQ(Stack("() stringwidth"), "0.0\n0.0\n");
    EXPECT_EQ(Stack("(cc) stringwidth"), "0.0\n12.0\n");
}

TEST_F(PsFonts, GlyphsCountAgainstTheStepBudget) {
    // A glyph of 4000 bytes (numbers that the full charstring stack drops) before hsbw.
    Stack(Plain_Font() + " /cs 4005 string def 0 1 3999 { cs exch 139 put } for "
                         "cs 4000 <8BF8880D0E> putinterval currentfont /CharStrings get /a cs put");
    env_->Step_Budget = 5000;
    Stack("0 0 moveto (" + std::string(200, 'a') + ") show /after true def");
    EXPECT_EQ(env_->Budget_Exhausted, 1);
    env_->Step_Budget = 0;
    EXPECT_EQ(Stack("userdict /after known"), "false\n");
}

TEST_F(PsFonts, PrivateEntryThatIsNoDictionary) {
    // Without a Private dictionary the charstrings are read as encrypted (lenIV 4): a is
    // hsbw 0 500 endchar, d calls Subrs entry 0, which there is none of. Showing and
    // measuring must read the entry without giving away the font's reference to it.
    struct Case {
        const char* entry;
        const char* same;
    };
    const Case cases[] = {{"/none", "/none"}, {"7", "7"}, {"(text)", "(text)"}};
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "NP" + std::to_string(i++);
        Stack(Plain_Font(name, std::string("CharStrings /a <10BF317079C82F0680> put "
                                           "CharStrings /d <10BF317079C82F06056413> put /Private ") +
                                   c.entry + " def"));
        for (int run = 0; run < 3; ++run) {
            EXPECT_EQ(Stack("0 0 moveto (ad) show currentpoint pop"), "10.0\n") << c.entry;
            EXPECT_EQ(Stack("(ad) stringwidth pop"), "10.0\n") << c.entry;
        }
        EXPECT_EQ(Stack("currentfont /Private get " + std::string(c.same) + " eq"), "true\n")
            << c.entry;
    }
}

TEST(PsShowNextChar, BackslashOctalCodes) {
    struct Case {
        const char* text;
        int code;
        int64_t next;
    };
    const Case cases[] = {{"\\200", 131, 5}, {"\\205", 214, 5}, {"\\206", 220, 5},
                          {"\\212", 228, 5}, {"\\232", 246, 5}, {"\\237", 252, 5},
                          {"\\101", 65, 5},  {"\\377", 255, 5}, {"\\400", 32, 5},
                          {"\\777", 32, 5},  {"\\12", '\\', 2}, {"\\18x", '\\', 2},
                          {"A", 65, 2},      {"\xe4", 228, 2}};
    for (const Case& c : cases) {
        int64_t position = 1;
        EXPECT_EQ(PS_Show_Next_Char(LIB_String(c.text), &position), c.code) << c.text;
        EXPECT_EQ(position, c.next) << c.text;
    }
}

// Counts the paints of eofill while it is bound to a C function.
int eofill_paints = 0;
PS_Item* count_eofill(PS_Environment* env) {
    ++eofill_paints;
    PS_Clear_Path(env);
    return nullptr;
}

TEST_F(PsFonts, Type3Fonts) {
    Stack(R"(/T3 8 dict dup begin /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def
      /FontBBox [0 0 1000 1000] def /Encoding 256 array def
      0 1 255 { Encoding exch /.notdef put } for
      /BuildChar { exch pop dup 10 mul 0 setcharwidth
                   0 0 moveto 100 0 lineto 100 100 lineto closepath eofill
                   98 eq { /Other findfont setfont } if } def
      end definefont pop
      /Other /T3 findfont definefont pop
      /T3 findfont 100 scalefont setfont)");
    PS_Push_Dict_Stack(env_, env_->System_Dict);
    PS_Item* error = PS_Define_C_Function(env_, LIB_String("eofill"), count_eofill);
    PS_Release_Item(env_, &error);
    PS_Item* dict = PS_Pop_Dict_Stack(env_);
    PS_Release_Item(env_, &dict);
    eofill_paints = 0;
    // The width probe paints nothing.
    EXPECT_EQ(Stack("(ab) stringwidth"), "0.0\n195.0\n");
    EXPECT_EQ(eofill_paints, 0);
    // A BuildChar that sets a font leaves the current font as it was; no kerning for
    // FontType 3.
    EXPECT_EQ(Stack("0 0 moveto (ba) show currentpoint currentfont /T3 findfont 100 "
                    "scalefont /FontMatrix get exch /FontMatrix get eq"),
              "false\n0.0\n195.0\n");
    EXPECT_EQ(eofill_paints, 2);
}

TEST_F(PsFonts, KshowConsumesItsOperands) {
    Stack(Plain_Font());
    EXPECT_EQ(Stack("1 {} (ab) kshow"), "1\n");
    EXPECT_NE(output_.find(">>> KSHOW Called not ready"), std::string::npos);
}

}  // namespace
