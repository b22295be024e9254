// The font road of the contour kit: every glyph of the current font is drawn in character
// space and collected, one contour group per glyph named after its character code, in a
// font table. The groups are filled by whatever `fill` does while a glyph is drawn (the
// direct converter when a host binds it); nothing here binds an operator name.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

struct TGF_Font_Table;

// One entry of the extra-glyph table: a glyph name and the character code it stands for.
struct PS_Glyph_Table_Entry {
    LIB_String name;
    int32_t code;
};
constexpr int PS_Extra_Glyph_Count = 61;

void PS_Type1_Fill_Extra_Glyph_Table(PS_Glyph_Table_Entry* table);

// Renders the current font into a new font table (null on error). Text 1 receives the
// font's FontName; flag becomes each group's "Copy on REF" flag.
PS_Item* PS_Type1_Read_Font(PS_Environment* env, LIB_String& text1, const LIB_String& text2,
                            TGF_Font_Table** table, int32_t* result, uint8_t flag);
PS_Item* PS_Type1_Font_Type(PS_Environment* env, PS_Item* font, PS_Item** font_type);
PS_Item* PS_Type3_Font_Parts(PS_Environment* env, PS_Item* font, PS_Item** build_char,
                             PS_Item** encoding);
void PS_Type1_Font_Info(const LIB_String& text, int32_t* value, int32_t* a, int32_t* b,
                        int32_t* c);
void PS_Font_Metrics_Hook(float cap_height, int32_t value, PS_Item* font_matrix,
                          TGF_Font_Table* table);
void PS_Font_Table_Hook(TGF_Font_Table* table);

// Glyph enumeration: the counter starts at 31.
bool PS_Font_Next_Code(int32_t* code);
bool PS_Font_Next_Glyph(PS_Environment* env, PS_Item** glyph, int32_t* counter,
                        const PS_Item* font_type, const PS_Item* names,
                        const PS_Glyph_Table_Entry* table);
void PS_Font_Set_Glyph_Group_Name(PS_Environment* env, int32_t code, const PS_Item* glyph,
                                  const PS_Item* font_type, const PS_Glyph_Table_Entry* table);

// Renders the current font for a non-empty STRING operand; the table goes to
// PS_Render_Font_Done, which keeps it for the host.
PS_Item* PS_Render_Font_Groups(PS_Environment* env);
void PS_Render_Font_Done(const LIB_String& text, TGF_Font_Table* table, int32_t result);

// The table the last rendering left (one at a time: a newer one replaces and frees it).
struct PS_Font_Render_State {
    TGF_Font_Table* Table = nullptr;
    int32_t Result = 0;
};
extern PS_Font_Render_State PS_Font_Render;
// Hands the kept table to the caller (null when there is none).
TGF_Font_Table* PS_Render_Font_Take_Table();

// library: finishes and releases the current glyph group.
PS_Item* PS_Function_library(PS_Environment* env);
