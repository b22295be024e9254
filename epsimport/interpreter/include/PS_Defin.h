// The operator table: every built-in operator's opcode, PostScript name and debug name.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

// X(opcode, debug name, PostScript name or nullptr) for every opcode 0 to 261.
#define PS_OPCODE_TABLE(X) \
    X(0, PS_OP_USER_DEFINED, nullptr) \
    X(1, PS_OP_Nop, nullptr) \
    X(2, PS_OP_POP, "pop") \
    X(3, PS_OP_EXCH, "exch") \
    X(4, PS_OP_DUP, "dup") \
    X(5, PS_OP_COPY, "copy") \
    X(6, PS_OP_INDEX, "index") \
    X(7, PS_OP_ROLL, "roll") \
    X(8, PS_OP_CLEAR, "clear") \
    X(9, PS_OP_COUNT, "count") \
    X(10, PS_OP_CLEARTOMARK, "cleartomark") \
    X(11, PS_OP_COUNTTOMARK, "counttomark") \
    X(12, PS_OP_ADD, "add") \
    X(13, PS_OP_DIV, "div") \
    X(14, PS_OP_IDIV, "idiv") \
    X(15, PS_OP_MOD, "mod") \
    X(16, PS_OP_MUL, "mul") \
    X(17, PS_OP_SUB, "sub") \
    X(18, PS_OP_ABS, "abs") \
    X(19, PS_OP_NEG, "neg") \
    X(20, PS_OP_CEILING, "ceiling") \
    X(21, PS_OP_FLOOR, "floor") \
    X(22, PS_OP_ROUND, "round") \
    X(23, PS_OP_TRUNCATE, "truncate") \
    X(24, PS_OP_SQRT, "sqrt") \
    X(25, PS_OP_ATAN, "atan") \
    X(26, PS_OP_COS, "cos") \
    X(27, PS_OP_SIN, "sin") \
    X(28, PS_OP_EXP, "exp") \
    X(29, PS_OP_LN, "ln") \
    X(30, PS_OP_LOG, "log") \
    X(31, PS_OP_RAND, "rand") \
    X(32, PS_OP_SRAND, "srand") \
    X(33, PS_OP_RRAND, "rrand") \
    X(34, PS_OP_ARRAY, "array") \
    X(35, PS_OP_LENGTH, "length") \
    X(36, PS_OP_GET, "get") \
    X(37, PS_OP_PUT, "put") \
    X(38, PS_OP_GETINTERVAL, "getinterval") \
    X(39, PS_OP_PUTINTERVAL, "putinterval") \
    X(40, PS_OP_ALOAD, "aload") \
    X(41, PS_OP_ASTORE, "astore") \
    X(42, PS_OP_FORALL, "forall") \
    X(43, PS_OP_DICT, "dict") \
    X(44, PS_OP_MAXLENGTH, "maxlength") \
    X(45, PS_OP_BEGIN, "begin") \
    X(46, PS_OP_END, "end") \
    X(47, PS_OP_DEF, "def") \
    X(48, PS_OP_LOAD, "load") \
    X(49, PS_OP_STORE, "store") \
    X(50, PS_OP_KNOWN, "known") \
    X(51, PS_OP_WHERE, "where") \
    X(52, PS_OP_CURRENTDICT, "currentdict") \
    X(53, PS_OP_COUNTDICTSTACK, "countdictstack") \
    X(54, PS_OP_DICTSTACK, "dictstack") \
    X(55, PS_OP_ERRORDICT, "errordict") \
    X(56, PS_OP_SYSTEMDICT, "systemdict") \
    X(57, PS_OP_USERDICT, "userdict") \
    X(58, PS_OP_STRING, "string") \
    X(59, PS_OP_ANCHORSEARCH, "anchorsearch") \
    X(60, PS_OP_SEARCH, "search") \
    X(61, PS_OP_TOKEN, "token") \
    X(62, PS_OP_EQ, "eq") \
    X(63, PS_OP_NE, "ne") \
    X(64, PS_OP_GE, "ge") \
    X(65, PS_OP_GT, "gt") \
    X(66, PS_OP_LE, "le") \
    X(67, PS_OP_LT, "lt") \
    X(68, PS_OP_AND, "and") \
    X(69, PS_OP_NOT, "not") \
    X(70, PS_OP_OR, "or") \
    X(71, PS_OP_XOR, "xor") \
    X(72, PS_OP_BITSHIFT, "bitshift") \
    X(73, PS_OP_EXEC, "exec") \
    X(74, PS_OP_IF, "if") \
    X(75, PS_OP_IFELSE, "ifelse") \
    X(76, PS_OP_LOOP, "loop") \
    X(77, PS_OP_FOR, "for") \
    X(78, PS_OP_REPEAT, "repeat") \
    X(79, PS_OP_EXIT, "exit") \
    X(80, PS_OP_STOP, "stop") \
    X(81, PS_OP_STOPPED, "stopped") \
    X(82, PS_OP_COUNTEXECSTACK, "countexecstack") \
    X(83, PS_OP_EXECSTACK, "execstack") \
    X(84, PS_OP_QUIT, "quit") \
    X(85, PS_OP_START, "start") \
    X(86, PS_OP_TYPE, "type") \
    X(87, PS_OP_CVLIT, "cvlit") \
    X(88, PS_OP_CVX, "cvx") \
    X(89, PS_OP_XCHECK, "xcheck") \
    X(90, PS_OP_EXECUTEONLY, "executeonly") \
    X(91, PS_OP_NOACCESS, "noaccess") \
    X(92, PS_OP_READONLY, "readonly") \
    X(93, PS_OP_RCHECK, "rcheck") \
    X(94, PS_OP_WCHECK, "wcheck") \
    X(95, PS_OP_CVI, "cvi") \
    X(96, PS_OP_CVN, "cvn") \
    X(97, PS_OP_CVR, "cvr") \
    X(98, PS_OP_CVRS, "cvrs") \
    X(99, PS_OP_CVS, "cvs") \
    X(100, PS_OP_EPSFRUN, "epsfrun") \
    X(101, PS_OP_FILE, "file") \
    X(102, PS_OP_CLOSEFILE, "closefile") \
    X(103, PS_OP_DELETEFILE, "deletefile") \
    X(104, PS_OP_RENAMEFILE, "renamefile") \
    X(105, PS_OP_READ, "read") \
    X(106, PS_OP_WRITE, "write") \
    X(107, PS_OP_READHEXSTRING, "readhexstring") \
    X(108, PS_OP_WRITEHEXSTRING, "writehexstring") \
    X(109, PS_OP_READSTRING, "readstring") \
    X(110, PS_OP_WRITESTRING, "writestring") \
    X(111, PS_OP_READLINE, "readline") \
    X(112, PS_OP_BYTESAVAILABLE, "bytesavailable") \
    X(113, PS_OP_FLUSH, "flush") \
    X(114, PS_OP_FLUSHFILE, "flushfile") \
    X(115, PS_OP_RESETFILE, "resetfile") \
    X(116, PS_OP_STATUS, "status") \
    X(117, PS_OP_RUN, "run") \
    X(118, PS_OP_CURRENTFILE, "currentfile") \
    X(119, PS_OP_EQUALSIGN, "=") \
    X(120, PS_OP_EQUALEQUALSIGN, "==") \
    X(121, PS_OP_PRINT, "print") \
    X(122, PS_OP_STACK, "stack") \
    X(123, PS_OP_PSTACK, "pstack") \
    X(124, PS_OP_ECHO, "echo") \
    X(125, PS_OP_SAVE, "save") \
    X(126, PS_OP_RESTORE, "restore") \
    X(127, PS_OP_VMSTATUS, "vmstatus") \
    X(128, PS_OP_BIND, "bind") \
    X(129, PS_OP_BRACERIGHT, "}") \
    X(130, PS_OP_BRACKETRIGHT, "]") \
    X(131, PS_OP_USERTIME, "usertime") \
    X(132, PS_OP_GSAVE, "gsave") \
    X(133, PS_OP_GRESTORE, "grestore") \
    X(134, PS_OP_GRESTOREALL, "grestoreall") \
    X(135, PS_OP_INITGRAPHICS, "initgraphics") \
    X(136, PS_OP_SETLINEWIDTH, "setlinewidth") \
    X(137, PS_OP_CURRENTLINEWIDTH, "currentlinewidth") \
    X(138, PS_OP_SETLINECAP, "setlinecap") \
    X(139, PS_OP_CURRENTLINECAP, "currentlinecap") \
    X(140, PS_OP_SETLINEJOIN, "setlinejoin") \
    X(141, PS_OP_CURRENTLINEJOIN, "currentlinejoin") \
    X(142, PS_OP_SETMITERLIMIT, "setmiterlimit") \
    X(143, PS_OP_CURRENTMITERLIMIT, "currentmiterlimit") \
    X(144, PS_OP_SETDASH, "setdash") \
    X(145, PS_OP_CURRENTDASH, "currentdash") \
    X(146, PS_OP_SETFLAT, "setflat") \
    X(147, PS_OP_CURRENTFLAT, "currentflat") \
    X(148, PS_OP_SETGRAY, "setgray") \
    X(149, PS_OP_CURRENTGRAY, "currentgray") \
    X(150, PS_OP_SETHSBCOLOR, "sethsbcolor") \
    X(151, PS_OP_CURRENTHSBCOLOR, "currenthsbcolor") \
    X(152, PS_OP_SETRGBCOLOR, "setrgbcolor") \
    X(153, PS_OP_CURRENTRGBCOLOR, "currentrgbcolor") \
    X(154, PS_OP_SETSCREEN, "setscreen") \
    X(155, PS_OP_CURRENTSCREEN, "currentscreen") \
    X(156, PS_OP_SETTRANSFER, "settransfer") \
    X(157, PS_OP_CURRENTTRANSFER, "currenttransfer") \
    X(158, PS_OP_SETBLACKGENERATION, "setblackgeneration") \
    X(159, PS_OP_CURRENTBLACKGENERATION, "currentblackgeneration") \
    X(160, PS_OP_SETCMYKCOLOR, "setcmykcolor") \
    X(161, PS_OP_CURRENTCMYKCOLOR, "currentcmykcolor") \
    X(162, PS_OP_SETCOLORSCREEN, "setcolorscreen") \
    X(163, PS_OP_CURRENTCOLORSCREEN, "currentcolorscreen") \
    X(164, PS_OP_SETCOLORTRANSFER, "setcolortransfer") \
    X(165, PS_OP_CURRENTCOLORTRANSFER, "currentcolortransfer") \
    X(166, PS_OP_SETUNDERCOLORREMOVAL, "setundercolorremoval") \
    X(167, PS_OP_CURRENTUNDERCOLORREMOVAL, "currentundercolorremoval") \
    X(168, PS_OP_MATRIX, "matrix") \
    X(169, PS_OP_INITMATRIX, "initmatrix") \
    X(170, PS_OP_IDENTMATRIX, "identmatrix") \
    X(171, PS_OP_DEFAULTMATRIX, "defaultmatrix") \
    X(172, PS_OP_CURRENTMATRIX, "currentmatrix") \
    X(173, PS_OP_SETMATRIX, "setmatrix") \
    X(174, PS_OP_TRANSLATE, "translate") \
    X(175, PS_OP_SCALE, "scale") \
    X(176, PS_OP_ROTATE, "rotate") \
    X(177, PS_OP_CONCAT, "concat") \
    X(178, PS_OP_CONCATMATRIX, "concatmatrix") \
    X(179, PS_OP_TRANSFORM, "transform") \
    X(180, PS_OP_DTRANSFORM, "dtransform") \
    X(181, PS_OP_ITRANSFORM, "itransform") \
    X(182, PS_OP_IDTRANSFORM, "idtransform") \
    X(183, PS_OP_INVERTMATRIX, "invertmatrix") \
    X(184, PS_OP_NEWPATH, "newpath") \
    X(185, PS_OP_CURRENTPOINT, "currentpoint") \
    X(186, PS_OP_MOVETO, "moveto") \
    X(187, PS_OP_LINETO, "lineto") \
    X(188, PS_OP_RMOVETO, "rmoveto") \
    X(189, PS_OP_RLINETO, "rlineto") \
    X(190, PS_OP_ARC, "arc") \
    X(191, PS_OP_ARCN, "arcn") \
    X(192, PS_OP_CURVETO, "curveto") \
    X(193, PS_OP_ARCTO, "arcto") \
    X(194, PS_OP_RCURVETO, "rcurveto") \
    X(195, PS_OP_CLOSEPATH, "closepath") \
    X(196, PS_OP_FLATTENPATH, "flattenpath") \
    X(197, PS_OP_REVERSEPATH, "reversepath") \
    X(198, PS_OP_STROKEPATH, "strokepath") \
    X(199, PS_OP_CHARPATH, "charpath") \
    X(200, PS_OP_CLIPPATH, "clippath") \
    X(201, PS_OP_PATHBBOX, "pathbbox") \
    X(202, PS_OP_PATHFORALL, "pathforall") \
    X(203, PS_OP_INITCLIP, "initclip") \
    X(204, PS_OP_CLIP, "clip") \
    X(205, PS_OP_EOCLIP, "eoclip") \
    X(206, PS_OP_HSTEM, "hstem") \
    X(207, PS_OP_VSTEM, "vstem") \
    X(208, PS_OP_VMOVETO, "vmoveto") \
    X(209, PS_OP_HLINETO, "hlineto") \
    X(210, PS_OP_VLINETO, "vlineto") \
    X(211, PS_OP_CALLSUBR, "callsubr") \
    X(212, PS_OP_HSBW, "hsbw") \
    X(213, PS_OP_HMOVETO, "hmoveto") \
    X(214, PS_OP_RRCURVETO, "rrcurveto") \
    X(215, PS_OP_VHCURVETO, "vhcurveto") \
    X(216, PS_OP_HVCURVETO, "hvcurveto") \
    X(217, PS_OP_DOTSECTION, "dotsection") \
    X(218, PS_OP_VSTEM3, "vstem3") \
    X(219, PS_OP_HSTEM3, "hstem3") \
    X(220, PS_OP_SEAC, "seac") \
    X(221, PS_OP_SBW, "sbw") \
    X(222, PS_OP_CALLOTHERSUBR, "callothersubr") \
    X(223, PS_OP_SETCURRENTPOINT, "setcurrentpoint") \
    X(224, PS_OP_EEXEC, "eexec") \
    X(225, PS_OP_TYPE1FONTLIBRARY, "type1fontlibrary") \
    X(226, PS_OP_TYPE1FONTREAD, "type1fontread") \
    X(227, PS_OP_ERASEPAGE, "erasepage") \
    X(228, PS_OP_FILL, "fill") \
    X(229, PS_OP_EOFILL, "eofill") \
    X(230, PS_OP_STROKE, "stroke") \
    X(231, PS_OP_IMAGE, "image") \
    X(232, PS_OP_IMAGEMASK, "imagemask") \
    X(233, PS_OP_LIBRARY, "library") \
    X(234, PS_OP_SHOWPAGE, "showpage") \
    X(235, PS_OP_COPYPAGE, "copypage") \
    X(236, PS_OP_BANDDEVICE, "banddevice") \
    X(237, PS_OP_FRAMEDEVICE, "framedevice") \
    X(238, PS_OP_NULLDEVICE, "nulldevice") \
    X(239, PS_OP_RENDERBANDS, "renderbands") \
    X(240, PS_OP_DEFINEFONT, "definefont") \
    X(241, PS_OP_FINDFONT, ".findfont") \
    X(242, PS_OP_SCALEFONT, "scalefont") \
    X(243, PS_OP_MAKEFONT, "makefont") \
    X(244, PS_OP_SETFONT, "setfont") \
    X(245, PS_OP_CURRENTFONT, "currentfont") \
    X(246, PS_OP_SHOW, "show") \
    X(247, PS_OP_ASHOW, "ashow") \
    X(248, PS_OP_WIDTHSHOW, "widthshow") \
    X(249, PS_OP_AWIDTHSHOW, "awidthshow") \
    X(250, PS_OP_KSHOW, "kshow") \
    X(251, PS_OP_STRINGWIDTH, "stringwidth") \
    X(252, PS_OP_FONTDIRECTORY, "FontDirectory") \
    X(253, PS_OP_STANDARDENCODING, ".StandardEncoding") \
    X(254, PS_OP_CACHESTATUS, "cachestatus") \
    X(255, PS_OP_SETCACHEDEVICE, "setcachedevice") \
    X(256, PS_OP_SETCHARWIDTH, "setcharwidth") \
    X(257, PS_OP_SETCACHELIMIT, "setcachelimit") \
    X(258, PS_OP_DUMPEXEC, "dumpexec") \
    X(259, PS_OP_DUMPOPER, "dumpoper") \
    X(260, PS_OP_DUMPDICT, "dumpdict") \
    X(261, PS_OP_PROCSET, ".procset")

