// The routines of the font, charstring, eexec and text opcodes, entered into the dispatch
// table.
#pragma once

#include <array>

#include "PS_Defin.h"
#include "ps_font.h"

// Writes only the slots named here and leaves the others as they are, so it can fill one table
// together with similar functions. Being constexpr, it can run while the table is built at compile
// time. The index is the opcode, which must stay below PS_Opcode_Count.
constexpr void PS_Enter_Font_Routines(std::array<PS_C_Function, PS_Opcode_Count>& t) {
    t[PS_OP_DEFINEFONT] = PS_Function_definefont;
    t[PS_OP_FINDFONT] = PS_Function_findfont;
    t[PS_OP_SCALEFONT] = PS_Function_scalefont;
    t[PS_OP_MAKEFONT] = PS_Function_makefont;
    t[PS_OP_SETFONT] = PS_Function_setfont;
    t[PS_OP_CURRENTFONT] = PS_Function_currentfont;
    t[PS_OP_FONTDIRECTORY] = PS_Function_FontDirectory;
    t[PS_OP_STANDARDENCODING] = PS_Function_StandardEncoding;

    // These operators share one text loop or its helpers in ps_show.cpp.
    t[PS_OP_SHOW] = PS_Function_show;
    t[PS_OP_ASHOW] = PS_Function_ashow;
    t[PS_OP_WIDTHSHOW] = PS_Function_widthshow;
    t[PS_OP_AWIDTHSHOW] = PS_Function_awidthshow;
    t[PS_OP_KSHOW] = PS_Function_kshow;
    t[PS_OP_STRINGWIDTH] = PS_Function_stringwidth;

    // Type 1 charstring commands sit in the same table as the PostScript operators, so both are
    // dispatched by opcode in one way.
    t[PS_OP_HSTEM] = PS_Function_hstem;
    t[PS_OP_VSTEM] = PS_Function_vstem;
    t[PS_OP_VMOVETO] = PS_Function_vmoveto;
    t[PS_OP_HLINETO] = PS_Function_hlineto;
    t[PS_OP_VLINETO] = PS_Function_vlineto;
    t[PS_OP_CALLSUBR] = PS_Function_callsubr;
    t[PS_OP_HSBW] = PS_Function_hsbw;
    t[PS_OP_HMOVETO] = PS_Function_hmoveto;
    t[PS_OP_RRCURVETO] = PS_Function_rrcurveto;
    t[PS_OP_VHCURVETO] = PS_Function_vhcurveto;
    t[PS_OP_HVCURVETO] = PS_Function_hvcurveto;
    t[PS_OP_DOTSECTION] = PS_Function_dotsection;
    t[PS_OP_VSTEM3] = PS_Function_vstem3;
    t[PS_OP_HSTEM3] = PS_Function_hstem3;
    t[PS_OP_SEAC] = PS_Function_seac;
    t[PS_OP_SBW] = PS_Function_sbw;
    t[PS_OP_CALLOTHERSUBR] = PS_Function_callothersubr;
    t[PS_OP_SETCURRENTPOINT] = PS_Function_setcurrentpoint;
    // Starts the encrypted portion of a Type 1 font program.
    t[PS_OP_EEXEC] = PS_Function_eexec;
}
