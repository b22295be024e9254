// The font information pages and their sheet.
#include "kfm_sheets.h"

#include <cstring>
#include <string>

#include "afx_ctrl.h"
#include "dialog_item.h"
#include "font_names.h"
#include "kfm_info.h"
#include "path_selector.h"

namespace {
// Control ids have to be unique within one page, not across the sheet, because each page looks up
// its own controls. 11024 serves both the subroutinize box and the ignore-baselines box, which sit
// on different pages.
enum : int {
  // Common
  IDC_KFM_VERSION = 11001, IDC_KFM_COPYRIGHT = 11002, IDC_KFM_FIXEDPITCH = 11003, IDC_KFM_ULPOS = 11004,
  IDC_KFM_ULTHICK = 11005, IDC_KFM_BODYSIZE = 11006, IDC_KFM_SUBSCRIPT = 11007, IDC_KFM_SUBSIZE = 11008,
  IDC_KFM_SUPERSCRIPT = 11010, IDC_KFM_SUPERSIZE = 11011, IDC_KFM_FONTNAME = 11021, IDC_KFM_STRIKEOFS = 11035,
  IDC_KFM_STRIKEWIDTH = 11036, IDC_KFM_MACSTYLE = 11051, IDC_KFM_PCWEIGHT = 11053,
  // Type 1
  IDC_KFM_NOTICE = 11037, IDC_KFM_COMMENT = 11038, IDC_KFM_FACENAME = 11039, IDC_KFM_FAMILYNAME = 11040,
  IDC_KFM_FULLNAME = 11041, IDC_KFM_UNIQUEID = 11042, IDC_KFM_WEIGHT = 11043, IDC_KFM_INTLEADING = 11044,
  IDC_KFM_EXTLEADING = 11045, IDC_KFM_SLANT = 11046,
  // TTF/OTF (1)
  IDC_KFM_TTFAMILY = 11115, IDC_KFM_TTID = 11116, IDC_KFM_ASCHHEA = 11117, IDC_KFM_DESCHHEA = 11118,
  IDC_KFM_GAPHHEA = 11119, IDC_KFM_SUBFAMILY = 11120, IDC_KFM_DESIGNER = 11121, IDC_KFM_VENDORURL = 11122,
  IDC_KFM_LICENSEURL = 11123,
  // TTF/OTF (2)
  IDC_KFM_SUBXSIZE = 11009, IDC_KFM_SUPERXSIZE = 11012, IDC_KFM_TYPOASC = 11013, IDC_KFM_TYPODESC = 11014,
  IDC_KFM_TYPOGAP = 11015, IDC_KFM_VENDID = 11016, IDC_KFM_WINASC = 11018, IDC_KFM_WINDESC = 11019,
  IDC_KFM_FIRSTCHAR = 11020, IDC_KFM_WIDTHCLASS = 11055, IDC_KFM_FAMILYCLASS = 11056, IDC_KFM_SUBCLASS = 11057,
  IDC_KFM_EMBEDDING = 11089,
  // TTF/OTF (3)
  IDC_KFM_SUBROUTINIZE = 11024, IDC_KFM_FEATUREFILE = 11062, IDC_KFM_FEATBROWSE = 11064, IDC_KFM_FEATNONE = 11066,
  IDC_KFM_FEATSTANDARD = 11068,
  // Macintosh
  IDC_KFM_FAMILYMAKE = 11069, IDC_KFM_T1ICONS = 11071, IDC_KFM_TTICONS = 11073, IDC_KFM_FONDNAME = 11075,
  IDC_KFM_MACFILENAME = 11076, IDC_KFM_FONDASC = 11077, IDC_KFM_FONDDESC = 11078, IDC_KFM_FONDLEAD = 11079,
  IDC_KFM_FONDID = 11080, IDC_KFM_T1BROWSE = 11081, IDC_KFM_T1NONE = 11082, IDC_KFM_TTBROWSE = 11083,
  IDC_KFM_TTNONE = 11084, IDC_KFM_MACONLY = 11085, IDC_KFM_PCONLY = 11086, IDC_KFM_MACANDPC = 11087,
  IDC_KFM_BYCODEPAGE = 11088,
  // PAR (1)
  IDC_KFM_CURVETOL = 11017, IDC_KFM_STEMTOL = 11022, IDC_KFM_MINSTEM = 11023, IDC_KFM_RASTER = 11025,
  IDC_KFM_SPACINGNO = 11026, IDC_KFM_KERNLIMIT = 11027, IDC_KFM_DROPOUT = 11028, IDC_KFM_SWVERT = 11029,
  IDC_KFM_SWHORZ = 11030, IDC_KFM_CUTVERT = 11031, IDC_KFM_CUTHORZ = 11032, IDC_KFM_BLACKVERT = 11033,
  IDC_KFM_BLACKHORZ = 11034, IDC_KFM_HINTON = 11047, IDC_KFM_HINTOFF = 11048, IDC_KFM_HINTVTT = 11049,
  IDC_KFM_SPACINGFILE = 11050, IDC_KFM_SPACEBROWSE = 11052, IDC_KFM_SPACENONE = 11054,
  // PAR (2)
  IDC_KFM_IGNOREBASE = 11024, IDC_KFM_BASELINE = 11092, IDC_KFM_BASEOVER = 11093, IDC_KFM_XHEIGHT = 11096,
  IDC_KFM_XOVER = 11098, IDC_KFM_ASCENDER = 11100, IDC_KFM_ASCOVER = 11102, IDC_KFM_CAPHEIGHT = 11104,
  IDC_KFM_CAPOVER = 11106, IDC_KFM_FIGURE = 11108, IDC_KFM_FIGOVER = 11110, IDC_KFM_UNDERLINE = 11111,
  IDC_KFM_DESCENDER = 11113,
};

// The PANOSE lists, digits 1 to 10.
constexpr int kPanoseIds[10] = {11058, 11059, 11060, 11061, 11063, 11065, 11067, 11070, 11072, 11074};
// Same order as kPanoseIds; the OS/2 template pairs the two arrays by index.
constexpr const char* kPanoseLabels[10] = {"FamilyKind:", "SerifStyle:", "Weight:",    "Proportion:", "Contrast:",
                                          "StrokeVariation:", "ArmStyle:", "LetterForm:", "Midline:", "XHeight:"};
// The FsType value for each index of the embedding list, the reverse of EmbeddingIndex: index 2,
// Preview & Print, stores 4.
constexpr int kFsTypes[4] = {0, 2, 4, 8};

// A page's dialog template, laid out in rows of label and field.
struct Layout {
  // Controls are appended in call order, which becomes the tab order and also decides which radio
  // buttons form a group.
  DialogTemplate t;
  // The width is 300 for each page; the height can be raised for a page with more rows, as the
  // OS/2 page does with 260.
  Layout(UINT id, const char* caption, int height = 214) : t{id, caption, WS_CHILD | WS_CAPTION, 0, 0, 300, height, {}} {}
  static constexpr DWORD V = WS_VISIBLE, T = WS_TABSTOP;
  // The text sits 2 units lower than the given y so that it lines up with the text in a bordered
  // field of the same row. Labels have id 0, which KFMPage::OnCommand ignores.
  Layout& Label(const char* text, int x, int y, int w) {
    t.controls.push_back({0, "STATIC", text, V | SS_LEFT, x, y + 2, w, 10});
    return *this;
  }
  Layout& Edit(int id, int x, int y, int w, DWORD extra = 0) {
    t.controls.push_back({id, "EDIT", "", V | T | WS_BORDER | ES_AUTOHSCROLL | extra, x, y, w, 12});
    return *this;
  }
  // The field starts where the label ends, at x + labelWidth, so equal label widths give a
  // straight column of fields.
  Layout& Field(const char* label, int id, int x, int y, int labelWidth, int w, DWORD extra = 0) {
    return Label(label, x, y, labelWidth).Edit(id, x + labelWidth, y, w, extra);
  }
  // The height of 120 covers the opened list, not the closed box. The default kind allows a choice
  // from the list but no typing; CBS_DROPDOWN allows both.
  Layout& List(const char* label, int id, int x, int y, int labelWidth, int w, DWORD kind = CBS_DROPDOWNLIST) {
    Label(label, x, y, labelWidth);
    t.controls.push_back({id, "COMBOBOX", "", V | T | kind | WS_VSCROLL, x + labelWidth, y, w, 120});
    return *this;
  }
  Layout& Check(int id, const char* text, int x, int y, int w) {
    t.controls.push_back({id, "BUTTON", text, V | T | BS_AUTOCHECKBOX, x, y, w, 10});
    return *this;
  }
  // The first button opens the group and takes the tab stop; the others are reached with the arrow
  // keys. DDX_Radio numbers the buttons in creation order from the first one, and the group runs
  // until the next control with WS_GROUP.
  Layout& Radio(int id, const char* text, int x, int y, int w, bool first) {
    t.controls.push_back({id, "BUTTON", text, V | BS_AUTORADIOBUTTON | (first ? WS_GROUP | T : 0), x, y, w, 10});
    return *this;
  }
  Layout& Button(int id, const char* text, int x, int y, int w = 40) {
    t.controls.push_back({id, "BUTTON", text, V | T | BS_PUSHBUTTON, x, y, w, 14});
    return *this;
  }
  Layout& Group(const char* text, int x, int y, int w, int h) {
    t.controls.push_back({0, "BUTTON", text, V | BS_GROUPBOX | WS_GROUP, x, y, w, h});
    return *this;
  }
};

// The pointers serve as an iterator range, so the list gets count strings built from the array.
std::vector<std::string> Names(const char* const* names, int count) { return {names, names + count}; }

// Registers the texts that the lists are filled with when their page is created. The counts have
// to match the arrays, and the order fixes the index that DDX_CBIndex exchanges. The subclass list
// is not registered, as its content depends on the chosen class and TrueTypeOS2Table fills it.
void RegisterLists() {
  using kfm_lists::PanoseNames;
  platform::RegisterDialogInitData(IDD_KFM_COMMON, IDC_KFM_MACSTYLE, Names(kfm_lists::kMacStyles, 4));
  platform::RegisterDialogInitData(IDD_KFM_COMMON, IDC_KFM_PCWEIGHT, Names(kfm_lists::kPCWeights, 9));
  platform::RegisterDialogInitData(IDD_KFM_NAMES, IDC_KFM_SUBFAMILY, Names(kfm_lists::kSubfamilies, 4));
  platform::RegisterDialogInitData(IDD_KFM_OS2, IDC_KFM_EMBEDDING, Names(kfm_lists::kEmbedding, 4));
  platform::RegisterDialogInitData(IDD_KFM_OS2, IDC_KFM_WIDTHCLASS, Names(kfm_lists::kWidthClasses, 9));
  platform::RegisterDialogInitData(IDD_KFM_OS2, IDC_KFM_FAMILYCLASS, Names(kfm_lists::kFamilyClasses, 15));
  for (int d = 0; d < 10; ++d) {
    // PanoseNames counts digits from 1, kPanoseIds from 0.
    const auto& names = PanoseNames(d + 1);
    platform::RegisterDialogInitData(IDD_KFM_OS2, kPanoseIds[d], {names.begin(), names.end()});
  }
}

// A list index of a value, -1 when the list has no entry for it.
int IndexOf(int value, int offset, int count) {
  // The offset is the value of the first entry. With offset 1 and count 9, PCWeight 4 gives index
  // 3, while 0 and 10 give -1 and the list shows no selection.
  const int i = value - offset;
  return i >= 0 && i < count ? i : -1;
}
// The value of a list index; a list without a selection keeps the old value.
void ValueOf(int index, int offset, int count, int& field) {
  // Reverses IndexOf: index 3 with offset 1 stores 4. For -1 the field is left alone, so a value
  // the list cannot show survives opening and applying the sheet.
  if (index >= 0 && index < count) field = index + offset;
}

// Tests the bits from the highest down, so with several set the highest counts: 12 has bits 8 and
// 4 and gives 3, Editable. Without any of the three bits the result is 0, Installable.
int EmbeddingIndex(int fsType) {
  if (fsType & 8) return 3;
  if (fsType & 4) return 2;
  if (fsType & 2) return 1;
  return 0;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Lists

namespace kfm_lists {
// The index is the MacStyle value itself, so 1 is bold, 2 italic and 3 both.
const char* const kMacStyles[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
// The index is PCWeight - 1, so 4 is normal and 7 is bold.
const char* const kPCWeights[9] = {"thin", "extra light", "light", "normal", "medium",
                                   "semi bold", "bold", "extra bold", "heavy"};
// Suggestions for a list that also accepts typed text; the exchange is by string, so the order
// carries no meaning for the stored value.
const char* const kSubfamilies[4] = {"Regular", "Bold", "Italic", "Bold Italic"};
// In the order of kFsTypes; both have to change together.
const char* const kEmbedding[4] = {"Installable", "Restricted License", "Preview & Print", "Editable"};
// The index is WidthClass - 1, so 5 is the normal width.
const char* const kWidthClasses[9] = {"Ultra-condensed", "Extra-condensed", "Condensed",
                                      "Semi-condensed",  "Medium (normal)", "Semi-expanded",
                                      "Expanded",        "Extra-expanded",  "Ultra-expanded"};
// The position has to equal the class number, also for the reserved ones, as the index is stored
// unchanged as FamilyClass[0]. The rows of kNamed in FamilySubclasses follow the same numbering.
const char* const kFamilyClasses[15] = {
    "00: No classification",  "01: Oldstyle Serifs", "02: Transitional Serifs", "03: Modern Serifs",
    "04: Clarendon Serifs",   "05: Slab Serifs",     "06: (reserved)",          "07: Freeform Serifs",
    "08: Sans Serifs",        "09: Ornamentals",     "10: Scripts",             "11: (reserved)",
    "12: Symbolic",           "13: (reserved)",      "14: (reserved)"};

// Builds 16 entries whatever the class, so that the list index always equals the subclass number.
// Numbers without a name appear as reserved instead of being left out.
std::vector<CString> FamilySubclasses(int familyClass) {
  struct Named {
    int subclass;
    const char* name;
  };
  // The row is the family class, so the empty rows for 0, 6, 11, 13 and 14 must stay to hold the
  // later rows in place.
  static const std::vector<Named> kNamed[15] = {
      {},
      {{1, "IBM Rounded Legibility"}, {2, "Garalde"}, {3, "Venetian"}, {4, "Modified Venetian"},
       {5, "Dutch Modern"}, {6, "Dutch Traditional"}, {7, "Contemporary"}, {8, "Calligraphic"}},
      {{1, "Direct Line"}, {2, "Script"}},
      {{1, "Italian"}, {2, "Script"}},
      {{1, "Clarendon"}, {2, "Modern"}, {3, "Traditional"}, {4, "Newspaper"}, {5, "Stub Serif"},
       {6, "Monotone"}, {7, "Typewriter"}},
      {{1, "Monotone"}, {2, "Humanist"}, {3, "Geometric"}, {4, "Swiss"}, {5, "Typewriter"}},
      {},
      {{1, "Modern"}},
      {{1, "IBM Neo-grotesque Gothic"}, {2, "Humanist"}, {3, "Low-x Round Geometric"},
       {4, "High-x Round Geometric"}, {5, "Neo-grotesque Gothic"}, {6, "Modified Neo-grotesque Gothic"},
       {9, "Typewriter Gothic"}, {10, "Matrix"}},
      {{1, "Engraver"}, {2, "Black Letter"}, {3, "Decorative"}, {4, "Three Dimensional"}},
      {{1, "Unicial"}, {2, "Brush Joined"}, {3, "Formal Joined"}, {4, "Monotone Joined"}, {5, "Calligraphic"},
       {6, "Brush Unjoined"}, {7, "Formal Unjoined"}, {8, "Monotone Unjoined"}},
      {},
      {{3, "Mixed Serif"}, {6, "Oldstyle Serif"}, {7, "Neo-grotesque Sans Serif"}},
      {},
      {},
  };
  // The range test comes first because the class is -1 when its list has no selection. For such a
  // class, and for those with an empty row, all 16 entries read as reserved.
  const bool hasSubclasses = familyClass >= 0 && familyClass < 15 && !kNamed[familyClass].empty();
  std::vector<CString> list;
  for (int s = 0; s < 16; ++s) {
    const char* name = "(reserved)";
    if (hasSubclasses) {
      if (s == 0) name = "No Classification";
      if (s == 15) name = "Miscallaneous";
      // For class 12 this yields names at 3, 6 and 7; 0 and 15 have their general names and the
      // rest stay reserved.
      for (const Named& n : kNamed[familyClass])
        if (n.subclass == s) name = n.name;
    }
    CString entry;
    entry.Format("%02d: %s", s, name);
    list.push_back(entry);
  }
  return list;
}

// Returns the texts of one PANOSE digit, counted from 1, where the position of a text is the
// digit's value. The size of the list is also the range limit in PutKFMInfo and GetKFMInfo, so a
// shortened list would no longer show the higher values.
const std::vector<const char*>& PanoseNames(int digit) {
  static const std::vector<const char*> kNames[10] = {
      {"Any", "No Fit", "Latin Text", "Latin Hand Written", "Latin Decorative", "Latin Symbol"},
      {"Any", "No Fit", "Cove", "Obtuse Cove", "Square Cove", "Obtuse Square Cove", "Square", "Thin", "Oval",
       "Exaggerated", "Triangle", "Normal Sans", "Obtuse Sans", "Perpendicular Sans", "Flared", "Rounded"},
      {"Any", "No Fit", "Very Light", "Light", "Thin", "Book", "Medium", "Demi", "Bold", "Heavy", "Black",
       "Extra Black"},
      {"Any", "No Fit", "Old Style", "Modern", "Even Width", "Extended", "Condensed", "Very Extended",
       "Very Condensed", "Monospaced"},
      {"Any", "No Fit", "None", "Very Low", "Low", "Medium Low", "Medium", "Medium High", "High", "Very High"},
      {"Any", "No Fit", "No Variation", "Gradual/Diagonal", "Gradual/Transitional", "Gradual/Vertical",
       "Gradual/Horizontal", "Rapid/Vertical", "Rapid/Horizontal", "Instant/Vertical", "Instant/Horizontal"},
      {"Any", "No Fit", "Straight Arms/Horizontal", "Straight Arms/Wedge", "Straight Arms/Vertical",
       "Straight Arms/Single Serif", "Straight Arms/Double Serif", "Non-Straight/Horizontal", "Non-Straight/Wedge",
       "Non-Straight/Vertical", "Non-Straight/Single Serif", "Non-Straight/Double Serif"},
      {"Any", "No Fit", "Normal/Contact", "Normal/Weighted", "Normal/Boxed", "Normal/Flattened", "Normal/Rounded",
       "Normal/Off Center", "Normal/Square", "Oblique/Contact", "Oblique/Weighted", "Oblique/Boxed",
       "Oblique/Flattened", "Oblique/Rounded", "Oblique/Off Center", "Oblique/Square"},
      {"Any", "No Fit", "Standard/Trimmed", "Standard/Pointed", "Standard/Serifed", "High/Trimmed", "High/Pointed",
       "High/Serifed", "Constant/Trimmed", "Constant/Pointed", "Constant/Serifed", "Low/Trimmed", "Low/Pointed",
       "Low/Serifed"},
      {"Any", "No Fit", "Constant/Small", "Constant/Standard", "Constant/Large", "Ducking/Small",
       "Ducking/Standard", "Ducking/Large"},
  };
  static const std::vector<const char*> kNone;
  // Both results are static, so the reference stays valid; a digit outside 1 to 10 gets the empty
  // list.
  return digit >= 1 && digit <= 10 ? kNames[digit - 1] : kNone;
}
}  // namespace kfm_lists

// ---------------------------------------------------------------------------------------
// Templates

const std::vector<DialogTemplate>& KFMSheetTemplates() {
  // Built at the first call and kept for the rest of the run, so callers can hold the reference.
  static const std::vector<DialogTemplate> templates = [] {
    std::vector<DialogTemplate> all;
    {
      Layout l(IDD_KFM_COMMON, "Common");
      // BodySize is read-only: it is the scale that the unit values refer to, and GetKFMInfo does
      // not copy it back.
      l.Field("BodySize [units]:", IDC_KFM_BODYSIZE, 7, 7, 100, 60, ES_READONLY)
          .Field("FontName:", IDC_KFM_FONTNAME, 7, 23, 100, 186)
          .Field("Version:", IDC_KFM_VERSION, 7, 39, 100, 186)
          .Field("Copyright:", IDC_KFM_COPYRIGHT, 7, 55, 100, 186)
          .Field("UnderlinePosition [units]:", IDC_KFM_ULPOS, 7, 75, 100, 40)
          .Field("UnderlineThickness [units]:", IDC_KFM_ULTHICK, 153, 75, 100, 40)
          .Field("SubScript [units]:", IDC_KFM_SUBSCRIPT, 7, 91, 100, 40)
          .Field("SubScriptSize [units]:", IDC_KFM_SUBSIZE, 153, 91, 100, 40)
          .Field("SuperScript [units]:", IDC_KFM_SUPERSCRIPT, 7, 107, 100, 40)
          .Field("SuperScriptSize [units]:", IDC_KFM_SUPERSIZE, 153, 107, 100, 40)
          .Field("StrikeOutOffset [units]:", IDC_KFM_STRIKEOFS, 7, 123, 100, 40)
          .Field("StrikeOutWidth [units]:", IDC_KFM_STRIKEWIDTH, 153, 123, 100, 40)
          .List("MacStyle:", IDC_KFM_MACSTYLE, 7, 143, 100, 80)
          .List("PCWeight:", IDC_KFM_PCWEIGHT, 7, 159, 100, 80)
          .Check(IDC_KFM_FIXEDPITCH, "IsFixedPitch", 7, 179, 100);
      all.push_back(l.t);
    }
    {
      Layout l(IDD_KFM_TYPE1, "Type 1");
      l.Field("FamilyName:", IDC_KFM_FAMILYNAME, 7, 7, 70, 216)
          .Field("FaceName:", IDC_KFM_FACENAME, 7, 23, 70, 216)
          .Field("Weight:", IDC_KFM_WEIGHT, 7, 39, 70, 216)
          .Field("FullName:", IDC_KFM_FULLNAME, 7, 55, 70, 216)
          .Field("Notice:", IDC_KFM_NOTICE, 7, 71, 70, 216)
          .Label("Comment:", 7, 87, 70)
          .Label("(enter one or more lines here ->)", 77, 87, 216);
      // Written out in full because Edit makes one-line fields. ES_WANTRETURN lets Enter start a
      // new line instead of pressing the default button.
      l.t.controls.push_back({IDC_KFM_COMMENT, "EDIT", "",
                              Layout::V | Layout::T | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
                              77, 99, 216, 42});
      l.Field("UniqueID:", IDC_KFM_UNIQUEID, 7, 145, 70, 60)
          .Field("Slant:", IDC_KFM_SLANT, 153, 145, 80, 60)
          .Field("InternalLeading:", IDC_KFM_INTLEADING, 7, 161, 70, 60)
          .Field("ExternalLeading:", IDC_KFM_EXTLEADING, 153, 161, 80, 60);
      all.push_back(l.t);
    }
    {
      Layout l(IDD_KFM_NAMES, "TTF/OTF (1)");
      l.Field("FontFamilyName:", IDC_KFM_TTFAMILY, 7, 7, 80, 206)
          .Field("TrueType ID:", IDC_KFM_TTID, 7, 23, 80, 206)
          .List("SubfamilyName:", IDC_KFM_SUBFAMILY, 7, 39, 80, 120, CBS_DROPDOWN)
          .Field("Designer Name:", IDC_KFM_DESIGNER, 7, 55, 80, 206)
          .Field("Vendor URL:", IDC_KFM_VENDORURL, 7, 71, 80, 206)
          .Field("License URL:", IDC_KFM_LICENSEURL, 7, 87, 80, 206)
          .Field("AscenderHHEA [units]:", IDC_KFM_ASCHHEA, 7, 111, 100, 50)
          .Field("DesenderHHEA [units]:", IDC_KFM_DESCHHEA, 7, 127, 100, 50)
          .Field("LineGapHHEA [units]:", IDC_KFM_GAPHHEA, 7, 143, 100, 50);
      all.push_back(l.t);
    }
    {
      // Taller than the other pages to make room for the five PANOSE rows at the bottom.
      Layout l(IDD_KFM_OS2, "TTF/OTF (2)", 260);
      l.Field("TypoAscender [units]:", IDC_KFM_TYPOASC, 7, 7, 90, 45)
          .Field("TypoDescender [units]:", IDC_KFM_TYPODESC, 7, 21, 90, 45)
          .Field("TypoLineGap [units]:", IDC_KFM_TYPOGAP, 7, 35, 90, 45)
          .Field("WinAscent [units]:", IDC_KFM_WINASC, 153, 7, 90, 45)
          .Field("WinDescent [units]:", IDC_KFM_WINDESC, 153, 21, 90, 45)
          .Field("SubscriptXSize [units]:", IDC_KFM_SUBXSIZE, 153, 35, 90, 45)
          .Field("SuperscriptXSize [units]:", IDC_KFM_SUPERXSIZE, 153, 49, 90, 45)
          .Field("VendID:", IDC_KFM_VENDID, 7, 49, 90, 45)
          .Field("FirstCharIndex:", IDC_KFM_FIRSTCHAR, 7, 63, 90, 45)
          .List("Embedding:", IDC_KFM_EMBEDDING, 153, 63, 50, 90)
          .List("WidthClass:", IDC_KFM_WIDTHCLASS, 7, 81, 60, 226)
          .List("FamilyClass:", IDC_KFM_FAMILYCLASS, 7, 96, 60, 226)
          .List("", IDC_KFM_SUBCLASS, 7, 111, 60, 226);
      // Two columns of five lists: digit index 7 goes to x = 153 and y = 131 + 15 * 2 = 161.
      for (int d = 0; d < 10; ++d)
        l.List(kPanoseLabels[d], kPanoseIds[d], d < 5 ? 7 : 153, 131 + 15 * (d % 5), 58, 82);
      all.push_back(l.t);
    }
    {
      Layout l(IDD_KFM_OPENTYPE, "TTF/OTF (3)");
      l.Check(IDC_KFM_SUBROUTINIZE, "Subroutinize charstrings", 7, 7, 150)
          .Group("OpenType Feature File", 7, 24, 286, 50)
          .Edit(IDC_KFM_FEATUREFILE, 14, 37, 272)
          .Button(IDC_KFM_FEATBROWSE, "Browse ...", 14, 54, 50)
          .Button(IDC_KFM_FEATNONE, "None", 70, 54, 50)
          .Button(IDC_KFM_FEATSTANDARD, "Standard", 126, 54, 50);
      all.push_back(l.t);
    }
    {
      Layout l(IDD_KFM_MACINTOSH, "Macintosh");
      // MacFileName is read-only, since KFMSheets::UpdateMacFileName derives it from the font name
      // and would overwrite typed text.
      l.Field("FondName:", IDC_KFM_FONDNAME, 7, 7, 80, 206)
          .Field("FondID:", IDC_KFM_FONDID, 7, 23, 80, 50)
          .Field("MacFileName:", IDC_KFM_MACFILENAME, 7, 39, 80, 60, ES_READONLY)
          .Label("( filled in automatically according to FontName )", 150, 39, 145)
          .Field("FondAscender [units]:", IDC_KFM_FONDASC, 7, 57, 90, 45)
          .Field("FondDescender [units]:", IDC_KFM_FONDDESC, 7, 73, 90, 45)
          .Field("FondLeading [units]:", IDC_KFM_FONDLEAD, 7, 89, 90, 45)
          .Field("Type1 Icons in:", IDC_KFM_T1ICONS, 7, 109, 70, 126)
          .Button(IDC_KFM_T1BROWSE, "Browse ...", 205, 108, 42)
          .Button(IDC_KFM_T1NONE, "None", 251, 108, 42)
          .Field("TrueType Icons in:", IDC_KFM_TTICONS, 7, 125, 70, 126)
          .Button(IDC_KFM_TTBROWSE, "Browse ...", 205, 124, 42)
          .Button(IDC_KFM_TTNONE, "None", 251, 124, 42)
          .Radio(IDC_KFM_MACONLY, "Mac files only", 7, 147, 70, true)
          .Radio(IDC_KFM_PCONLY, "PC files only", 80, 147, 70, false)
          .Radio(IDC_KFM_MACANDPC, "Mac and PC files", 153, 147, 70, false)
          .Radio(IDC_KFM_BYCODEPAGE, "by Code Page", 226, 147, 67, false);
      // WS_GROUP on this box ends the radio group above it, which would otherwise run on into the
      // following controls.
      l.t.controls.push_back({IDC_KFM_FAMILYMAKE, "BUTTON", "Make font family",
                              Layout::V | Layout::T | BS_AUTOCHECKBOX | WS_GROUP, 7, 165, 100, 10});
      all.push_back(l.t);
    }
    {
      Layout l(IDD_KFM_SPACING, "PAR (1)");
      // The hinting buttons are created in the order On, Off, VTT, which gives the values 0, 1 and
      // 2 in m_nHintingMode.
      l.Group("QK->BE Conversion", 7, 4, 286, 26)
          .Field("Max Deviation of Bezier-Curves from QK-Outline [units]: ", IDC_KFM_CURVETOL, 14, 14, 200, 40)
          .Group("Hinting", 7, 34, 286, 106)
          .Radio(IDC_KFM_HINTON, "On", 14, 45, 40, true)
          .Radio(IDC_KFM_HINTOFF, "Off", 60, 45, 40, false)
          .Radio(IDC_KFM_HINTVTT, "VTT", 106, 45, 40, false);
      // Added directly instead of through Label because it needs WS_GROUP to close the hinting
      // radio group.
      l.t.controls.push_back({0, "STATIC", "Tolerance for Recognition of Straight Stems [units]:",
                              Layout::V | SS_LEFT | WS_GROUP, 14, 59, 180, 10});
      l.Edit(IDC_KFM_STEMTOL, 194, 57, 40)
          .Field("Minimum Line Stem Length [units]:", IDC_KFM_MINSTEM, 14, 71, 180, 40)
          .Field("TrueType Raster Size [units]:", IDC_KFM_RASTER, 14, 85, 180, 40)
          .Field("Dropout-Control for ppem <", IDC_KFM_DROPOUT, 14, 99, 180, 40)
          .Label("Single Width Value", 14, 113, 95)
          .Field("Vertical [units]:", IDC_KFM_SWVERT, 109, 113, 57, 30)
          .Field("Horizontal [units]:", IDC_KFM_SWHORZ, 200, 113, 66, 27)
          .Label("Single Width Cut In", 14, 126, 95)
          .Field("Vertical [pixel]:", IDC_KFM_CUTVERT, 109, 126, 57, 30)
          .Field("Horizontal [pixel]:", IDC_KFM_CUTHORZ, 200, 126, 66, 27)
          .Label("Min. Distance for Black Stems", 14, 144, 95)
          .Field("Vertical [pixel]:", IDC_KFM_BLACKVERT, 109, 144, 57, 30)
          .Field("Horizontal [pixel]:", IDC_KFM_BLACKHORZ, 200, 144, 66, 27);
      // These two labels and fields lack WS_VISIBLE and the fields are disabled, so the user does
      // not see them. The fields still have to exist: DoDataExchange moves m_nSpacingTableNumber
      // and m_fKerningLimit through them.
      l.t.controls.push_back({0, "STATIC", "Number of Spacing Table:", SS_LEFT, 14, 160, 100, 10});
      l.t.controls.push_back({IDC_KFM_SPACINGNO, "EDIT", "", WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 114, 158, 30, 12});
      l.t.controls.push_back({0, "STATIC", "Limit of Kerning Values:", SS_LEFT, 150, 160, 100, 10});
      l.t.controls.push_back({IDC_KFM_KERNLIMIT, "EDIT", "", WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 250, 158, 30, 12});
      l.Group("Data Source for Kerning (AFM,TFM or FEA file)", 7, 172, 286, 36)
          .Edit(IDC_KFM_SPACINGFILE, 14, 186, 182)
          .Button(IDC_KFM_SPACEBROWSE, "Browse ...", 202, 185, 42)
          .Button(IDC_KFM_SPACENONE, "None", 246, 185, 42);
      all.push_back(l.t);
    }
    {
      Layout l(IDD_KFM_HINTING, "PAR (2)");
      l.Check(IDC_KFM_IGNOREBASE, "Ignore Baselines", 7, 7, 100)
          .Group("Key Characters [Korrin number or PostScript name]", 7, 22, 286, 110);
      // Listed in pairs, because the loop below places even entries on the left and odd ones on
      // the right. An overshoot character thus stands beside its plain one; the last row holds
      // descender and underline.
      const struct {
        const char* label;
        int id;
      } keys[12] = {{"baseline character:", IDC_KFM_BASELINE},
                    {"baseline overshoot character:", IDC_KFM_BASEOVER},
                    {"ascender character:", IDC_KFM_ASCENDER},
                    {"ascender overshoot character:", IDC_KFM_ASCOVER},
                    {"x-height character:", IDC_KFM_XHEIGHT},
                    {"x-height overshoot character:", IDC_KFM_XOVER},
                    {"capheight character:", IDC_KFM_CAPHEIGHT},
                    {"capheight overshoot character:", IDC_KFM_CAPOVER},
                    {"figureheight character:", IDC_KFM_FIGURE},
                    {"figureheight overshoot character:", IDC_KFM_FIGOVER},
                    {"descender character:", IDC_KFM_DESCENDER},
                    {"underline position character:", IDC_KFM_UNDERLINE}};
      // Entry 5 lands at x = 153 and y = 34 + 16 * 2 = 66.
      for (int i = 0; i < 12; ++i) l.Field(keys[i].label, keys[i].id, i % 2 ? 153 : 14, 34 + 16 * (i / 2), 100, 36);
      all.push_back(l.t);
    }
    return all;
  }();
  return templates;
}

// Has to run before a page window is created, as pages find their template and list texts by id.
// The constructor of KFMSheets calls it.
void KFMSheetRegisterResources() {
  platform::RegisterDialogTemplates(KFMSheetTemplates());
  RegisterLists();
}

// ---------------------------------------------------------------------------------------
// The page base

IMPLEMENT_DYNAMIC(KFMPage, CPropertyPage)

KFMSheets* KFMPage::Sheets() const { return dynamic_cast<KFMSheets*>(m_pSheet); }

// The base class writes the members into the controls, which sends the same change messages as
// typing does. The flag makes OnCommand ignore them, so a page just opened does not count as
// modified.
BOOL KFMPage::OnInitDialog() {
  m_bShowing = true;
  const BOOL r = CPropertyPage::OnInitDialog();
  m_bShowing = false;
  return r;
}

// Writes the members to the controls without marking the page modified. Code that changes a member
// for the user calls SetModified itself afterwards. Text not yet read with UpdateData(TRUE) is
// overwritten.
void KFMPage::Show() {
  m_bShowing = true;
  UpdateData(FALSE);
  m_bShowing = false;
}

// Edits, list choices and the check and radio buttons of the page's data mark the page
// modified; the program's own writes into them do not.
BOOL KFMPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Id 0 is excluded because labels and group boxes share it.
  if (!m_bShowing && id > 0) {
    bool data = code == EN_CHANGE || code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
    if (code == BN_CLICKED)
      if (CWnd* w = GetDlgItem(id)) {
        // The click code comes from push buttons too, so the button type decides. Browse, None and
        // Standard change nothing by the click alone; their handlers mark the page when a field
        // really changes.
        const DWORD kind = w->GetStyle() & BS_TYPEMASK;
        data = kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX || kind == BS_AUTORADIOBUTTON || kind == BS_RADIOBUTTON;
      }
    if (data) SetModified(TRUE);
  }
  // Passed on in every case, so that the base class still handles the message.
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Reads this page's controls, then has the sheet store and write the data of the whole sheet, not
// just of this page. If a field cannot be read, FALSE is returned before anything is stored or
// written.
BOOL KFMPage::ApplyAndWrite() {
  if (!UpdateData(TRUE)) return FALSE;
  if (KFMSheets* s = Sheets()) s->OnApply();
  return CPropertyPage::OnApply();
}

// Lets the user pick a file for a field of this page. The filters are pairs of pattern and
// description, and the field's present folder is handed to the selector as the starting point.
void KFMPage::BrowseInto(CString& field, const std::vector<std::pair<const char*, const char*>>& filters) {
  // Takes over the other fields first, as Show() at the end rewrites all controls and would undo
  // typing that has not been read yet.
  if (!UpdateData(TRUE)) return;
  CString dir, title, ext;
  DlgUtil::SplitPath(field, dir, title, ext);
  DlgUtil::RmvSeparator(dir);
  std::vector<CString> patterns, names;
  // Kept as two parallel arrays of equal length, which the selector receives as plain pointers.
  // They have to live until OpenGetPath returns.
  for (const auto& [pattern, name] : filters) patterns.emplace_back(pattern), names.emplace_back(name);
  CPathSelStandard selector(this, 0, &dir, 0, static_cast<int>(filters.size()), patterns.data(), names.data(),
                            nullptr);
  const CString chosen = selector.OpenGetPath();
  // An empty path means no choice was made; field and modified state stay as they are.
  if (chosen.IsEmpty()) return;
  field = chosen;
  Show();
  SetModified(TRUE);
}

// Empties a file field for the None buttons.
void KFMPage::Clear(CString& field) {
  if (!UpdateData(TRUE)) return;
  // Nothing to clear, so the page is not marked modified without a change.
  if (field.IsEmpty()) return;
  field.Empty();
  Show();
  SetModified(TRUE);
}

// ---------------------------------------------------------------------------------------
// The pages

IMPLEMENT_DYNCREATE(CommonHeaderInfo, KFMPage)
CommonHeaderInfo::CommonHeaderInfo() : KFMPage(IDD_KFM_COMMON) {}

// The same list of calls serves both directions: UpdateData(TRUE) reads the controls and
// UpdateData(FALSE) writes them. A new control needs a line here, one in PutKFMInfo and, if it can
// be edited, one in GetKFMInfo.
void CommonHeaderInfo::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_KFM_BODYSIZE, m_nBodysize);
  DDX_Text(dx, IDC_KFM_FONTNAME, m_strFontName);
  // Must follow the exchange of the same field directly, because MFC applies a length check to the
  // control exchanged last. 27 is also where FinfToKFMParam cuts the name.
  DDV_MaxChars(dx, m_strFontName, 27);
  DDX_Text(dx, IDC_KFM_VERSION, m_strVersion);
  DDX_Text(dx, IDC_KFM_COPYRIGHT, m_strCopyright);
  DDX_Text(dx, IDC_KFM_ULPOS, m_nUnderlinePosition);
  DDX_Text(dx, IDC_KFM_ULTHICK, m_nUnderlineThickness);
  DDX_Text(dx, IDC_KFM_SUBSCRIPT, m_nSubScript);
  DDX_Text(dx, IDC_KFM_SUBSIZE, m_nSubScriptSize);
  DDX_Text(dx, IDC_KFM_SUPERSCRIPT, m_nSuperScript);
  DDX_Text(dx, IDC_KFM_SUPERSIZE, m_nSuperScriptSize);
  DDX_Text(dx, IDC_KFM_STRIKEOFS, m_nStrikeOutOffset);
  DDX_Text(dx, IDC_KFM_STRIKEWIDTH, m_nStrikeOutWidth);
  // Exchanges list positions, not values; PutKFMInfo and GetKFMInfo convert them. -1 stands for no
  // selection.
  DDX_CBIndex(dx, IDC_KFM_MACSTYLE, m_nMacStyle);
  DDX_CBIndex(dx, IDC_KFM_PCWEIGHT, m_nPCWeight);
  DDX_Check(dx, IDC_KFM_FIXEDPITCH, m_bIsFixedPitch);
}

BOOL CommonHeaderInfo::OnApply() { return ApplyAndWrite(); }

IMPLEMENT_DYNCREATE(QkConvPage3, KFMPage)
QkConvPage3::QkConvPage3() : KFMPage(IDD_KFM_TYPE1) {}

void QkConvPage3::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_KFM_FAMILYNAME, m_strFamilyName);
  DDX_Text(dx, IDC_KFM_FACENAME, m_strFaceName);
  DDX_Text(dx, IDC_KFM_WEIGHT, m_strWeight);
  DDX_Text(dx, IDC_KFM_FULLNAME, m_strFullName);
  DDX_Text(dx, IDC_KFM_NOTICE, m_strNotice);
  // Lines in this field are separated by CR LF, the form WriteKFMFile expects when it splits the
  // comment.
  DDX_Text(dx, IDC_KFM_COMMENT, m_strComment);
  DDX_Text(dx, IDC_KFM_UNIQUEID, m_nUniqueID);
  DDX_Text(dx, IDC_KFM_SLANT, m_nSlant);
  DDX_Text(dx, IDC_KFM_INTLEADING, m_nInternalLeading);
  DDX_Text(dx, IDC_KFM_EXTLEADING, m_nExternalLeading);
}

