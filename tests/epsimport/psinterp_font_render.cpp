// The font road: glyph enumeration, the names of the glyph groups, the rendering of a whole
// font into a font table with fill bound to the direct converter, and library.
#include <string>
#include <vector>

#include "PS_Defin.h"
#include "ps_font_render.h"
#include "ps_font_test_util.h"
#include "ps_gstate.h"
#include "ps_to_qk.h"
#include "tgf_records.h"

namespace {

// Copies by length, so the name need not end in a zero byte.
std::string Name_Of(const TGF_Signet* g) { return std::string(g->name.Text(), g->name.Length()); }

// Plain charstrings (lenIV -1): A a square of 300 at x 100, width 500; B a triangle, width
// 600 (also drawn for Agrave); space a small triangle, width 250; C has no charstring.
const char* kTinyFont = R"(/Tiny 12 dict dup begin
 /FontType 1 def /FontMatrix [0.001 0 0 0.001 0 0] def /FontBBox [0 0 1000 1000] def
 /FontName /Tiny def
 /Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for
 Encoding 32 /space put Encoding 65 /A put Encoding 66 /B put Encoding 67 /C put
 /Private 1 dict def Private /lenIV -1 put
 /CharStrings 6 dict def
 CharStrings /.notdef <8B8B0D0E> put
 CharStrings /A <8BF8880DEF8B15F7C08B058BF7C005FBC08B05090E> put
 CharStrings /B <8BF8EC0DBD8B15EF8B058BEF05090E> put
 CharStrings /Agrave <8BF8EC0DBD8B15EF8B058BEF05090E> put
 CharStrings /space <8BF78E0D8B8B15958B058B9505090E> put
 end definefont pop /Tiny findfont 10 scalefont setfont
)";

// Runs the renderer on fonts that are defined by PostScript text. The fill operator is bound to
// PS_To_QK, so filling a glyph's path converts it into the contour group. A test leaves a string
// on the operand stack, calls PS_Render_Font_Groups and then takes the finished table, which it
// has to free.
class PsFontRender : public ::testing::Test {
protected:
    // For calls that must fail: the error item belongs to the caller and is released here, and the
    // operands are left for the test to look at.
    void Expect_Error() {
        PS_Item* error = PS_Render_Font_Groups(env_);
        EXPECT_NE(error, nullptr);
        PS_Release_Item(env_, &error);
    }

    void SetUp() override {
        env_ = Start_Font_Environment();
        // The system dictionary is on top just while fill is defined, so that the new definition
        // goes there. The pop hands over a reference, which is released below.
        PS_Push_Dict_Stack(env_, env_->System_Dict);
        PS_Item* error = PS_Define_C_Function(env_, LIB_String("fill"), PS_To_QK);
        PS_Release_Item(env_, &error);
        PS_Item* dict = PS_Pop_Dict_Stack(env_);
        PS_Release_Item(env_, &dict);
    }
    void TearDown() override {
        // Frees a table that a test left behind after a failed assertion. If the test took it
        // already, the pointer is null. The groups that hang on the environment go before the
        // environment itself.
        TGF_Font_Table* t = PS_Render_Font_Take_Table();
        TGF_Font_Table_Free(&t);
        TGF_Signet_Release(&env_->Contour_Group);
        TGF_Signet_Ref_List_Free(&env_->Colour_Groups, 0);
        PS_Free_Environment(&env_);
    }

    PS_Environment* env_ = nullptr;
};

