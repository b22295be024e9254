// The routines of the graphics-state, colour, matrix and path opcodes, entered into the
// dispatch table.
#pragma once

#include <array>

#include "PS_Defin.h"
#include "ps_gstate.h"
#include "ps_matrix.h"
#include "ps_path.h"

// Writes one routine into the slot of each opcode named below and leaves other slots as it finds
// them, so the table must be initialised before the call. Being constexpr, it can run while the
// table is built at compile time, where an index outside the array is a compile error. The opcode
// value picks the slot, so the order of the lines is free as long as no opcode is entered twice; a
// later entry would silently win.
constexpr void PS_Enter_Graphics_Routines(std::array<PS_C_Function, PS_Opcode_Count>& t) {
    // gsave and grestore work as a pair on Graphic_Stack. grestoreall calls the grestore routine
    // directly, not through this table, so a different routine in the grestore slot would not
    // change it.
    t[PS_OP_GSAVE] = PS_Function_gsave;
    t[PS_OP_GRESTORE] = PS_Function_grestore;
    t[PS_OP_GRESTOREALL] = PS_Function_grestoreall;
    // showpage also calls this routine directly, so its behaviour does not follow a change to this
    // slot.
    t[PS_OP_INITGRAPHICS] = PS_Function_initgraphics;
    t[PS_OP_SETLINEWIDTH] = PS_Function_setlinewidth;
    t[PS_OP_CURRENTLINEWIDTH] = PS_Function_currentlinewidth;
    t[PS_OP_SETLINECAP] = PS_Function_setlinecap;
    t[PS_OP_CURRENTLINECAP] = PS_Function_currentlinecap;
    t[PS_OP_SETLINEJOIN] = PS_Function_setlinejoin;
    t[PS_OP_CURRENTLINEJOIN] = PS_Function_currentlinejoin;
    t[PS_OP_SETMITERLIMIT] = PS_Function_setmiterlimit;
    t[PS_OP_CURRENTMITERLIMIT] = PS_Function_currentmiterlimit;
    t[PS_OP_SETDASH] = PS_Function_setdash;
    t[PS_OP_CURRENTDASH] = PS_Function_currentdash;
    t[PS_OP_SETFLAT] = PS_Function_setflat;
    t[PS_OP_CURRENTFLAT] = PS_Function_currentflat;

    t[PS_OP_SETGRAY] = PS_Function_setgray;
    t[PS_OP_CURRENTGRAY] = PS_Function_currentgray;
    t[PS_OP_SETHSBCOLOR] = PS_Function_sethsbcolor;
    t[PS_OP_CURRENTHSBCOLOR] = PS_Function_currenthsbcolor;
    t[PS_OP_SETRGBCOLOR] = PS_Function_setrgbcolor;
    t[PS_OP_CURRENTRGBCOLOR] = PS_Function_currentrgbcolor;
    t[PS_OP_SETSCREEN] = PS_Function_setscreen;
    t[PS_OP_CURRENTSCREEN] = PS_Function_currentscreen;
    t[PS_OP_SETTRANSFER] = PS_Function_settransfer;
    t[PS_OP_CURRENTTRANSFER] = PS_Function_currenttransfer;
    t[PS_OP_SETBLACKGENERATION] = PS_Function_setblackgeneration;
    t[PS_OP_CURRENTBLACKGENERATION] = PS_Function_currentblackgeneration;
    t[PS_OP_SETCMYKCOLOR] = PS_Function_setcmykcolor;
    t[PS_OP_CURRENTCMYKCOLOR] = PS_Function_currentcmykcolor;
    t[PS_OP_SETCOLORSCREEN] = PS_Function_setcolorscreen;
    t[PS_OP_CURRENTCOLORSCREEN] = PS_Function_currentcolorscreen;
    t[PS_OP_SETCOLORTRANSFER] = PS_Function_setcolortransfer;
    t[PS_OP_CURRENTCOLORTRANSFER] = PS_Function_currentcolortransfer;
    t[PS_OP_SETUNDERCOLORREMOVAL] = PS_Function_setundercolorremoval;
    t[PS_OP_CURRENTUNDERCOLORREMOVAL] = PS_Function_currentundercolorremoval;

    // translate, scale, rotate and the four transform operators accept operands with or without a
    // matrix on top. Their routines tell the two forms apart at run time, so one slot serves both.
    t[PS_OP_MATRIX] = PS_Function_matrix;
    t[PS_OP_INITMATRIX] = PS_Function_initmatrix;
    t[PS_OP_IDENTMATRIX] = PS_Function_identmatrix;
    t[PS_OP_DEFAULTMATRIX] = PS_Function_defaultmatrix;
    t[PS_OP_CURRENTMATRIX] = PS_Function_currentmatrix;
    t[PS_OP_SETMATRIX] = PS_Function_setmatrix;
    t[PS_OP_TRANSLATE] = PS_Function_translate;
    t[PS_OP_SCALE] = PS_Function_scale;
    t[PS_OP_ROTATE] = PS_Function_rotate;
    t[PS_OP_CONCAT] = PS_Function_concat;
    t[PS_OP_CONCATMATRIX] = PS_Function_concatmatrix;
    t[PS_OP_TRANSFORM] = PS_Function_transform;
    t[PS_OP_DTRANSFORM] = PS_Function_dtransform;
    t[PS_OP_ITRANSFORM] = PS_Function_itransform;
    t[PS_OP_IDTRANSFORM] = PS_Function_idtransform;
    t[PS_OP_INVERTMATRIX] = PS_Function_invertmatrix;

    // fill, eofill and stroke call PS_Function_newpath by name; replacing this entry would leave
    // them on the old routine.
    t[PS_OP_NEWPATH] = PS_Function_newpath;
    t[PS_OP_CURRENTPOINT] = PS_Function_currentpoint;
    t[PS_OP_MOVETO] = PS_Function_moveto;
    t[PS_OP_LINETO] = PS_Function_lineto;
    t[PS_OP_RMOVETO] = PS_Function_rmoveto;
    t[PS_OP_RLINETO] = PS_Function_rlineto;
    t[PS_OP_ARC] = PS_Function_arc;
    t[PS_OP_ARCN] = PS_Function_arcn;
    t[PS_OP_CURVETO] = PS_Function_curveto;
    t[PS_OP_ARCTO] = PS_Function_arcto;
    t[PS_OP_RCURVETO] = PS_Function_rcurveto;
    t[PS_OP_CLOSEPATH] = PS_Function_closepath;

    t[PS_OP_FLATTENPATH] = PS_Function_flattenpath;
    t[PS_OP_REVERSEPATH] = PS_Function_reversepath;
    t[PS_OP_STROKEPATH] = PS_Function_strokepath;
    t[PS_OP_CHARPATH] = PS_Function_charpath;
    t[PS_OP_CLIPPATH] = PS_Function_clippath;
    t[PS_OP_PATHBBOX] = PS_Function_pathbbox;
    t[PS_OP_PATHFORALL] = PS_Function_pathforall;
    t[PS_OP_INITCLIP] = PS_Function_initclip;
    t[PS_OP_CLIP] = PS_Function_clip;
    t[PS_OP_EOCLIP] = PS_Function_eoclip;
}