BOOL QkConvPage3::OnApply() { return ApplyAndWrite(); }

IMPLEMENT_DYNCREATE(TrueTypeNameTable, KFMPage)
TrueTypeNameTable::TrueTypeNameTable() : KFMPage(IDD_KFM_NAMES) {}

void TrueTypeNameTable::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_KFM_TTFAMILY, m_strFontFamilyName);
  DDX_Text(dx, IDC_KFM_TTID, m_strTrueTypeID);
  // Exchanged as text, since the list allows typing: a subfamily name outside the four suggestions
  // is kept as well.
  DDX_CBString(dx, IDC_KFM_SUBFAMILY, m_strSubfamilyName);
  DDX_Text(dx, IDC_KFM_DESIGNER, m_strDesignerName);
  DDX_Text(dx, IDC_KFM_VENDORURL, m_strVendorURL);
  DDX_Text(dx, IDC_KFM_LICENSEURL, m_strLicenseURL);
  DDX_Text(dx, IDC_KFM_ASCHHEA, m_nAscenderHHEA);
  DDX_Text(dx, IDC_KFM_DESCHHEA, m_nDescenderHHEA);
  DDX_Text(dx, IDC_KFM_GAPHHEA, m_nLineGapHHEA);
}

BOOL TrueTypeNameTable::OnApply() { return ApplyAndWrite(); }