TEST_F(PsFontRender, GroupsInCodeOrderWithTheirWidths) {
    Run_Text_Output(env_, kTinyFont);
    // The scale is there to be ignored: the widths below stay 500 and 600, in glyph units, and
    // neither it nor the 10 of scalefont enters them. The string on top is the renderer's operand,
    // and the two items below it must survive.
    Run_Text_Output(env_, "2 3 scale (below) 7 (Tiny)");
    // A copy of the nine values, not a pointer, since the matrix may change during the rendering
    // and has to be the same again afterwards.
    const std::vector<float> ctm(PS_Get_GState(env_)->CTM, PS_Get_GState(env_)->CTM + 9);
    EXPECT_EQ(PS_Render_Font_Groups(env_), nullptr);
    // The glyphs' procedures leave nothing; what lay below the operand stays.
    EXPECT_EQ(Operand_Stack_Text(env_), "7\n(below)\n");
    EXPECT_EQ(std::vector<float>(PS_Get_GState(env_)->CTM, PS_Get_GState(env_)->CTM + 9), ctm);
    TGF_Font_Table* table = PS_Render_Font_Take_Table();
    ASSERT_NE(table, nullptr);
    struct Expected {
        const char* name;
        float rsb;
        float xmin, xmax;
    };
    // Code 67 is missing because C has no charstring, and 192 comes from Agrave, which is not in
    // the Encoding. The box of 032 is 0 to 0 although the space draws a small triangle; its width
    // is kept.
    const Expected expected[] = {
        {"032", 250, 0, 0}, {"065", 500, 100, 400}, {"066", 600, 50, 150}, {"192", 600, 50, 150}};
    size_t i = 0;
    for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next, ++i) {
        // Stops before reading past the expected rows if there are too many groups; the comparison
        // of i after the loop catches too few.
        ASSERT_LT(i, std::size(expected));
        EXPECT_EQ(Name_Of(n->group), expected[i].name);
        EXPECT_FLOAT_EQ(n->group->LSB, 0) << expected[i].name;
        EXPECT_FLOAT_EQ(n->group->RSB, expected[i].rsb) << expected[i].name;
        EXPECT_FLOAT_EQ(n->group->EE.xmin, expected[i].xmin) << expected[i].name;
        EXPECT_FLOAT_EQ(n->group->EE.xmax, expected[i].xmax) << expected[i].name;
    }
    EXPECT_EQ(i, std::size(expected));
    // The table's bounds cover its glyphs: the A reaches furthest right, to 400.
    EXPECT_FLOAT_EQ(table->bounds.xmax, 400);
    EXPECT_EQ(env_->Contour_Group, nullptr);
    TGF_Font_Table_Free(&table);
}

TEST_F(PsFontRender, ErrorsOfTheRenderer) {
    // An empty string is refused and stays.
    Run_Text_Output(env_, "()");
    // The renderer returns an error and does not take the operand, so the stack has to be cleared
    // before the next part.
    Expect_Error();
    EXPECT_EQ(Operand_Stack_Text(env_), "()\n");
    PS_Clear_Oper_Stack(env_);
    // No current font.
    Run_Text_Output(env_, "(x)");
    Expect_Error();
    // After an error there is no table to take, not even an empty one.
    EXPECT_EQ(PS_Render_Font_Take_Table(), nullptr);
    PS_Clear_Oper_Stack(env_);
    // A font without CharStrings.
    Run_Text_Output(env_, "/Bad 4 dict dup begin /FontType 1 def /FontMatrix [1 0 0 1 0 0] def"
                          " /Encoding 256 array def /FontBBox [0 0 1 1] def end definefont setfont (x)");
    Expect_Error();
    EXPECT_EQ(PS_Render_Font_Take_Table(), nullptr);
    PS_Clear_Oper_Stack(env_);
}

