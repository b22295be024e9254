// The standard encoding vector: the Type 1 standard encoding with the accented letters,
// copyright and second codes of ae and lslash in codes it leaves undefined.
#include <array>

#include "../operators/ps_op_util.h"
#include "ps_font.h"

namespace {

// One entry of the list below: a character code from 0 to 255 and the glyph name it selects. The
// names are string literals, so the pointers stay valid for the whole run and nobody has to free
// them.
struct Named_Code {
    int code;
    const char* name;
};

// Only defined codes are listed; gaps such as 0 to 31, 127, 176 and 254 end up as .notdef. The
// quotes differ from ASCII: 39 is quoteright and 96 is quoteleft, while quotesingle sits at 169. A
// name may stand at two codes, as ae does at 240 and 241, but a code should stand once, because a
// later entry would replace an earlier one.
constexpr Named_Code standard_names[] = {
    {32, "space"}, {33, "exclam"}, {34, "quotedbl"}, {35, "numbersign"}, {36, "dollar"},
    {37, "percent"}, {38, "ampersand"}, {39, "quoteright"}, {40, "parenleft"},
    {41, "parenright"}, {42, "asterisk"}, {43, "plus"}, {44, "comma"}, {45, "hyphen"},
    {46, "period"}, {47, "slash"}, {48, "zero"}, {49, "one"}, {50, "two"}, {51, "three"},
    {52, "four"}, {53, "five"}, {54, "six"}, {55, "seven"}, {56, "eight"}, {57, "nine"},
    {58, "colon"}, {59, "semicolon"}, {60, "less"}, {61, "equal"}, {62, "greater"},
    {63, "question"}, {64, "at"}, {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"},
    {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"},
    {78, "N"}, {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"},
    {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"}, {91, "bracketleft"},
    {92, "backslash"}, {93, "bracketright"}, {94, "asciicircum"}, {95, "underscore"},
    {96, "quoteleft"}, {97, "a"}, {98, "b"}, {99, "c"}, {100, "d"}, {101, "e"}, {102, "f"},
    {103, "g"}, {104, "h"}, {105, "i"}, {106, "j"}, {107, "k"}, {108, "l"}, {109, "m"},
    {110, "n"}, {111, "o"}, {112, "p"}, {113, "q"}, {114, "r"}, {115, "s"}, {116, "t"},
    {117, "u"}, {118, "v"}, {119, "w"}, {120, "x"}, {121, "y"}, {122, "z"},
    {123, "braceleft"}, {124, "bar"}, {125, "braceright"}, {126, "asciitilde"},
    // The letters and signs of the upper half that the standard encoding leaves undefined.
    {128, "Aacute"}, {129, "Acircumflex"}, {130, "Atilde"}, {131, "Adieresis"},
    {132, "Aring"}, {133, "Ccedilla"}, {134, "Egrave"}, {135, "Ecircumflex"},
    {136, "Edieresis"}, {137, "Iacute"}, {138, "Icircumflex"}, {139, "Idieresis"},
    {140, "aacute"}, {141, "atilde"}, {142, "ntilde"}, {143, "egrave"}, {144, "eacute"},
    {145, "ecircumflex"}, {146, "edieresis"}, {147, "otilde"}, {148, "ugrave"},
    {149, "uacute"}, {150, "ucircumflex"}, {151, "copyright"},
    {161, "exclamdown"}, {162, "cent"}, {163, "sterling"}, {164, "fraction"}, {165, "yen"},
    {166, "florin"}, {167, "section"}, {168, "currency"}, {169, "quotesingle"},
    {170, "quotedblleft"}, {171, "guillemotleft"}, {172, "guilsinglleft"},
    {173, "guilsinglright"}, {174, "fi"}, {175, "fl"}, {177, "endash"}, {178, "dagger"},
    {179, "daggerdbl"}, {180, "periodcentered"}, {182, "paragraph"}, {183, "bullet"},
    {184, "quotesinglbase"}, {185, "quotedblbase"}, {186, "quotedblright"},
    {187, "guillemotright"}, {188, "ellipsis"}, {189, "perthousand"}, {191, "questiondown"},
    {192, "Agrave"}, {193, "grave"}, {194, "acute"}, {195, "circumflex"}, {196, "tilde"},
    {197, "macron"}, {198, "breve"}, {199, "dotaccent"}, {200, "dieresis"}, {201, "Eacute"},
    {202, "ring"}, {203, "cedilla"}, {204, "Igrave"}, {205, "hungarumlaut"}, {206, "ogonek"},
    {207, "caron"}, {208, "emdash"}, {209, "Ntilde"}, {210, "Ograve"}, {211, "Oacute"},
    {212, "Ocircumflex"}, {213, "Otilde"}, {214, "Odieresis"}, {217, "Ugrave"},
    {218, "Uacute"}, {219, "Ucircumflex"}, {220, "Udieresis"}, {221, "Ydieresis"},
    {224, "agrave"}, {225, "AE"}, {226, "acircumflex"}, {227, "ordfeminine"},
    {228, "adieresis"}, {229, "aring"}, {231, "ccedilla"}, {232, "Lslash"}, {233, "Oslash"},
    {234, "OE"}, {235, "ordmasculine"}, {236, "igrave"}, {237, "iacute"},
    {238, "icircumflex"}, {239, "idieresis"}, {240, "ae"}, {241, "ae"}, {242, "ograve"},
    {243, "oacute"}, {244, "ocircumflex"}, {245, "dotlessi"}, {246, "odieresis"},
    {247, "lslash"}, {248, "lslash"}, {249, "oslash"}, {250, "oe"}, {251, "germandbls"},
    {252, "udieresis"}, {253, "ydieresis"},
};

// Spreads the sparse list into an array indexed by code. The {} initializer sets the elements to
// null first, and null is what marks a code as undefined in both functions below.
constexpr std::array<const char*, 256> make_table() {
    std::array<const char*, 256> t{};
    for (const Named_Code& n : standard_names) t[static_cast<size_t>(n.code)] = n.name;
    return t;
}

// Evaluated at compile time, so a listed code outside 0 to 255 stops the build instead of writing
// past the array.
constexpr std::array<const char*, 256> table = make_table();

}  // namespace

// Accepts any int and does not return null: 241 gives "ae", while 127, -1 and 300 give ".notdef".
const char* PS_Standard_Encoding_Name(int code) {
    // The range test must come first, since a negative code would become a huge index after the
    // cast.
    if (code < 0 || code > 255 || table[static_cast<size_t>(code)] == nullptr) return ".notdef";
    return table[static_cast<size_t>(code)];
}

// Builds a new 256-element array of literal names on each call and pushes it as the result.
PS_Item* PS_Function_StandardEncoding(PS_Environment* env) {
    PS_Item* vector = PS_Create_Array_Item(env, 256);
    PS_Item* notdef = PS_Create_Literal_Name_Item(env, LIB_String(".notdef"));
    // Either creation may have failed while the other succeeded, so both items are given back
    // before the error is raised.
    if (vector == nullptr || notdef == nullptr) {
        PS_Free_Item(env, &vector);
        PS_Free_Item(env, &notdef);
        return PS_Raise_Error(env, "VMerror");
    }
    // The undefined codes share one name object; the array holds a reference a code.
    PS_Retain_Item(notdef);
    for (int code = 0; code < 256; ++code) {
        PS_Item** slot = ps_ops::array_slot(vector, code);
        if (slot == nullptr) continue;
        // Gives up whatever the slot held before it is overwritten below.
        PS_Release_Item(env, slot);
        const char* name = table[static_cast<size_t>(code)];
        PS_Item* entry = name == nullptr ? notdef : PS_Create_Literal_Name_Item(env, LIB_String(name));
        // If a name cannot be created, its code falls back to the shared .notdef item, so the slot
        // is still filled and the loop goes on.
        if (entry == nullptr) entry = notdef;
        PS_Retain_Item(entry);
        *slot = entry;
    }
    // Drops the reference taken before the loop; from here only the array's references keep
    // .notdef alive.
    PS_Release_Item(env, &notdef);
    return ps_ops::push_result(env, vector);
}