IMPLEMENT_DYNCREATE(TrueTypeOS2Table, KFMPage)
TrueTypeOS2Table::TrueTypeOS2Table() : KFMPage(IDD_KFM_OS2) {
  // The subclass names depend on the class, so a new choice has to refill the second list at once.
  MapCommand(IDC_KFM_FAMILYCLASS, CBN_SELCHANGE, [this] { OnSelchangeFamilyClass(); });
}

void TrueTypeOS2Table::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_KFM_TYPOASC, m_nTypoAscender);
  DDX_Text(dx, IDC_KFM_TYPODESC, m_nTypoDescender);
  DDX_Text(dx, IDC_KFM_TYPOGAP, m_nTypoLineGap);
  DDX_Text(dx, IDC_KFM_WINASC, m_nWinAscent);
  DDX_Text(dx, IDC_KFM_WINDESC, m_nWinDescent);
  DDX_Text(dx, IDC_KFM_SUBXSIZE, m_nSubscriptXSize);
  DDX_Text(dx, IDC_KFM_SUPERXSIZE, m_nSuperscriptXSize);
  DDX_Text(dx, IDC_KFM_VENDID, m_strVendID);
  DDX_Text(dx, IDC_KFM_FIRSTCHAR, m_nFirstCharIndex);
  DDX_CBIndex(dx, IDC_KFM_EMBEDDING, m_nEmbedding);
  DDX_CBIndex(dx, IDC_KFM_WIDTHCLASS, m_nWidthClass);
  DDX_CBIndex(dx, IDC_KFM_FAMILYCLASS, m_nFamilyClass);
  // Selecting by index works only after the list has its entries, so FillSubclasses has to run
  // before the members are written to the controls.
  DDX_CBIndex(dx, IDC_KFM_SUBCLASS, m_nFamilySubclass);
  // m_nPanose and kPanoseIds share the index d, counted from 0.
  for (int d = 0; d < 10; ++d) DDX_CBIndex(dx, kPanoseIds[d], m_nPanose[d]);
}