TEST_F(PsFontRender, Type3Glyphs) {
    // BuildChar drops its two operands, the font and the code, and draws the same triangle of 100
    // for every glyph. It sets no width, which is why the right bearing is compared with the box's
    // xmax below.
    Run_Text_Output(env_, R"(/T3 8 dict dup begin /FontType 3 def /FontMatrix [0.001 0 0 0.001 0 0] def
      /FontBBox [0 0 1000 1000] def /Encoding 256 array def 0 1 255 { Encoding exch /.notdef put } for
      Encoding 97 /a put Encoding 200 /Agrave put Encoding 201 /odd put
      /BuildChar { pop pop 0 0 moveto 100 0 lineto 100 100 lineto closepath fill } def
      end definefont setfont (T3))");
    EXPECT_EQ(PS_Render_Font_Groups(env_), nullptr);
    TGF_Font_Table* table = PS_Render_Font_Take_Table();
    ASSERT_NE(table, nullptr);
    // Code 32 is /.notdef in this Encoding and still gives the group 032. Agrave at 200 is named
    // 192 after its entry in the extra table, and odd has no such entry.
    std::vector<std::string> names;
    for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) {
        names.push_back(Name_Of(n->group));
        EXPECT_FLOAT_EQ(n->group->RSB, n->group->EE.xmax);
    }
    // A glyph at 128 or above named like an extra entry takes its code, another its name.
    EXPECT_EQ(names, (std::vector<std::string>{"032", "097", "192", "odd"}));
    TGF_Font_Table_Free(&table);
}

TEST(PsFontEnumeration, NextCode) {
    struct Case {
        int32_t from, to;
        bool valid;
    };
    // The code is raised first and then lifted to 32 if it is lower: 31 and 0 both give 32. From
    // 255 it becomes 256, which is stored although the result is false.
    for (const Case& c : {Case{31, 32, true}, Case{0, 32, true}, Case{100, 101, true},
                          Case{255, 256, false}}) {
        int32_t code = c.from;
        EXPECT_EQ(PS_Font_Next_Code(&code), c.valid) << c.from;
        EXPECT_EQ(code, c.to) << c.from;
    }
}

TEST(PsFontEnumeration, EncodingThenExtraGlyphs) {
    Temp_Folder folder;
    PS_Environment* env = Start_Environment(folder.Path());
    Run_Text_Output(env, ".StandardEncoding 1");
    // The operands come off in reverse order: first the font type 1, then the encoding array.
    PS_Item* type = PS_Pop_Oper_Stack(env);
    PS_Item* names = PS_Pop_Oper_Stack(env);
    PS_Glyph_Table_Entry table[PS_Extra_Glyph_Count];
    PS_Type1_Fill_Extra_Glyph_Table(table);
    // One below the first code, because the counter is raised before it is used.
    int32_t counter = 31;
    PS_Item* glyph = nullptr;
    std::vector<std::string> seen;
    // Each pass hands out a glyph name with a reference that the loop must release. When the codes
    // are used up, the names go on from the extra table until that ends too.
    while (PS_Font_Next_Glyph(env, &glyph, &counter, type, names, table)) {
        LIB_String text;
        PS_Create_StringVal(glyph, text);
        // An empty name may have a null text, and a std::string must not be built from a null
        // pointer.
        seen.emplace_back(text.Text() == nullptr ? "" : std::string(text.Text(), text.Length()));
        PS_Release_Item(env, &glyph);
    }
    // The codes 32 to 255 give 224 names and the extra table 53 more. So a code's name is at code
    // - 32, and index 224 is the first extra glyph.
    ASSERT_EQ(seen.size(), 224u + 53u);
    EXPECT_EQ(seen[65 - 32], "A");
    EXPECT_EQ(seen[224], "copyright");
    EXPECT_EQ(seen[225], "Agrave");
    EXPECT_EQ(seen.back(), "ydieresis");
    EXPECT_EQ(glyph, nullptr);
    PS_Release_Item(env, &type);
    PS_Release_Item(env, &names);
    PS_Free_Environment(&env);
}

