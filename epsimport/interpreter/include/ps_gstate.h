// The graphics state: its record, the stack of saved states, the line parameters, the
// colour and device parameters.
#pragma once

#include <cstdint>

#include "ps_item.h"
#include "ps_path.h"

// Slots of the screens and procedures.
enum : int32_t { PS_SLOT_RED = 0, PS_SLOT_GREEN = 1, PS_SLOT_BLUE = 2, PS_SLOT_GRAY = 3 };

// Capacity of the stack of saved graphics states.
constexpr int32_t PS_GRAPHIC_STACK_DEPTH = 20;

struct PS_GState {
    float CTM[9];
    float Inverse_CTM[9];
    float Red, Green, Blue;
    float Gray;
    float Screen_Frequency[4];
    float Screen_Angle[4];
    PS_Item* Procedure[4];
    float User_Point[2];
    float Device_Point[2];
    uint8_t Has_Current_Point;
    PS_Subpath* Path;
    PS_Subpath* Current_Subpath;
    PS_Segment* Current_Segment;
    PS_Subpath* Clip_Path;
    PS_Item* Font;
    float Line_Width;
    int32_t Line_Cap;
    int32_t Line_Join;
    float Flatness;
    float Miter_Limit;
    float Dash_Offset;
    PS_Item* Dash_Array;
    PS_Item* Reserved_Item;
    int32_t Side_Bearing;
    int32_t Char_Width;
    // 1 while a Type 1 charstring draws a glyph.
    uint8_t Charstring_Flag;
    // The side bearing and advance width of the glyph being drawn as hsbw or sbw gave them
    // (widths made with div are fractions).
    float Glyph_Side_Bearing;
    float Glyph_Width;
};

void PS_GState_Init(PS_Environment* env, PS_GState* g);

// Graphics state and line parameters.
PS_Item* PS_Function_gsave(PS_Environment* env);
PS_Item* PS_Function_grestore(PS_Environment* env);
PS_Item* PS_Function_grestoreall(PS_Environment* env);
PS_Item* PS_Function_initgraphics(PS_Environment* env);
PS_Item* PS_Function_setlinewidth(PS_Environment* env);
PS_Item* PS_Function_currentlinewidth(PS_Environment* env);
PS_Item* PS_Function_setlinecap(PS_Environment* env);
PS_Item* PS_Function_currentlinecap(PS_Environment* env);
PS_Item* PS_Function_setlinejoin(PS_Environment* env);
PS_Item* PS_Function_currentlinejoin(PS_Environment* env);
PS_Item* PS_Function_setmiterlimit(PS_Environment* env);
PS_Item* PS_Function_currentmiterlimit(PS_Environment* env);
PS_Item* PS_Function_setdash(PS_Environment* env);
PS_Item* PS_Function_currentdash(PS_Environment* env);
PS_Item* PS_Function_setflat(PS_Environment* env);
PS_Item* PS_Function_currentflat(PS_Environment* env);

// Colour and device parameters.
PS_Item* PS_Function_setgray(PS_Environment* env);
PS_Item* PS_Function_currentgray(PS_Environment* env);
PS_Item* PS_Function_sethsbcolor(PS_Environment* env);
PS_Item* PS_Function_currenthsbcolor(PS_Environment* env);
PS_Item* PS_Function_setrgbcolor(PS_Environment* env);
PS_Item* PS_Function_currentrgbcolor(PS_Environment* env);
PS_Item* PS_Function_setscreen(PS_Environment* env);
PS_Item* PS_Function_currentscreen(PS_Environment* env);
PS_Item* PS_Function_settransfer(PS_Environment* env);
PS_Item* PS_Function_currenttransfer(PS_Environment* env);
PS_Item* PS_Function_setblackgeneration(PS_Environment* env);
PS_Item* PS_Function_currentblackgeneration(PS_Environment* env);
PS_Item* PS_Function_setcmykcolor(PS_Environment* env);
PS_Item* PS_Function_currentcmykcolor(PS_Environment* env);
PS_Item* PS_Function_setcolorscreen(PS_Environment* env);
PS_Item* PS_Function_currentcolorscreen(PS_Environment* env);
PS_Item* PS_Function_setcolortransfer(PS_Environment* env);
PS_Item* PS_Function_currentcolortransfer(PS_Environment* env);
PS_Item* PS_Function_setundercolorremoval(PS_Environment* env);
PS_Item* PS_Function_currentundercolorremoval(PS_Environment* env);

// Colour conversions (32-bit floats, no clamping).
void PS_Convert_HSB_To_RGB(float hue, float saturation, float brightness, float* red,
                           float* green, float* blue);
void PS_Convert_RGB_To_HSB(float red, float green, float blue, float* hue, float* saturation,
                           float* brightness);
void PS_Convert_CMYK_To_RGB(float cyan, float magenta, float yellow, float black, float* red,
                            float* green, float* blue);
// The gray of a colour: the mean of the three, 0.0 below 0.01.
float PS_Gray_Of(float red, float green, float blue);