// Refills the list from m_nFamilyClass, which must be current. Resetting the content also drops
// the selection, so the caller has to write m_nFamilySubclass back to the control afterwards.
void TrueTypeOS2Table::FillSubclasses() {
  // The wrapper is attached once, at the first call; later calls reuse the window.
  if (!m_SubclassList.m_hWnd)
    if (CWnd* w = GetDlgItem(IDC_KFM_SUBCLASS)) m_SubclassList.Attach(w->m_hWnd);
  m_SubclassList.ResetContent();
  for (const CString& name : kfm_lists::FamilySubclasses(m_nFamilyClass)) m_SubclassList.AddString(name);
}

BOOL TrueTypeOS2Table::OnInitDialog() {
  // The subclass list of the current class, the subclass kept.
  FillSubclasses();
  // Comes after the filling because it sets the list selections from the members.
  return KFMPage::OnInitDialog();
}

// Reads the new class, refills the subclasses and shows the result. If another field of the page
// holds unreadable input, the exchange fails and the old list stays.
void TrueTypeOS2Table::OnSelchangeFamilyClass() {
  if (!UpdateData(TRUE)) return;
  FillSubclasses();
  // The old number would mean something else under the new class: 2 is Garalde in class 1 but
  // Script in class 2. Entry 0 exists for each class.
  m_nFamilySubclass = 0;
  Show();
}