TEST(PsFontEnumeration, GroupNames) {
    Temp_Folder folder;
    PS_Environment* env = Start_Environment(folder.Path());
    PS_Glyph_Table_Entry table[PS_Extra_Glyph_Count];
    PS_Type1_Fill_Extra_Glyph_Table(table);
    PS_Item* type1 = PS_Create_Integer_Item(env, 1);
    PS_Item* type3 = PS_Create_Integer_Item(env, 3);
    // The test holds its own references, so the items last through all the cases and are released
    // at the end.
    PS_Retain_Item(type1);
    PS_Retain_Item(type3);
    struct Case {
        int32_t code;
        const char* glyph;
        PS_Item* type;
        const char* name;
    };
    const Case cases[] = {
        {65, "A", type1, "065"},   {32, "space", type1, "032"},  {225, "AE", type1, "198"},
        {251, "germandbls", type1, "223"}, {200, "Agrave", type1, "200"},
        {200, "Agrave", type3, "192"}, {200, "odd", type3, "odd"}, {100, "odd", type3, "100"},
        {256, "copyright", type1, "169"}, {300, "oacute", type1, "243"},
        {400, "far", type1, "far"},
    };
    // One group serves all the cases, and each of them overwrites its name.
    TGF_Signet_Create(&env->Contour_Group, LIB_String("x"));
    for (const Case& c : cases) {
        PS_Item* glyph = PS_Create_Literal_Name_Item(env, LIB_String(c.glyph));
        PS_Retain_Item(glyph);
        PS_Font_Set_Glyph_Group_Name(env, c.code, glyph, c.type, table);
        EXPECT_EQ(Name_Of(env->Contour_Group), c.name) << c.code;
        PS_Release_Item(env, &glyph);
    }
    TGF_Signet_Release(&env->Contour_Group);
    // Without a group nothing happens.
    PS_Font_Set_Glyph_Group_Name(env, 65, nullptr, type1, table);
    PS_Release_Item(env, &type1);
    PS_Release_Item(env, &type3);
    PS_Free_Environment(&env);
}

TEST(PsLibrary, FinishesTheGlyphGroup) {
    Temp_Folder folder;
    PS_Environment* env = Start_Environment(folder.Path());
    struct Case {
        const char* operands;
        const char* printed;
        const char* stack;
    };
    const Case cases[] = {
        {"() (b) library", "rangecheck", "(b)\n()\n"},
        {"(a) () library", "rangecheck", "()\n(a)\n"},
        {"(a) (b) library", ">>> Postscript Sign ist NIL\n", ""},
    };
    for (const Case& c : cases) {
        // An empty string in either place is a rangecheck and both operands stay, printed from the
        // top down. With two proper strings but no group there is a message, and the operands are
        // gone.
        EXPECT_EQ(Run_Text_Output(env, c.operands).find(c.printed) != std::string::npos, true)
            << c.operands;
        EXPECT_EQ(Operand_Stack_Text(env), c.stack) << c.operands;
        PS_Clear_Oper_Stack(env);
    }
    // A group of line/arc contours becomes points, moved so that its LSB lies at 0.
    TGF_Signet_Create(&env->Contour_Group, LIB_String("065"));
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, 0);
    // The last point repeats the first, so the outline is closed by its coordinates as well as by
    // the flag set below.
    for (auto [x, y] : std::vector<std::pair<float, float>>{{10, 0}, {20, 0}, {20, 10}, {10, 0}}) {
        TGF_Contour_Append_Node(c, 0, 0, x, y, 0);
    }
    c->closed = 1;
    env->Contour_Group->root = c;
    env->Contour_Group->LSB = 10;
    TGF_Signet* kept = env->Contour_Group;
    // The operator lets go of the environment's group, as the null check below shows. Without this
    // second reference the group could be freed, and kept would point to released memory.
    ++kept->ref_count;  // the test's own reference
    Run_Text_Output(env, "(a) (b) library");
    EXPECT_EQ(env->Contour_Group, nullptr);
    ASSERT_NE(kept->root, nullptr);
    EXPECT_EQ(kept->root->kind, TGF_KIND_POINTS);
    const auto* p = static_cast<const TGF_Point_Triple*>(kept->root->elements);
    // The contour began at x = 10 and the LSB was 10, so the first point moves to 0.
    EXPECT_FLOAT_EQ(p[0].x, 0);
    TGF_Signet_Release(&kept);
    PS_Free_Environment(&env);
}

}  // namespace
