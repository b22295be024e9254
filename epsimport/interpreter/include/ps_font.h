// Fonts of the interpreter: the font operators, the standard encoding vector, the Type 1
// charstring interpreter with its operand stack, the text operators and eexec.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

// The do-nothing body that stands in for a painting operator while a glyph is drawn
// without painting.
PS_Item* PS_Null_Function(PS_Environment* env);

// Font dictionaries and font operators.
PS_Item* PS_Function_definefont(PS_Environment* env);
PS_Item* PS_Function_findfont(PS_Environment* env);
PS_Item* PS_Function_scalefont(PS_Environment* env);
PS_Item* PS_Function_makefont(PS_Environment* env);
PS_Item* PS_Function_setfont(PS_Environment* env);
PS_Item* PS_Function_currentfont(PS_Environment* env);
PS_Item* PS_Function_FontDirectory(PS_Environment* env);
// Null for a usable font dictionary, else the error object of invalidfont.
PS_Item* PS_Check_Font(PS_Environment* env, PS_Item* font);
// Raises invalidfont for a font the interpreter cannot draw; the error a host reports
// names a Type 42 font (type: the font's FontType entry, null when it has none).
PS_Item* PS_Raise_Font_Error(PS_Environment* env, const PS_Item* type);
// The extension of the font outline files that .findfont runs from the current directory.
constexpr const char* PS_Font_Outline_Extension = ".XDPS$OUTLINE";
// The file .findfont runs for a font name: "<name>.XDPS$OUTLINE" in the process's current
// directory. False for a name that cannot name such a file (empty, holding "/" or NUL).
bool PS_Font_Outline_Path(const LIB_String& name, LIB_String& path);

// The standard encoding vector.
PS_Item* PS_Function_StandardEncoding(PS_Environment* env);
// The glyph name of a code in the standard encoding vector (".notdef" where it has none).
const char* PS_Standard_Encoding_Name(int code);

// The charstring operand stack.
PS_Item* PS_T1_Pop_Operand(PS_Environment* env);
PS_Item* PS_T1_Peek_Operand(PS_Environment* env, int32_t depth);
void PS_T1_Push_Operand(PS_Environment* env, PS_Item* item);
PS_Item* PS_T1_Check_Operand(PS_Environment* env, PS_Item* item, int16_t mask);
PS_Item* PS_T1_Check_Count(PS_Environment* env, int32_t n);
PS_Item* PS_T1_Check_Operands_1(PS_Environment* env, int16_t m1);
PS_Item* PS_T1_Check_Operands_2(PS_Environment* env, int16_t m1, int16_t m2);
PS_Item* PS_T1_Check_Operands_4(PS_Environment* env, int16_t m1, int16_t m2, int16_t m3,
                                int16_t m4);
PS_Item* PS_T1_Check_Operands_5(PS_Environment* env, int16_t m1, int16_t m2, int16_t m3,
                                int16_t m4, int16_t m5);
PS_Item* PS_T1_Check_Operands_6(PS_Environment* env, int16_t m1, int16_t m2, int16_t m3,
                                int16_t m4, int16_t m5, int16_t m6);
void PS_T1_Move_To_Operand_Stack(int32_t n, PS_Environment* env);
void PS_Clear_Type1_BuildChar_Stack(PS_Environment* env);

// Flex points recorded between othersubr 1 and othersubr 0 (device coordinates).
struct PS_T1_Flex {
    float x[8];
    float y[8];
    int32_t index;
};

// Subroutine and accent calls nest at most this deep (the Type 1 format's limit).
constexpr int32_t PS_T1_Max_Nesting = 10;
// Bytes one glyph may interpret, its subroutines and accents included: a font whose
// subroutines call each other in a fan would otherwise take exponential time.
constexpr int64_t PS_T1_Glyph_Byte_Budget = 1 << 20;

// The Type 1 charstring interpreter.
// The leading random bytes of a font's charstrings: its Private lenIV, 4 when it has none,
// -1 when the charstrings are not encrypted.
int32_t PS_T1_Font_Len_IV(PS_Environment* env, PS_Item* font);
void PS_Type1_CharString(PS_Environment* env, PS_Item* charstring, int* status);
PS_Item* PS_Type1_Fill_Glyph(PS_Environment* env);
PS_Item* PS_Type1_Font_Parts(PS_Environment* env, PS_Item* font, PS_Item** font_matrix,
                             PS_Item** char_strings, PS_Item** encoding);
PS_Item* PS_Function_hstem(PS_Environment* env);
PS_Item* PS_Function_vstem(PS_Environment* env);
PS_Item* PS_Function_vmoveto(PS_Environment* env);
PS_Item* PS_Function_hlineto(PS_Environment* env);
PS_Item* PS_Function_vlineto(PS_Environment* env);
PS_Item* PS_Function_callsubr(PS_Environment* env);
PS_Item* PS_Function_hsbw(PS_Environment* env);
PS_Item* PS_Function_hmoveto(PS_Environment* env);
PS_Item* PS_Function_rrcurveto(PS_Environment* env);
PS_Item* PS_Function_vhcurveto(PS_Environment* env);
PS_Item* PS_Function_hvcurveto(PS_Environment* env);
PS_Item* PS_Function_dotsection(PS_Environment* env);
PS_Item* PS_Function_vstem3(PS_Environment* env);
PS_Item* PS_Function_hstem3(PS_Environment* env);
PS_Item* PS_Function_seac(PS_Environment* env);
PS_Item* PS_Function_sbw(PS_Environment* env);
PS_Item* PS_Function_callothersubr(PS_Environment* env);
PS_Item* PS_Function_setcurrentpoint(PS_Environment* env);
PS_Item* PS_T1_Function_closepath(PS_Environment* env);
PS_Item* PS_T1_Function_rlineto(PS_Environment* env);
PS_Item* PS_T1_Function_rmoveto(PS_Environment* env);
PS_Item* PS_T1_Function_div(PS_Environment* env);
PS_Item* PS_T1_Function_pop(PS_Environment* env);

// eexec.
PS_Item* PS_Function_eexec(PS_Environment* env);

// Showing text.
PS_Item* PS_Function_show(PS_Environment* env);
PS_Item* PS_Function_ashow(PS_Environment* env);
PS_Item* PS_Function_widthshow(PS_Environment* env);
PS_Item* PS_Function_awidthshow(PS_Environment* env);
PS_Item* PS_Function_kshow(PS_Environment* env);
PS_Item* PS_Function_stringwidth(PS_Environment* env);
// The code of the character at a 1-based position; a backslash with three octal digits
// counts as one character (the position then moves past the digits).
int PS_Show_Next_Char(const LIB_String& text, int64_t* position);
// The code a backslash-octal value (0 to 511) stands for.
int PS_Show_Octal_Code(int value);
// The width of a charstring as its hsbw gives it, read without drawing.
float PS_Charstring_Width(PS_Item* charstring, int32_t len_iv = 4);