BOOL TrueTypeOS2Table::OnApply() { return ApplyAndWrite(); }

IMPLEMENT_DYNCREATE(KFMOpenTypePage, KFMPage)
KFMOpenTypePage::KFMOpenTypePage() : KFMPage(IDD_KFM_OPENTYPE) {
  // The lambdas capture this, so the handlers work on the page that owns the mapping.
  MapCommand(IDC_KFM_FEATBROWSE, BN_CLICKED, [this] { OnBrowse(); });
  MapCommand(IDC_KFM_FEATNONE, BN_CLICKED, [this] { OnNone(); });
  MapCommand(IDC_KFM_FEATSTANDARD, BN_CLICKED, [this] { OnStandard(); });
}

void KFMOpenTypePage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_KFM_SUBROUTINIZE, m_bSubroutinize);
  DDX_Text(dx, IDC_KFM_FEATUREFILE, m_strFeatureFile);
}

void KFMOpenTypePage::OnBrowse() { BrowseInto(m_strFeatureFile, {{"*.fea;*.txt", "HOT feature files (*.fea, *.txt)"}}); }
void KFMOpenTypePage::OnNone() { Clear(m_strFeatureFile); }

// Puts the path of features.txt, as given by GetExePath, into the field. It does not look whether
// the file exists. The page is marked by hand because Show() suppresses the change message.
void KFMOpenTypePage::OnStandard() {
  if (!UpdateData(TRUE)) return;
  m_strFeatureFile = DlgUtil::GetExePath("features.txt");
  Show();
  SetModified(TRUE);
}

