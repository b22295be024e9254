// The path dump, the contour statistics and the release of the font reader's glyph sets.
#include <string>

#include "ps_dump.h"
#include "ps_glyph_set.h"
#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_run_util.h"
#include "tgf_dump.h"
#include "tgf_records.h"
#include "tgf_test_util.h"

namespace {

// Compares the printed form of paths and contour statistics with literal text, and checks that
// releasing a glyph set gives back its memory. The fixture starts an interpreter in a temporary
// folder; its tests build paths and point contours by hand or run a short program, then capture
// standard output. Groups hung on the environment stay there until the tear-down releases them,
// ahead of the environment itself. The glyph set test needs no interpreter and does its own memory
// count.
class PsPathDump : public VM_Balance_Test {
protected:
    void SetUp() override {
        VM_Balance_Test::SetUp();
        env = Start_Environment(folder.Path());
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override {
        // The tests attach these groups by hand, so they are given back here, while env can still
        // be dereferenced.
        TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
        TGF_Signet_Release(&env->Contour_Group);
        TGF_Signet_Release(&env->Spare_Group);
        PS_Free_Environment(&env);
        VM_Balance_Test::TearDown();
    }
    template <class F>
    std::string Output(F f) {
        Cout_Capture capture;
        f();
        return capture.Text();
    }
    // A group of the colour with the contours given as kinds of their points.
    TGF_Signet* Group(int32_t key, const std::vector<std::vector<int32_t>>& contours) {
        // Contour i gets one point for each kind in its list, point j lying at (j, i). The caller
        // owns the group returned.
        TGF_Signet* g = nullptr;
        TGF_Signet_Create(&g, LIB_String("Color"));
        g->colour_key = key;
        TGF_Contour** link = &g->root;
        for (size_t i = 0; i < contours.size(); ++i) {
            Tgf_Points points;
            for (size_t j = 0; j < contours[i].size(); ++j) {
                points.push_back({static_cast<float>(j), static_cast<float>(i)});
            }
            TGF_Contour* c = Tgf_Point_Contour(points);
            auto* p = static_cast<TGF_Point_Triple*>(c->elements);
            for (size_t j = 0; j < contours[i].size(); ++j) p[j].kind = contours[i][j];
            // The first contour holds the others (nesting two levels deep).
            *link = c;
            link = &c->first_inner;
        }
        return g;
    }
    void Add_Colour_Group(TGF_Signet* g) {
        auto* node = static_cast<TGF_Colour_Group_Node*>(
            VM_Alloc(static_cast<int32_t>(sizeof(TGF_Colour_Group_Node)), 0));
        node->group = g;
        // Appending at the tail keeps the order of the calls, which is the order the statistics
        // print in. The walk ends at a null next; nothing here sets that field, so the list relies
        // on VM_Alloc handing out cleared memory.
        TGF_Colour_Group_Node** link = &env->Colour_Groups;
        while (*link != nullptr) link = &(*link)->next;
        *link = node;
    }
    Temp_Folder folder;
    PS_Environment* env = nullptr;
};

TEST_F(PsPathDump, EverySegmentKindOnItsLine) {
    PS_Subpath* path = nullptr;
    PS_Subpath* sub = PS_Path_New_Subpath(env, &path);
    PS_Path_Add_Moveto(env, &sub->segments, 10, 20.5f);
    // The current point is passed first. A lineto leaves it out of the dump and shows just 30 -40,
    // while a curveto prints it too, hence its eight numbers.
    PS_Path_Add_Lineto(env, &sub->segments, 10, 20.5f, 30, -40);
    PS_Path_Add_Curveto(env, &sub->segments, 30, -40, 1, 2, 3, 4, 5.25f, 6);
    PS_Path_Add_Closepath(env, &sub->segments, 5.25f, 6, 10, 20.5f);
    PS_Subpath* second = PS_Path_New_Subpath(env, &path);
    // The start point (150, 100) is not dumped. After it come the centre, the four values shown as
    // R1 to R4, the two angles and the direction, where 1 prints as TRUE and 0 as FALSE.
    PS_Path_Add_Arc(env, &second->segments, 150, 100, 100, 100, 50, 0, 0, 50, 0, 90, 1);
    PS_Path_Add_Arc(env, &second->segments, 100, 150, 100, 100, 50, 0, 0, 50, 90, 1e-7f, 0);
    // Numbers are written with six significant digits: 1234567 becomes 1.23457e+06, but
    // 0.000123456 still appears without an exponent.
    PS_Path_Add_Moveto(env, &second->segments, 1234567.0f, 0.000123456f);
    EXPECT_EQ(Output([&] { PS_Dump_Path(path); }),
              "moveto       10 20.5\n"
              "lineto       30 -40\n"
              "curveto      30 -40 1 2 3 4 5.25 6\n"
              "closepath\n"
              "arc          Xa 100 Ya 100 R1 50 R2 0 R3 0 R4 50 P1 0 P2 90 O   TRUE\n"
              "arc          Xa 100 Ya 100 R1 50 R2 0 R3 0 R4 50 P1 90 P2 1e-07 O  FALSE\n"
              "moveto       1.23457e+06 0.000123456\n");
    EXPECT_EQ(Output([] { PS_Dump_Path(nullptr); }), "");
    PS_Free_Path(env, &path);
}

TEST_F(PsPathDump, TheArcOperatorsPathAsDumped) {
    Run_Text(env, "newpath 100 100 50 0 90 arc 0 0 10 90 0 arcn");
    const std::string out = Output([&] { PS_Dump_Path(PS_Get_GState(env)->Path); });
    EXPECT_NE(out.find(" P1 0 P2 90 O   TRUE\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" P1 90 P2 0 O  FALSE\n"), std::string::npos) << out;
}

TEST_F(PsPathDump, StatisticsOfTheColourGroupsTheContourGroupAndTheSpareGroup) {
    using K = std::vector<int32_t>;
    // The first colour component sits in the low byte of the key, so this one prints as (10 20 30)
    // and the key 255 as (255 0 0).
    Add_Colour_Group(Group(10 + 256 * 20 + 65536 * 30,
                           {K{1, 2, 2, 3}, K{1, 3, 4, 4, 2}, K{1, 2, 2}}));
    Add_Colour_Group(Group(255, {K{1, 2, 2, 2}}));
    env->Contour_Group = Group(0, {K{1, 4}, K{1, 2}});
    Run_Text(env, "newpath 1 2 moveto 3 4 lineto");
    const std::string stats_head =
        "moveto       1 2\n"
        "lineto       3 4\n";
    // The first group has 4 + 5 + 3 = 12 points: three of kind 1, which add to the total only,
    // five of kind 2, two of kind 3 and two of kind 4. Its contours lie inside one another, so the
    // first and third count as outer and the second does not. The literals are split after \xDF
    // because the following e would be read as another hex digit.
    const std::string stats =
        "\nStatistik : \n"
        "Farbe       (10 20 30)\n"
        "Anzahl Konturen        : 3\n"
        "Anzahl \xE4u\xDF" "ere          : 2\n"
        "Anzahl Punkte          : 12\n"
        "Anzahl Eckpunkte       : 5\n"
        "Anzahl Kurvenpunkte    : 2\n"
        "Anzahl Tangentenpunkte : 2\n"
        "\nStatistik : \n"
        "Farbe       (255 0 0)\n"
        "Anzahl Konturen        : 1\n"
        "Anzahl \xE4u\xDF" "ere          : 1\n"
        "Anzahl Punkte          : 4\n"
        "Anzahl Eckpunkte       : 3\n"
        "Anzahl Kurvenpunkte    : 0\n"
        "Anzahl Tangentenpunkte : 0\n"
        "\nStatistik : \n"
        "Anzahl Konturen        : 2\n"
        "Anzahl \xE4u\xDF" "ere          : 1\n"
        "Anzahl Punkte          : 4\n"
        "Anzahl Eckpunkte       : 1\n"
        "Anzahl Kurvenpunkte    : 0\n"
        "Anzahl Tangentenpunkte : 1\n";
    EXPECT_EQ(Output([&] { EXPECT_EQ(PS_Print_Statistics(env), 0); }), stats_head + stats);

    // The spare group: its dump, then its block.
    env->Spare_Group = Group(0, {K{1, 2, 3}});
    // The expected text comes from the dumper itself; only its first line is pinned, by a search
    // that can match at position 0 alone.
    const std::string spare_dump = Output([&] { TGF_Signet_Dump(env->Spare_Group, true); });
    ASSERT_EQ(spare_dump.rfind("Signet : Color\n", 0), 0u);
    EXPECT_EQ(Output([&] { PS_Print_Statistics(env); }),
              stats_head + stats + spare_dump +
                  "\nStatistik : \n"
                  "Anzahl Konturen        : 1\n"
                  "Anzahl \xE4u\xDF" "ere          : 1\n"
                  "Anzahl Punkte          : 3\n"
                  "Anzahl Eckpunkte       : 1\n"
                  "Anzahl Kurvenpunkte    : 1\n"
                  "Anzahl Tangentenpunkte : 0\n");
    EXPECT_EQ(PS_Print_Statistics(nullptr), 0);
}

TEST_F(PsPathDump, NothingCollectedPrintsOnlyThePath) {
    Run_Text(env, "newpath");
    EXPECT_EQ(Output([&] { PS_Print_Statistics(env); }), "");
}

TEST(PsGlyphSet, ReleaseFreesTheGroupsTheExtraBlockAndTheSet) {
    const int32_t start = VM_State.VM_Used;
    PS_Glyph_Set* set = PS_Create_Glyph_Set();
    ASSERT_NE(set, nullptr);
    // Glyphs at the first and the last code, one shared with another holder.
    TGF_Signet_Create(&set->groups[0], LIB_String("space"));
    set->groups[0]->root = Tgf_Square(0, 0, 10);
    TGF_Signet_Create(&set->groups[PS_Glyph_Set_Codes - 1], LIB_String("ydieresis"));
    TGF_Signet* shared = set->groups[PS_Glyph_Set_Codes - 1];
    // The count goes from 1 to 2 for a second holder. Releasing the set must drop it to 1 and
    // leave the group alive, since it is read again below.
    ++shared->ref_count;
    PS_Alloc_Block(100, &set->extra);
    set->extra_size = 100;
    PS_Free_Glyph_Set(&set);
    EXPECT_EQ(set, nullptr);
    // The other holder's reference is all that is left.
    EXPECT_EQ(shared->ref_count, 1);
    TGF_Signet_Release(&shared);
    EXPECT_EQ(shared, nullptr);
    EXPECT_EQ(VM_State.VM_Used, start);
    // Null variables and null sets do nothing.
    PS_Free_Glyph_Set(nullptr);
    PS_Glyph_Set* none = nullptr;
    PS_Free_Glyph_Set(&none);
    EXPECT_EQ(VM_State.VM_Used, start);
}

}  // namespace
