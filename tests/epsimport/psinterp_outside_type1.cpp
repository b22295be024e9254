// Charstring fixtures assembled with t1asm (t1utils): flex, div, more than 24 operands,
// hint replacement through othersubr 3, invalid codes, self-calling and out-of-range
// subroutines, accented characters; each glyph's outline and the diagnostics it prints.
#include <cstdlib>

#include "ps_font_test_util.h"

namespace {

class PsType1Fixtures : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = folder_.Path() + "/korrin_test.pfa";
        const std::string command = "t1asm -a '" KORRIN_TEST_DATA "/type1/korrin_test.t1asm' '" +
                                    font_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "t1asm (t1utils) is needed";
        env_ = Start_Font_Environment();
        Run_Text_Output(env_, "(" + font_ + ") run /KorrinTest findfont 1000 scalefont setfont");
    }
    void TearDown() override { PS_Free_Environment(&env_); }

    // The outline of one glyph drawn with charpath at the origin, and what it printed.
    std::string Glyph(const std::string& code, std::string* output = nullptr) {
        std::string printed =
            Run_Text_Output(env_, "newpath 0 0 moveto <" + code + "> false charpath");
        if (output != nullptr) *output = printed;
        std::string path = Glyph_Path_Text(env_);
        PS_Clear_Oper_Stack(env_);
        return path;
    }

    Temp_Folder folder_;
    std::string font_;
    PS_Environment* env_ = nullptr;
};

const char* kTenSquare = "m 0 0\nl 10 0\nl 10 10\nh\n";

TEST_F(PsType1Fixtures, OutlinesOfTheCommands) {
    struct Case {
        const char* code;
        const char* path;
    };
    const Case cases[] = {
        // hsbw 50 500, rmoveto 0 0, two lines and a close.
        {"41", "m 50 0\nl 150 0\nl 150 100\nh\n"},
        // Flex: two curves in the contour's own subpath, no subpath of the flex moves.
        {"42", "m 100 0\nc 150 0 200 20 250 20\nc 300 20 350 0 400 0\nl 400 100\nh\n"},
        // 26 numbers: the 25th and 26th are dropped, rmoveto takes 23 24.
        {"43", "m 23 24\nl 123 24\nh\n"},
        // 7 2 div; 5 0 div fails and leaves 5 0 for rlineto.
        {"44", "m 0 0\nl 3.5 0\nl 8.5 0\nl 8.5 10\nh\n"},
        // Hint replacement, invalid codes, a subroutine calling itself, subroutines out
        // of range, othersubr with a negative number: the rest of the glyph is drawn.
        {"45", kTenSquare}, {"46", kTenSquare}, {"47", kTenSquare}, {"48", kTenSquare},
        {"4A", kTenSquare},
        // seac: the accent moved by adx + sbx - asb = 300 + 50 - 10, and ady = 200 (as
        // Ghostscript places it).
        {"C9", "m 50 0\nl 150 0\nl 150 100\nh\nm 350 200\nl 370 200\nl 370 220\nh\n"},
        // A base character the font lacks, an accent code beyond 255: nothing drawn.
        {"CA", ""}, {"4C", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Glyph(c.code), c.path) << c.code;
}

TEST_F(PsType1Fixtures, DiagnosticsLeaveTheOperandStackAlone) {
    struct Case {
        const char* code;
        const char* printed;
    };
    const Case cases[] = {
        {"44", "undefinedresult"},
        {"46", ">** T1FO : invalid code \x02\n>*> T1FO : invalid code (\x0c,(\n"},
        {"47", "limitcheck"},
        {"48", "rangecheck"},
        {"4A", "rangecheck"},
        {"CA", "undefined"},
        {"4C", "rangecheck"},
    };
    for (const Case& c : cases) {
        Run_Text(env_, "/below 1 def 7 8 9");
        std::string printed;
        Glyph(c.code, &printed);
        EXPECT_NE(printed.find(c.printed), std::string::npos) << c.code << ": " << printed;
        // The surrounding program's operands are still there.
        Run_Text(env_, "7 8 9");
        EXPECT_EQ(Operand_Stack_Text(env_), "9\n8\n7\n") << c.code;
        PS_Clear_Oper_Stack(env_);
    }
    std::string printed;
    Glyph("48", &printed);
    EXPECT_NE(printed.find(">>> Decryption-Formel ---> "), std::string::npos);
    Glyph("41", &printed);
    EXPECT_EQ(printed, "") << "a sound glyph prints nothing";
}

TEST_F(PsType1Fixtures, WidthsOfShowAndStringwidth) {
    struct Case {
        const char* code;
        const char* width;
    };
    // hsbw widths; D's is 1000 3 div; the accented A keeps A's width.
    const Case cases[] = {{"41", "500.0"}, {"42", "600.0"}, {"44", "333.333"}, {"C9", "500.0"},
                          {"4B", "800.0"}};
    for (const Case& c : cases) {
        Run_Text(env_, "newpath 0 0 moveto <" + std::string(c.code) + "> show currentpoint pop "
                       "<" + c.code + "> stringwidth pop");
        EXPECT_EQ(Operand_Stack_Text(env_), std::string(c.width) + "\n" + c.width + "\n") << c.code;
        PS_Clear_Oper_Stack(env_);
    }
}

}  // namespace