IMPLEMENT_DYNCREATE(MacInfos, KFMPage)
MacInfos::MacInfos() : KFMPage(IDD_KFM_MACINTOSH) {
  const std::vector<std::pair<const char*, const char*>> icons = {{"*.rsrc;rsrc", "Resource files (*.rsrc, 'rsrc')"}};
  // The filter list is captured by value, as the local variable is gone by the time a button is
  // pressed.
  MapCommand(IDC_KFM_T1BROWSE, BN_CLICKED, [this, icons] { BrowseInto(m_strType1IconFile, icons); });
  MapCommand(IDC_KFM_TTBROWSE, BN_CLICKED, [this, icons] { BrowseInto(m_strTrueTypeIconFile, icons); });
  MapCommand(IDC_KFM_T1NONE, BN_CLICKED, [this] { Clear(m_strType1IconFile); });
  MapCommand(IDC_KFM_TTNONE, BN_CLICKED, [this] { Clear(m_strTrueTypeIconFile); });
}

void MacInfos::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_KFM_FONDNAME, m_strFondName);
  DDX_Text(dx, IDC_KFM_FONDID, m_nFondID);
  // Shown for information; the value comes from UpdateMacFileName, not from typing.
  DDX_Text(dx, IDC_KFM_MACFILENAME, m_strMacFileName);
  DDX_Text(dx, IDC_KFM_FONDASC, m_nFondAscender);
  DDX_Text(dx, IDC_KFM_FONDDESC, m_nFondDescender);
  DDX_Text(dx, IDC_KFM_FONDLEAD, m_nFondLeading);
  DDX_Text(dx, IDC_KFM_T1ICONS, m_strType1IconFile);
  DDX_Text(dx, IDC_KFM_TTICONS, m_strTrueTypeIconFile);
  // Names the first button of the group; the values are 0 Mac only, 1 PC only, 2 both and 3 by
  // code page, after the creation order in the template.
  DDX_Radio(dx, IDC_KFM_MACONLY, m_nMacExportFiles);
  DDX_Check(dx, IDC_KFM_FAMILYMAKE, m_bMakeFontFamily);
}

BOOL MacInfos::OnApply() { return ApplyAndWrite(); }

// Refreshes the Mac file name each time the page comes to the front. MFC reads the Common page's
// controls when the user leaves it, so a font name edited there shows its effect here before
// Apply.
BOOL MacInfos::OnSetActive() {
  // Has to come before Show(), which copies the member into the control.
  if (KFMSheets* s = Sheets()) s->UpdateMacFileName();
  Show();
  return KFMPage::OnSetActive();
}

IMPLEMENT_DYNCREATE(SpacingTable, KFMPage)
SpacingTable::SpacingTable() : KFMPage(IDD_KFM_SPACING) {
  MapCommand(IDC_KFM_SPACEBROWSE, BN_CLICKED, [this] {
    // The first filter joins the three formats; the others narrow the choice to one each.
    BrowseInto(m_strSpacingFile, {{"*.afm;*.tfm;*.fea", "All Metrics Files (*.afm, *.tfm, *,fea)"},
                                  {"*.afm;", "AFM Files (*.afm)"},
                                  {"*.tfm;", "TFM Files (*.tfm)"},
                                  {"*.fea;", "OpenType style Feature Files (*.fea)"}});
  });
  MapCommand(IDC_KFM_SPACENONE, BN_CLICKED, [this] { Clear(m_strSpacingFile); });
}

void SpacingTable::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_KFM_CURVETOL, m_fCurveTolerance);
  // The result is 0, 1 or 2 for On, Off and VTT, and -1 if no button is set.
  DDX_Radio(dx, IDC_KFM_HINTON, m_nHintingMode);
  DDX_Text(dx, IDC_KFM_STEMTOL, m_fStemTolerance);
  DDX_Text(dx, IDC_KFM_MINSTEM, m_fMinLineStemLength);
  DDX_Text(dx, IDC_KFM_RASTER, m_nTTRasterSize);
  DDX_Text(dx, IDC_KFM_DROPOUT, m_nDropoutPpem);
  DDX_Text(dx, IDC_KFM_SWVERT, m_fSingleWidthVertical);
  DDX_Text(dx, IDC_KFM_SWHORZ, m_fSingleWidthHorizontal);
  DDX_Text(dx, IDC_KFM_CUTVERT, m_fSingleWidthCutInVertical);
  DDX_Text(dx, IDC_KFM_CUTHORZ, m_fSingleWidthCutInHorizontal);
  DDX_Text(dx, IDC_KFM_BLACKVERT, m_nMinBlackDistVertical);
  DDX_Text(dx, IDC_KFM_BLACKHORZ, m_nMinBlackDistHorizontal);
  // This field and the kerning limit are hidden in the template, so their values pass through the
  // page unchanged.
  DDX_Text(dx, IDC_KFM_SPACINGNO, m_nSpacingTableNumber);
  DDX_Text(dx, IDC_KFM_KERNLIMIT, m_fKerningLimit);
  DDX_Text(dx, IDC_KFM_SPACINGFILE, m_strSpacingFile);
}

BOOL SpacingTable::OnApply() { return ApplyAndWrite(); }

IMPLEMENT_DYNCREATE(HintingParametersPage, KFMPage)
HintingParametersPage::HintingParametersPage() : KFMPage(IDD_KFM_HINTING) {}

