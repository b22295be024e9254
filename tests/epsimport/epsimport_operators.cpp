// The device, painting, image, memory and file operators and the colour conversions.
#include <cmath>
#include <filesystem>

#include "eps_import_util.h"
#include "ps_file.h"
#include "ps_file_ops.h"
#include "ps_gstate.h"
#include "ps_hls_colour.h"

namespace {

// Googletest builds a new fixture object for each test, so every test gets its own folder and its
// own environment, and settings such as Write_Folder don't carry over.
class EpsOperators : public ::testing::Test {
protected:
    void SetUp() override {
        env = Start_Environment(folder.Path());
        // With this path set, a bare name such as (inc.ps) is looked up in the test's folder. The
        // trailing slash is part of the value.
        env->Current_File_Path = LIB_String((folder.Path() + "/").c_str());
    }
    // The environment goes here, before the folder member is destroyed, so the folder still exists
    // while the interpreter shuts down.
    void TearDown() override { PS_Free_Environment(&env); }
    // The operand stack (top first) after running the text in a file of the folder.
    std::string Stack_After_File(const std::string& body, std::string* out = nullptr) {
        // The text goes through a real file so that currentfile has something to read: the bytes
        // after the operator are both program and data. The stack is cleared first, so the result
        // holds only what this run pushed.
        std::string file = folder.Write("prog.ps", body);
        PS_Clear_Oper_Stack(env);
        std::string text = Run_Text_Output(env, "(" + file + ") run");
        if (out != nullptr) *out = text;
        return Operand_Stack_Text(env);
    }
    // Runs the text directly, not from a file. In this mode currentfile ends in stackunderflow, as
    // the table in FilesRunStatusAndTheirErrors expects.
    std::string Stack_After(const std::string& text, std::string* out = nullptr) {
        PS_Clear_Oper_Stack(env);
        std::string o = Run_Text_Output(env, text);
        if (out != nullptr) *out = o;
        return Operand_Stack_Text(env);
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

TEST_F(EpsOperators, ReadingFromTheCurrentFile) {
    // A read that meets the end of the file gives false and the whole string, its unfilled places
    // shown as blanks: 3 bytes into 5 give (abc  ). In the first case 4a and 4B become J and K
    // across the white space, and the single last 4 adds nothing. readline passes over empty lines
    // before the text. read gives 200 for octal 310, but 13 for byte 7.
    struct Case {
        const char* program;
        const char* stack;  // top first
    } cases[] = {
        {"currentfile 4 string readhexstring\n4a 4B\n4", "false\n(JK  )\n"},
        {"currentfile 4 string readhexstring 0102A0ff", "true\n(\\001\\002\\240\\377)\n"},
        {"currentfile 5 string readstring\nabc", "false\n(abc  )\n"},
        {"currentfile 10 string readline\n\n\nabc\n", "true\n(abc       )\n"},
        {"currentfile 10 string readline\n0123456789\n", "true\n(0123456789)\n"},
        {"currentfile read\n\310", "true\n200\n"},
        {"currentfile read\n\007", "true\n13\n"},
        {"currentfile bytesavailable", "-1\n"},
        {"currentfile status\n(more)", "(more)\ntrue\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Stack_After_File(c.program), c.stack) << c.program;
}

TEST_F(EpsOperators, ALineTooLongForTheStringIsARangeCheck) {
    std::string out;
    std::string stack = Stack_After_File("currentfile 10 string readline\n0123456789A\n", &out);
    // The line has 11 characters for a string of 10. Exactly 10 characters still fit, as the
    // readline case in the test above shows.
    EXPECT_NE(out.find("rangecheck"), std::string::npos) << out;
}

TEST_F(EpsOperators, FilesRunStatusAndTheirErrors) {
    // Running this file leaves its two operands on the caller's stack, with 42 on top.
    folder.Write("inc.ps", "(included) 42");
    folder.Write("DATA.PS", "abc");
    // An operator that fails leaves its operands in place, so the expected stack of a failing case
    // lists them again: (r) above the path for a missing file. The name DATA without an extension
    // opens DATA.PS. After resetfile the read starts over, so 3 characters give abc although 2
    // were already taken.
    struct Case {
        std::string program;
        std::string stack;
        std::string error;
    } cases[] = {
        {"(inc.ps) run", "42\n(included)\n", ""},
        {"(" + folder.Path() + "/DATA) (r) file 3 string readstring", "true\n(abc)\n", ""},
        {"(" + folder.Path() + "/missing.ps) (r) file", "(r)\n(" + folder.Path() + "/missing.ps)\n",
         "undefinedfilename"},
        {"(" + folder.Path() + "/DATA.PS) (a) file", "(a)\n(" + folder.Path() + "/DATA.PS)\n",
         "invalidfileaccess"},
        {"(" + folder.Path() + "/DATA.PS) status", "true\n", ""},
        {"(" + folder.Path() + "/DATA.PS) (r) file dup closefile status", "false\n", ""},
        {"(" + folder.Path() + "/DATA.PS) (r) file dup 2 string readstring pop pop dup resetfile "
         "3 string readstring", "true\n(abc)\n", ""},
        {"(" + folder.Path() + "/none.PS) status", "false\n", ""},
        {"(nothere.ps) run", "(nothere.ps)\n", "undefinedfilename"},
        {"currentfile", "", "stackunderflow"},
        {"(" + folder.Path() + "/DATA.PS) (r) file 1 write", "1\n-file-\n", "invalidaccess"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Stack_After(c.program, &out), c.stack) << c.program;
        // A case with an empty error checks only the stack; its output isn't searched.
        if (!c.error.empty()) { EXPECT_NE(out.find(c.error), std::string::npos) << c.program << out; }
    }
}

TEST_F(EpsOperators, DeleteAndRenameActOnlyInsideTheWriteFolder) {
    const std::string a = folder.Write("A.PS", "a");
    std::string out;
    // No write folder is set yet, so the delete is refused even though the file lies in the folder
    // of the current file path.
    Stack_After("(" + a + ") deletefile", &out);
    EXPECT_NE(out.find("invalidfileaccess"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(a));
    // From here on the same folder accepts changes, and the rename below succeeds with its
    // operands used up.
    env->Write_Folder = LIB_String(folder.Path().c_str());
    EXPECT_EQ(Stack_After("(" + a + ") (" + folder.Path() + "/B.PS) renamefile"), "");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/B.PS"));
    Stack_After("(" + folder.Path() + "/B.PS) (/tmp/korrin-escape.PS) renamefile", &out);
    EXPECT_NE(out.find("invalidfileaccess"), std::string::npos);
    // This delete also shows that the refused rename left B.PS where it was: the file must still
    // be there for the stack to end empty.
    EXPECT_EQ(Stack_After("(" + folder.Path() + "/B.PS) deletefile"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/B.PS"));
}

TEST_F(EpsOperators, SaveAndRestoreKeepTheGraphicsState) {
    // Read the expected stack from the bottom: grey 0.0, line width 1.0, then 0.0 and 0.0 for the
    // transformed origin, so the translation by 10 20 is undone. The last true comes from stopped,
    // because the point set by moveto is gone too. The dup lets the same save object be restored
    // twice without an error.
    EXPECT_EQ(Stack_After("save 0.5 setgray 3 setlinewidth 10 20 translate 0 0 moveto "
                          "dup restore restore currentgray currentlinewidth "
                          "0 0 transform { currentpoint } stopped"),
              "true\n0.0\n0.0\n1.0\n0.0\n");
    EXPECT_EQ(Stack_After("vmstatus"), "0\n0\n0\n");
    std::string out;
    // An integer is not a save object, so restore refuses it by type.
    Stack_After("1 restore", &out);
    EXPECT_NE(out.find("typecheck"), std::string::npos);
}

TEST_F(EpsOperators, DevicePageImageAndCacheOperators) {
    std::string out;
    // The procedure counts its own calls in n. For an image of width 2 and height 3 it is called 3
    // times, once for each row, although each call returns just one character. The imagemask below
    // has height 0, so its procedure is not called, yet the message still appears.
    EXPECT_EQ(Stack_After("/n 0 def 2 3 8 [1 0 0 1 0 0] { /n n 1 add def (x) } image n", &out),
              "3\n");
    EXPECT_NE(out.find(">> PS_Op_image --> image-data ignored !!!"), std::string::npos);
    EXPECT_EQ(Stack_After("/n 0 def 2 0 true [1 0 0 1 0 0] { /n n 1 add def (x) } imagemask n", &out),
              "0\n");
    EXPECT_NE(out.find(">>> PS_Op_imagemask --> imagemask-data ignored !!!"), std::string::npos);
    EXPECT_EQ(Stack_After("cachestatus"), "12500\n3038\n857\n242\n35\n243216\n89572\n");
    // The four numbers are still there afterwards: none of these operators takes operands from the
    // stack here.
    EXPECT_EQ(Stack_After("1 2 3 4 framedevice copypage erasepage"), "4\n3\n2\n1\n");
    // fill empties the path, so currentpoint fails and stopped gives true.
    EXPECT_EQ(Stack_After("0 0 moveto 1 1 lineto fill { currentpoint } stopped"), "true\n");
    // nulldevice puts the matrix back: the point 1 1 stays 1 1, where the scale alone would make
    // it 2 2.
    EXPECT_EQ(Stack_After("2 2 scale nulldevice 1 1 transform"), "1.0\n1.0\n");
    EXPECT_EQ(Stack_After("5 6 setcharwidth 100 setcachelimit"), "");
    EXPECT_FLOAT_EQ(env->Char_Metrics[0], 5);
    EXPECT_FLOAT_EQ(env->Char_Metrics[1], 6);
    // The string stands where the sixth number belongs.
    Stack_After("1 2 3 4 5 (x) setcachedevice", &out);
    EXPECT_NE(out.find("typecheck"), std::string::npos);
}

TEST(EpsColours, CmykHsbAndHlsConversions) {
    float r, g, b, h, s, v;
    PS_Convert_RGB_To_HSB(0.5f, 0.5f, 0.5f, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 0); EXPECT_FLOAT_EQ(s, 0); EXPECT_FLOAT_EQ(v, 0.5f);
    // Each row is hue, saturation, brightness and then the expected red, green, blue. Hue runs
    // from 0 to 1 here, not in degrees: 0.5 is cyan, and 1 meets 0 again at red.
    const float hsb[][6] = {{0.5f, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}};
    for (const auto& c : hsb) {
        PS_Convert_HSB_To_RGB(c[0], c[1], c[2], &r, &g, &b);
        EXPECT_NEAR(r, c[3], 1e-6); EXPECT_NEAR(g, c[4], 1e-6); EXPECT_NEAR(b, c[5], 1e-6);
    }
    PS_Convert_CMYK_To_RGB(0, 0, 0, 0.5f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.5f); EXPECT_FLOAT_EQ(g, 0.5f); EXPECT_FLOAT_EQ(b, 0.5f);
    // Full black hides the other inks. The sums of ink and black go past 1, as in 0.3 + 1 = 1.3,
    // and must not turn into negative components, so the total is exactly 0.
    PS_Convert_CMYK_To_RGB(0.3f, 0.2f, 0.9f, 1, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);

    // The two hue scales agree at red (0) and blue (240) but part in between: yellow is 60 on the
    // plain scale and 120 on the wheel. Lightness is the mean of the largest and smallest
    // component, (1 + 0) / 2 = 0.5 for red. A grey has saturation 0 and hue 0.
    struct Hls {
        uint32_t r, g, b;
        float plain, wheel, l, s;
    } hls[] = {{255, 0, 0, 0, 0, 0.5f, 1}, {255, 255, 0, 60, 120, 0.5f, 1},
               {0, 0, 255, 240, 240, 0.5f, 1}, {100, 100, 100, 0, 0, 100 / 255.0f, 0}};
    for (const Hls& c : hls) {
        float hp, lp, sp, hw, lw, sw;
        PS_Convert_RGB_To_HLS(c.r, c.g, c.b, 255, &hp, &lp, &sp);
        PS_Convert_RGB_To_HLS_Wheel(c.r, c.g, c.b, 255, &hw, &lw, &sw);
        EXPECT_NEAR(hp, c.plain, 1e-4); EXPECT_NEAR(hw, c.wheel, 1e-4);
        EXPECT_NEAR(lp, c.l, 1e-6); EXPECT_NEAR(sp, c.s, 1e-6);
    }
    // Round trips below and above half lightness, on both scales.
    for (uint32_t rgb : {0x102030u, 0x80C0F0u, 0xF0E0A0u, 0x00FF40u}) {
        // 0x80C0F0 splits into 128, 192, 240, with lightness (240 + 128) / 510 = 0.72; 0x102030
        // gives 16, 32, 48 and 0.125. The samples thus reach both halves of the lightness range.
        const uint32_t c[3] = {rgb >> 16, (rgb >> 8) & 255, rgb & 255};
        for (bool wheel : {false, true}) {
            float hh, ll, ss;
            uint32_t o[3];
            if (wheel) {
                PS_Convert_RGB_To_HLS_Wheel(c[0], c[1], c[2], 255, &hh, &ll, &ss);
                PS_Convert_HLS_Wheel_To_RGB(hh, ll, ss, 255, &o[0], &o[1], &o[2]);
            } else {
                PS_Convert_RGB_To_HLS(c[0], c[1], c[2], 255, &hh, &ll, &ss);
                PS_Convert_HLS_To_RGB(hh, ll, ss, 255, &o[0], &o[1], &o[2]);
            }
            // One level of difference is allowed, since the way back ends in whole numbers.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<int>(o[i]), static_cast<int>(c[i]), 1) << rgb;
        }
    }
    uint32_t o[3];
    // Hue 360 is not folded back to 0: the expected result is black, not the red of hue 0.
    PS_Convert_HLS_To_RGB(360, 0.5f, 1, 255, &o[0], &o[1], &o[2]);
    EXPECT_EQ(o[0] + o[1] + o[2], 0u);
    // Without saturation the hue has no effect, so red and green must come out equal.
    PS_Convert_HLS_To_RGB(123, 0.4f, 0, 255, &o[0], &o[1], &o[2]);
    EXPECT_EQ(o[0], o[1]);
    // With 2 levels for each component the cube has 2 * 2 * 2 = 8 entries, so black is 0 and white
    // is the last one, 7.
    EXPECT_EQ(PS_Colour_Cube_Index_8(0, 2, 2, 2), 0u);
    EXPECT_EQ(PS_Colour_Cube_Index_8(0xFFFFFF, 2, 2, 2), 7u);
    EXPECT_EQ(PS_Colour_Cube_Index_16(0xFFFFFFFF, 0xFFFF, 2, 2, 2), 7u);
}

}  // namespace

namespace {

// Binary eexec encryption of the plain bytes (the published Type 1 cipher).
std::string Eexec_Encrypt(const std::string& plain) {
    // The key changes with each cipher byte written, so the bytes can only be decrypted from the
    // start and in order. The first step: 55665 is 0xD971, its high byte 0xD9, and the plain byte
    // 0x80 becomes 0x59, the letter Y.
    uint16_t r = 55665;
    std::string out;
    for (unsigned char p : plain) {
        const auto c = static_cast<unsigned char>(p ^ (r >> 8));
        // The unsigned factor matters: the product can reach 65790 * 52845, about 3.48 billion,
        // which fits in 32 unsigned bits but not in an int. The cast then keeps the low 16 bits.
        r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
        out += static_cast<char>(c);
    }
    return out;
}

// Byte 4 is Ctrl-D, which can mark the end of a job in a PostScript stream, but inside the
// encrypted part it is plain data. The literal is split after \x04 because the hex escape would
// otherwise take in the B and C that follow.
TEST_F(EpsOperators, ADecryptedFourInsideEexecIsAByteNotTheEnd) {
    // Four plain bytes the layer drops, then a charstring-like run that holds a 4.
    const std::string plain = std::string("\x80\x81\x82\x83", 4) + std::string("A\x04" "BC", 4);
    std::string cipher = Eexec_Encrypt(plain);
    // Encrypted data may also come as hex digits, so the test first makes sure that these bytes
    // can't be mistaken for them. The first byte is Y, which is no hex digit.
    ASSERT_FALSE(PS_Is_Hex_Digit(static_cast<unsigned char>(cipher[0])) &&
                 PS_Is_Hex_Digit(static_cast<unsigned char>(cipher[1])));
    const std::string path = folder.Write("enc.bin", cipher);
    PS_Item* name = PS_Create_String_Item(env, LIB_String(path.c_str()));
    PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
    // The test holds its own reference to both strings while the file item is made, and gives them
    // back afterwards.
    PS_Retain_Item(name);
    PS_Retain_Item(mode);
    PS_Item* file = nullptr;
    ASSERT_EQ(PS_Create_File_Item(env, name, mode, &file), nullptr);
    PS_Release_Item(env, &name);
    PS_Release_Item(env, &mode);
    // Decryption is switched on before the first read, so the four leading bytes are dropped by
    // the layer and don't reach the program.
    PS_Eexec_Begin(file);
    PS_Push_Oper_Stack(env, file);
    // The first read takes A, 4 and B. The roll then brings the file back to the top, and read
    // gives 67, the letter C, which shows that reading goes on past the 4.
    Run_Text(env, "dup 3 string readstring 3 -1 roll read");
    EXPECT_EQ(Operand_Stack_Text(env), "true\n67\ntrue\n(A\\004B)\n");
}

}  // namespace