// Turns the operator table into opcode constants, so that numbers, debug names and PostScript
// names are kept in one place. A row such as X(2, PS_OP_POP, "pop") becomes PS_OP_POP = 2. The
// number is written in the row and not counted from its position, so moving a row changes no
// opcode, but two rows given the same number would still compile. The enumeration is unscoped with
// int32_t beneath it, so its constants pass directly to the functions below, which take a plain
// int32_t and therefore have to handle values outside the table.
enum PS_Opcode : int32_t {
// Must take three arguments because each row passes three, although the PostScript name has no use
// in an enumeration. The comma after each value is what separates the rows, and C++ allows the one
// left after the last. The macro is undefined right after its use, so the name does not leak into
// files that include this header.
#define PS_OPCODE_ENUM(op, debug, name) debug = op,
    // Expands to PS_OP_USER_DEFINED = 0 up to PS_OP_PROCSET = 261. The table takes the name of the
    // macro to apply, so other code can run the same rows through a macro of its own, for instance
    // to build a list of names. Such a macro must cope with nullptr in rows 0 and 1. It should
    // also take the PostScript name from the row and not derive it from the debug name: the two
    // differ for "=", "==", "}" and "]", for "FontDirectory" with its capitals, and for
    // ".findfont", ".StandardEncoding" and ".procset" with their leading dot.
    PS_OPCODE_TABLE(PS_OPCODE_ENUM)
#undef PS_OPCODE_ENUM
};

// One more than the highest opcode, 261, so valid opcodes satisfy 0 <= opcode < PS_Opcode_Count.
// It is written by hand and does not follow the table: a row added at the end must raise it. The
// name count below depends on it too: 262 opcodes less the two without a name make 260, and the
// second name for 79 makes 261. A new named operator therefore raises both constants by one, while
// a second name for an existing opcode raises only the name count.
constexpr int32_t PS_Opcode_Count = 262;
// Names entered by PS_Define_Operators: one an opcode from 2 on, and "break" for 79.
constexpr int32_t PS_Operator_Name_Count = 261;

// The PostScript name of an opcode (the first one for 79); null for 0, 1 and out of range.
const char* PS_Opcode_Name(int32_t opcode);
// The debug name of an opcode ("PS_OP_POP"); null out of range.
const char* PS_Opcode_Debug_Name(int32_t opcode);

// Enters the 261 operator names into the dictionary.
void PS_Define_Operators(PS_Environment* env, PS_Item* dict);
// Enters one name bound to a new operator object of the opcode.
void PS_Define_Opcode(PS_Item* dict, const LIB_String& name, int32_t opcode, PS_Environment* env);