void HintingParametersPage::DoDataExchange(CDataExchange* dx) {
  // The key characters below are exchanged as text because each may be a number or a PostScript
  // name; nothing here checks that such a character exists.
  DDX_Check(dx, IDC_KFM_IGNOREBASE, m_bIgnoreBaselines);
  DDX_Text(dx, IDC_KFM_BASELINE, m_strBaselineChar);
  DDX_Text(dx, IDC_KFM_BASEOVER, m_strBaselineOvershootChar);
  DDX_Text(dx, IDC_KFM_ASCENDER, m_strAscenderChar);
  DDX_Text(dx, IDC_KFM_ASCOVER, m_strAscenderOvershootChar);
  DDX_Text(dx, IDC_KFM_XHEIGHT, m_strXHeightChar);
  DDX_Text(dx, IDC_KFM_XOVER, m_strXHeightOvershootChar);
  DDX_Text(dx, IDC_KFM_CAPHEIGHT, m_strCapHeightChar);
  DDX_Text(dx, IDC_KFM_CAPOVER, m_strCapHeightOvershootChar);
  DDX_Text(dx, IDC_KFM_FIGURE, m_strFigureHeightChar);
  DDX_Text(dx, IDC_KFM_FIGOVER, m_strFigureHeightOvershootChar);
  DDX_Text(dx, IDC_KFM_DESCENDER, m_strDescenderChar);
  DDX_Text(dx, IDC_KFM_UNDERLINE, m_strUnderlineChar);
}

// ---------------------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(KFMSheets, CPropertySheet)

KFMSheets::KFMSheets(int, CWnd* parent) : CPropertySheet(13032, parent) {
  // Registration comes ahead of AddPage so that the templates are known when the pages are set up.
  // The pages are members of the sheet, which therefore owns them, and the order in the list is
  // the order of the tabs.
  KFMSheetRegisterResources();
  for (CPropertyPage* p : std::initializer_list<CPropertyPage*>{&m_Common, &m_Type1, &m_Names, &m_OS2, &m_OpenType,
                                                                &m_Mac, &m_Spacing, &m_Hinting})
    AddPage(p);
}

BOOL KFMSheets::OnInitDialog() {
  // The button is looked up first because the sheet may not have one.
  if (CWnd* help = GetDlgItem(IDHELP)) help->ShowWindow(SW_HIDE);
  return CPropertySheet::OnInitDialog();
}

// Derives the Mac file name from the font name on the Common page. It works on the page members,
// so typed text counts once that page has been read, and Show() is needed to make the result
// visible.
void KFMSheets::UpdateMacFileName() {
  char name[256] = "";
  // Cut to 255 characters, which with the closing zero is as long as the name buffer.
  const std::string font = m_Common.m_strFontName.str().substr(0, 255);
  make_mac_file_name(name, font.c_str());
  m_Mac.m_strMacFileName = name;
}

// Loads the pages from info and remembers the pointer, through which OnApply stores and writes
// later; info therefore has to outlive the sheet's use. It fills members, not controls, so it
// belongs before the sheet is shown.
void KFMSheets::PutKFMInfo(KFMMFCInfo* info) {
  if (!info) return;
  const KFMFontInfo& f = info->FontInfo;
  const KFMConversionParams& c = info->ConvParams;
  m_Common.m_nBodysize = static_cast<UINT>(f.Bodysize);
  m_Common.m_strFontName = f.FontName;
  m_Common.m_strVersion = f.Version;
  m_Common.m_strCopyright = f.Copyright;
  m_Common.m_nUnderlinePosition = f.UnderlinePosition;
  m_Common.m_nUnderlineThickness = f.UnderlineThickness;
  m_Common.m_nSubScript = f.SubScript;
  m_Common.m_nSubScriptSize = f.SubScriptSize;
  m_Common.m_nSuperScript = f.SuperScript;
  m_Common.m_nSuperScriptSize = f.SuperScriptSize;
  m_Common.m_nStrikeOutOffset = f.StrikeOutOffset;
  m_Common.m_nStrikeOutWidth = f.StrikeOutWidth;
  m_Common.m_nMacStyle = IndexOf(f.MacStyle, 0, 4);
  // The weight list starts at 1, so a PCWeight of 0 shows no selection.
  m_Common.m_nPCWeight = IndexOf(f.PCWeight, 1, 9);
  m_Common.m_bIsFixedPitch = f.IsFixedPitch;

  m_Type1.m_strFamilyName = f.FamilyName;
  m_Type1.m_strFaceName = f.FaceName;
  m_Type1.m_strWeight = f.Weight;
  m_Type1.m_strFullName = f.FullName;
  m_Type1.m_strNotice = f.Notice;
  m_Type1.m_strComment = f.Comment;
  // A negative id is shown as a large number, -1 as 4294967295, and the cast in GetKFMInfo turns
  // it back.
  m_Type1.m_nUniqueID = static_cast<UINT>(f.UniqueID);
  m_Type1.m_nSlant = f.Slant;
  m_Type1.m_nInternalLeading = f.InternalLeading;
  m_Type1.m_nExternalLeading = f.ExternalLeading;

  m_Names.m_strFontFamilyName = f.FontFamilyName;
  m_Names.m_strTrueTypeID = f.TrueTypeID;
  m_Names.m_strSubfamilyName = f.SubfamilyName;
  m_Names.m_strDesignerName = f.DesignerName;
  m_Names.m_strVendorURL = f.VendorURL;
  m_Names.m_strLicenseURL = f.LicenseURL;
  m_Names.m_nAscenderHHEA = f.AscenderHHEA;
  m_Names.m_nDescenderHHEA = f.DescenderHHEA;
  m_Names.m_nLineGapHHEA = f.LineGapHHEA;

  m_OS2.m_nTypoAscender = f.TypoAscender;
  m_OS2.m_nTypoDescender = f.TypoDescender;
  m_OS2.m_nTypoLineGap = f.TypoLineGap;
  m_OS2.m_nWinAscent = f.WinAscent;
  m_OS2.m_nWinDescent = f.WinDescent;
  m_OS2.m_nSubscriptXSize = f.SubscriptXSize;
  m_OS2.m_nSuperscriptXSize = f.SuperscriptXSize;
  m_OS2.m_strVendID = f.VendID;
  m_OS2.m_nFirstCharIndex = f.FirstCharIndex;
  // A set of bits becomes a single list choice here; the other lists map one value to one index.
  m_OS2.m_nEmbedding = EmbeddingIndex(f.FsType);
  m_OS2.m_nWidthClass = IndexOf(f.WidthClass, 1, 9);
  // Class and subclass are set together, as the page builds its subclass list from the class
  // before it selects the subclass.
  m_OS2.m_nFamilyClass = IndexOf(f.FamilyClass[0], 0, 15);
  m_OS2.m_nFamilySubclass = IndexOf(f.FamilyClass[1], 0, 16);
  for (int d = 0; d < 10; ++d)
    m_OS2.m_nPanose[d] = IndexOf(f.Panose[d], 0, static_cast<int>(kfm_lists::PanoseNames(d + 1).size()));

  m_OpenType.m_bSubroutinize = c.Subroutinize;
  m_OpenType.m_strFeatureFile = c.FeatureFile;

  m_Mac.m_strFondName = f.FondName;
  m_Mac.m_nFondID = f.FondID;
  // Replaced again by UpdateMacFileName at the end, so the name shown follows FontName, not the
  // stored MacFileName.
  m_Mac.m_strMacFileName = f.MacFileName;
  m_Mac.m_nFondAscender = f.FondAscender;
  m_Mac.m_nFondDescender = f.FondDescender;
  m_Mac.m_nFondLeading = f.FondLeading;
  m_Mac.m_strType1IconFile = c.Type1IconFile;
  m_Mac.m_strTrueTypeIconFile = c.TrueTypeIconFile;
  // -1 for a value outside 0 to 3, which leaves all four buttons unset.
  m_Mac.m_nMacExportFiles = IndexOf(c.MacExportFiles, 0, 4);
  m_Mac.m_bMakeFontFamily = c.MakeFontFamily;

  m_Spacing.m_fCurveTolerance = c.CurveTolerance;
  m_Spacing.m_nHintingMode = IndexOf(c.HintingMode, 0, 3);
  m_Spacing.m_fStemTolerance = c.StemTolerance;
  m_Spacing.m_fMinLineStemLength = c.MinLineStemLength;
  m_Spacing.m_nTTRasterSize = c.TTRasterSize;
  m_Spacing.m_nDropoutPpem = c.DropoutPpem;
  m_Spacing.m_fSingleWidthVertical = c.SingleWidthVertical;
  m_Spacing.m_fSingleWidthHorizontal = c.SingleWidthHorizontal;
  m_Spacing.m_fSingleWidthCutInVertical = c.SingleWidthCutInVertical;
  m_Spacing.m_fSingleWidthCutInHorizontal = c.SingleWidthCutInHorizontal;
  m_Spacing.m_nMinBlackDistVertical = c.MinBlackDistVertical;
  m_Spacing.m_nMinBlackDistHorizontal = c.MinBlackDistHorizontal;
  m_Spacing.m_nSpacingTableNumber = c.SpacingTableNumber;
  m_Spacing.m_fKerningLimit = c.KerningLimit;
  m_Spacing.m_strSpacingFile = c.SpacingFile;

  m_Hinting.m_bIgnoreBaselines = c.IgnoreBaselines;
  m_Hinting.m_strBaselineChar = c.BaselineChar;
  m_Hinting.m_strBaselineOvershootChar = c.BaselineOvershootChar;
  m_Hinting.m_strAscenderChar = c.AscenderChar;
  m_Hinting.m_strAscenderOvershootChar = c.AscenderOvershootChar;
  m_Hinting.m_strXHeightChar = c.XHeightChar;
  m_Hinting.m_strXHeightOvershootChar = c.XHeightOvershootChar;
  m_Hinting.m_strCapHeightChar = c.CapHeightChar;
  m_Hinting.m_strCapHeightOvershootChar = c.CapHeightOvershootChar;
  m_Hinting.m_strFigureHeightChar = c.FigureHeightChar;
  m_Hinting.m_strFigureHeightOvershootChar = c.FigureHeightOvershootChar;
  m_Hinting.m_strDescenderChar = c.DescenderChar;
  m_Hinting.m_strUnderlineChar = c.UnderlineChar;

  m_pInfo = info;
  // Placed last because it needs the font name that was copied to the Common page above.
  UpdateMacFileName();
}

// Copies the page members back into info. It does not read controls, so edited pages must have
// exchanged their data before. Pages that were not opened still hold what PutKFMInfo gave them and
// return it unchanged. Fields without a control, such as Ascender or GaspRange, are not touched.
void KFMSheets::GetKFMInfo(KFMMFCInfo* info) {
  if (!info) return;
  // Run first, so that the MacFileName stored below matches the font name stored with it.
  UpdateMacFileName();
  KFMFontInfo& f = info->FontInfo;
  KFMConversionParams& c = info->ConvParams;
  f.FontName = m_Common.m_strFontName;
  f.Version = m_Common.m_strVersion;
  f.Copyright = m_Common.m_strCopyright;
  f.UnderlinePosition = m_Common.m_nUnderlinePosition;
  f.UnderlineThickness = m_Common.m_nUnderlineThickness;
  f.SubScript = m_Common.m_nSubScript;
  f.SubScriptSize = m_Common.m_nSubScriptSize;
  f.SuperScript = m_Common.m_nSuperScript;
  f.SuperScriptSize = m_Common.m_nSuperScriptSize;
  f.StrikeOutOffset = m_Common.m_nStrikeOutOffset;
  f.StrikeOutWidth = m_Common.m_nStrikeOutWidth;
  // For the lists ValueOf leaves the old value in place when nothing is selected, so an unlisted
  // value is not replaced by -1.
  ValueOf(m_Common.m_nMacStyle, 0, 4, f.MacStyle);
  ValueOf(m_Common.m_nPCWeight, 1, 9, f.PCWeight);
  f.IsFixedPitch = m_Common.m_bIsFixedPitch;

  f.FamilyName = m_Type1.m_strFamilyName;
  f.FaceName = m_Type1.m_strFaceName;
  f.Weight = m_Type1.m_strWeight;
  f.FullName = m_Type1.m_strFullName;
  f.Notice = m_Type1.m_strNotice;
  f.Comment = m_Type1.m_strComment;
  f.UniqueID = static_cast<int>(m_Type1.m_nUniqueID);
  f.Slant = m_Type1.m_nSlant;
  f.InternalLeading = m_Type1.m_nInternalLeading;
  f.ExternalLeading = m_Type1.m_nExternalLeading;

  f.FontFamilyName = m_Names.m_strFontFamilyName;
  f.TrueTypeID = m_Names.m_strTrueTypeID;
  f.SubfamilyName = m_Names.m_strSubfamilyName;
  f.DesignerName = m_Names.m_strDesignerName;
  f.VendorURL = m_Names.m_strVendorURL;
  f.LicenseURL = m_Names.m_strLicenseURL;
  f.AscenderHHEA = m_Names.m_nAscenderHHEA;
  f.DescenderHHEA = m_Names.m_nDescenderHHEA;
  f.LineGapHHEA = m_Names.m_nLineGapHHEA;

  f.TypoAscender = m_OS2.m_nTypoAscender;
  f.TypoDescender = m_OS2.m_nTypoDescender;
  f.TypoLineGap = m_OS2.m_nTypoLineGap;
  f.WinAscent = m_OS2.m_nWinAscent;
  f.WinDescent = m_OS2.m_nWinDescent;
  f.SubscriptXSize = m_OS2.m_nSubscriptXSize;
  f.SuperscriptXSize = m_OS2.m_nSuperscriptXSize;
  f.VendID = m_OS2.m_strVendID;
  f.FirstCharIndex = m_OS2.m_nFirstCharIndex;
  // Looked up in a table because the values 0, 2, 4 and 8 are not evenly spaced, which ValueOf
  // requires. Without a selection FsType stays as it was.
  if (m_OS2.m_nEmbedding >= 0 && m_OS2.m_nEmbedding < 4) f.FsType = kFsTypes[m_OS2.m_nEmbedding];
  ValueOf(m_OS2.m_nWidthClass, 1, 9, f.WidthClass);
  ValueOf(m_OS2.m_nFamilyClass, 0, 15, f.FamilyClass[0]);
  // Uses 16, the fixed length of the list that FamilySubclasses builds for any class.
  ValueOf(m_OS2.m_nFamilySubclass, 0, 16, f.FamilyClass[1]);
  for (int d = 0; d < 10; ++d)
    ValueOf(m_OS2.m_nPanose[d], 0, static_cast<int>(kfm_lists::PanoseNames(d + 1).size()), f.Panose[d]);

  c.Subroutinize = m_OpenType.m_bSubroutinize;
  c.FeatureFile = m_OpenType.m_strFeatureFile;

  f.FondName = m_Mac.m_strFondName;
  f.FondID = m_Mac.m_nFondID;
  f.MacFileName = m_Mac.m_strMacFileName;
  f.FondAscender = m_Mac.m_nFondAscender;
  f.FondDescender = m_Mac.m_nFondDescender;
  f.FondLeading = m_Mac.m_nFondLeading;
  c.Type1IconFile = m_Mac.m_strType1IconFile;
  c.TrueTypeIconFile = m_Mac.m_strTrueTypeIconFile;
  // An unset radio group gives -1 and keeps the old choice, just as a list without selection does.
  ValueOf(m_Mac.m_nMacExportFiles, 0, 4, c.MacExportFiles);
  c.MakeFontFamily = m_Mac.m_bMakeFontFamily;

  c.CurveTolerance = m_Spacing.m_fCurveTolerance;
  ValueOf(m_Spacing.m_nHintingMode, 0, 3, c.HintingMode);
  c.StemTolerance = m_Spacing.m_fStemTolerance;
  c.MinLineStemLength = m_Spacing.m_fMinLineStemLength;
  c.TTRasterSize = m_Spacing.m_nTTRasterSize;
  c.DropoutPpem = m_Spacing.m_nDropoutPpem;
  c.SingleWidthVertical = m_Spacing.m_fSingleWidthVertical;
  c.SingleWidthHorizontal = m_Spacing.m_fSingleWidthHorizontal;
  c.SingleWidthCutInVertical = m_Spacing.m_fSingleWidthCutInVertical;
  c.SingleWidthCutInHorizontal = m_Spacing.m_fSingleWidthCutInHorizontal;
  c.MinBlackDistVertical = m_Spacing.m_nMinBlackDistVertical;
  c.MinBlackDistHorizontal = m_Spacing.m_nMinBlackDistHorizontal;
  c.SpacingTableNumber = m_Spacing.m_nSpacingTableNumber;
  c.KerningLimit = m_Spacing.m_fKerningLimit;
  c.SpacingFile = m_Spacing.m_strSpacingFile;

  c.IgnoreBaselines = m_Hinting.m_bIgnoreBaselines;
  c.BaselineChar = m_Hinting.m_strBaselineChar;
  c.BaselineOvershootChar = m_Hinting.m_strBaselineOvershootChar;
  c.AscenderChar = m_Hinting.m_strAscenderChar;
  c.AscenderOvershootChar = m_Hinting.m_strAscenderOvershootChar;
  c.XHeightChar = m_Hinting.m_strXHeightChar;
  c.XHeightOvershootChar = m_Hinting.m_strXHeightOvershootChar;
  c.CapHeightChar = m_Hinting.m_strCapHeightChar;
  c.CapHeightOvershootChar = m_Hinting.m_strCapHeightOvershootChar;
  c.FigureHeightChar = m_Hinting.m_strFigureHeightChar;
  c.FigureHeightOvershootChar = m_Hinting.m_strFigureHeightOvershootChar;
  c.DescenderChar = m_Hinting.m_strDescenderChar;
  c.UnderlineChar = m_Hinting.m_strUnderlineChar;

  // Derived values no page shows.
  f.UnderlineOffset = fontinfo::round_half_away(f.UnderlinePosition + f.UnderlineThickness / 2.0);
  f.UnderlineWidth = f.UnderlineThickness;
}

// Called by the pages through ApplyAndWrite. Does nothing until PutKFMInfo has supplied an info
// object.
void KFMSheets::OnApply() {
  if (!m_pInfo) return;
  // Must come before the two writes, which take their values from the info object and not from the
  // pages.
  GetKFMInfo(m_pInfo);
  m_pInfo->WriteKFMFile(m_pInfo->KFMFile);
  m_pInfo->WritePARFile(m_pInfo->PARFile);
}
