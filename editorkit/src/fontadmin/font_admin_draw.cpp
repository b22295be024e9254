// The font administration window's code tables, header controls and painting: the
// CHA columns that map the 256 cells to character numbers, the labels of the cells and
// the grey images of the characters.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "afx_filedlg.h"
#include "cha_list.h"
#include "font_admin_window.h"
#include "font_document.h"
#include "glyph_header.h"
#include "grey_bitmap.h"
#include "heptal.h"
#include "outline_toolbox.h"

namespace fontadmin {

// The code-page name tables: CHA column key and code-page name.
#define KORRIN_CODE_PAGES                                                                     \
  {"UNINum", "Unicode"}, {"KorrinNum", "Korrin-Number"}, {"UNINumUp", "UnicodeUp"},           \
      {"ANNum", "PC-AnsiNumber"}, {"QDNum", "MAC-QDNumber"}, {"ANNumLat1", "PC-West"},        \
      {"QDNumLat1", "MAC-West"}, {"ANNumLat2", "PC-East"}, {"QDNumLat2", "MAC-East"},         \
      {"ANNumGr", "PC-Greek"}, {"QDNumGr", "MAC-Greek"}, {"ANNumTu", "PC-Turkish"},           \
      {"QDNumTu", "MAC-Turkish"}, {"ANNumCy", "PC-Cyrillic"}, {"QDNumCy", "MAC-Cyrillic"},    \
      {"ANNumHe", "PC-Hebrew"}, {"QDNumHe", "MAC-Hebrew"}, {"ANNumBa", "PC-Baltic"},          \
      {"QDNumRo", "MAC-Romanian"}, {"ANNumSym", "PC-Symbol"}, {"QDNumSym", "MAC-Symbol"},     \
      {"ANNumKazahk", "PC-Kazahk"}, {"QDNumKazahk", "MAC-Kazahk"}
// The array length has to agree with the count of 23 that the one-argument MapCodePageName passes,
// because the search loop runs on that count alone.
const editorkit::CodePageName kQkCodePages[23] = {KORRIN_CODE_PAGES};
const editorkit::CodePageName kBeCodePages[25] = {KORRIN_CODE_PAGES, {"ANNumUzbek", "PC-Uzbek"},
                                                  {"QDNumUzbek", "MAC-Uzbek"}};
#undef KORRIN_CODE_PAGES

namespace {

// Code page 1252 from 128 to 159 (0 where the code page has no character).
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// Mac OS Roman from 128 to 255.
constexpr std::uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

// Encodes one code point in one to three bytes, which is enough for values below 0x10000 such as
// those in the two tables above. For 0x20AC the lead byte is 0xE0 | 2 = 0xE2, followed by 0x80 |
// 0x02 = 0x82 and 0x80 | 0x2C = 0xAC.
std::string Utf8(std::uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Indexed directly by the codes 0 to 31, so the order and the count of 32 must be kept.
const char* const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",   "HT", "LF",
                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3",  "DC4", "NAK",
                                       "SYN", "ETB", "CANX", "EM", "SUB", "ESC ", "FS", "GS",  "RS",   "US"};

// Holds the label texts by code. The constructor fills ansi first because the first half of
// quickDraw is copied from it.
struct LabelTables {
  std::array<std::string, 256> ansi, quickDraw;
  LabelTables() {
    for (int i = 0; i < 256; ++i) {
      std::string& a = ansi[static_cast<size_t>(i)];
      // The first matching branch wins, so the special codes must stand before the general ranges.
      // The blanks at 129, 141, 143, 144 and 157 are the zero entries of kCp1252High; without that
      // branch Utf8(0) would put a NUL byte in the label. Code 150 reaches the table as index 22
      // and gives 0x2013, while codes above 160 are their own code points.
      if (i < 32) a = kControlNames[i];
      else if (i == 32) a = "SP";
      else if (i == 127) a = "DEL";
      else if (i == 128) a = "Euro";
      else if (i == 129 || i == 141 || i == 143 || i == 144 || i == 157) a = " ";
      else if (i == 160) a = "";
      else if (i == 38) a = "&&";
      else if (i == 44 || i == 49 || i == 68) a = std::string(1, static_cast<char>(i)) + " ";
      else if (i < 128) a = std::string(1, static_cast<char>(i));
      else if (i < 160) a = Utf8(kCp1252High[i - 128]);
      else a = Utf8(static_cast<std::uint32_t>(i));
    }
    // Codes 1 to 127 share the ANSI labels, including the doubled ampersand at 38. From 128 on,
    // the index into kMacRoman is the code minus 128.
    for (int i = 0; i < 256; ++i) {
      std::string& q = quickDraw[static_cast<size_t>(i)];
      if (i == 0) q = "ABC";
      else if (i < 128) q = ansi[static_cast<size_t>(i)];
      else q = Utf8(kMacRoman[i - 128]);
    }
    // These replace entries the loop above has just written, so they must be applied after it.
    // Code 173, for example, first receives kMacRoman[45], the sign 0x2260, and then becomes the
    // plain text "!=".
    const std::pair<int, std::string> exceptions[] = {
        {171, Utf8(0x2019)}, {172, Utf8(0x201D)}, {253, Utf8(0x201D)}, {173, "!="},   {176, "oo"},
        {178, "<="},         {179, ">="},         {182, "delta"},      {183, "Sigma"}, {184, "Pi"},
        {185, "pi"},         {186, "Sum"},        {189, "Omega"},      {195, "sqrt"},  {197, Utf8(0x02DC) + "="},
        {198, "Delta"},      {202, " "},          {215, " "},          {245, " "},     {249, " "},
        {254, " "},          {255, " "},          {218, "/"},          {219, "Euro"},  {220, "<"},
        {221, ">"},          {222, "fi"},         {223, "fl"},         {240, "apple"}, {246, "^"},
        {247, "~"},          {248, "-"},          {250, Utf8(0x00B7)}, {251, Utf8(0x00B0)}};
    for (const auto& [code, text] : exceptions) quickDraw[static_cast<size_t>(code)] = text;
  }
};
// The tables are built on the first call and live until the program ends, which is why AnsiLabel
// and QuickDrawLabel can hand out bare pointers into them.
const LabelTables& Labels() {
  static const LabelTables tables;
  return tables;
}
}  // namespace

// The mask keeps the index inside the 256 entries: 256 wraps to 0 and -1 to 255. The caller must
// not free the returned text.
const char* AnsiLabel(int code) { return Labels().ansi[static_cast<size_t>(code & 0xFF)].c_str(); }
const char* QuickDrawLabel(int code) { return Labels().quickDraw[static_cast<size_t>(code & 0xFF)].c_str(); }

std::string MapCodePageName(const std::string& name) { return MapCodePageName(name, kQkCodePages, 23); }

// Works in both directions: "ANNumLat1" gives "PC-West", and "PC-West" gives "ANNumLat1". The loop
// does not stop at a match, so a later pair would override an earlier one. An unknown name gives
// an empty string, which callers test for.
std::string MapCodePageName(const std::string& name, const editorkit::CodePageName* pairs, int count) {
  std::string found;
  for (int k = 0; k < count; ++k) {
    if (name == pairs[k].key) found = pairs[k].name;
    if (name == pairs[k].name) found = pairs[k].key;
  }
  return found;
}

// The header word is signed but the size is read as unsigned, so -25536 means 40000. A stored 0
// stands for 15000, which also keeps the result above zero for the divisions by B.
int BodySizeOf(std::int16_t word) {
  const int b = static_cast<std::uint16_t>(word);
  return b == 0 ? 15000 : b;
}

// Half of the space left beside a glyph of width W in a body of B, measured on a 32 unit cell.
// With B = 15000 and W = 9000, 6000 * 32 / 15000 is 12 and the offset 6. A glyph wider than the
// body gives zero or a negative offset.
int GlyphOffset(int B, int W) { return B > 0 ? ((B - W) * 32 / B) / 2 : 0; }


}  // namespace fontadmin

namespace editorkit {

// ------------------------------------------------------------------ code tables

int FontAdminFrm::CurrentPage() const {
  // The two lists are the high and low hex digits of the page: entries 2 and 1 give page 33, whose
  // codes start at 0x2100. GetCurSel returns -1 when nothing is chosen, and max turns that into 0.
  if (!m_pUnicodeHighCombo || !m_pUnicodeLowCombo) return 0;
  return 16 * std::max(0, m_pUnicodeHighCombo->GetCurSel()) + std::max(0, m_pUnicodeLowCombo->GetCurSel());
}

// Fills m_nCharNumber, the character number behind each of the 256 cells, where 0 means that the
// cell has none. The numbers come from the column named by key, or from the page itself if the
// file cannot be read.
void FontAdminFrm::LoadCodeTable(const std::string& chaPath, const std::string& key) {
  std::fill(std::begin(m_nCharNumber), std::end(m_nCharNumber), 0);
  const int page = CurrentPage();
  // Here the code is taken as the character number. On page 0 cell 65 gets 65 and cell 0 stays
  // without a number; on page 255 the last cell would be 65535 and stays at 0 too.
  auto byPage = [this, page] {
    for (int i = 0; i < 256; ++i) {
      const int code = page * 256 + i;
      m_nCharNumber[i] = code >= 1 && code <= 65534 ? code : 0;
    }
  };
  CHALIST table;
  chalist_init(&table);
  if (fontadmin::ReadLayoutFile(m_table, chaPath.c_str(), &table) != 0) {
    chalist_free(&table);
    byPage();
    return;
  }
  // K is the column searched and R the column the answer is taken from.
  const int K = chalist_find_key(table, key.c_str()), R = chalist_find_key(table, "KorrinNum");
  if (key == "KorrinNum") {
    byPage();
  } else {
    // The lookup receives the code by address, so the width of the integer has to suit the column:
    // 16 bits for these two keys, 32 bits for the others.
    const bool shortKey = key == "ANNum" || key == "QDNum";
    for (int i = 0; i < 256; ++i) {
      // UNINum is the one looked-up column that moves with the page. The others are looked up with
      // the bare cell index 0 to 255.
      const int code = key == "UNINum" ? page * 256 + i : i;
      std::int16_t count = 0;
      std::int32_t result = 0;
      if (shortKey) {
        const auto k16 = static_cast<std::int16_t>(code);
        chalist_lookup(table, K, R, &k16, &count, &result, 1);
      } else {
        const std::int32_t k32 = code;
        chalist_lookup(table, K, R, &k32, &count, &result, 1);
      }
      // Code 0 is dropped even when the table holds an entry for it, so cell 0 has no character on
      // page 0.
      m_nCharNumber[i] = result != 0 && code > 0 ? result : 0;
    }
  }
  chalist_free(&table);
}

namespace {
// An absent list and a list without a selection both give an empty string, which the handlers
// below take as nothing chosen.
std::string SelectedText(CComboBox* list) {
  CString text;
  if (list && list->GetCurSel() >= 0) list->GetLBText(list->GetCurSel(), text);
  return text.str();
}
}  // namespace

// Sets a fitting number display before the table is loaded. "Unicode" must match exactly, while
// the PC and MAC pages are told by their prefix; a name such as "Korrin-Number" leaves the display
// as it is.
void FontAdminFrm::OnSelchangeCombo7888() {
  const std::string name = SelectedText(m_pCodePageCombo);
  if (name.empty()) return;  // no code page chosen: the table stays
  if (name == "Unicode") m_pNumberDisplayCombo->SelectString(-1, "HEX");
  else if (name.rfind("PC", 0) == 0) m_pNumberDisplayCombo->SelectString(-1, "ANSI");
  else if (name.rfind("MAC", 0) == 0) m_pNumberDisplayCombo->SelectString(-1, "QUICKDRAW");
  const std::string key = fontadmin::MapCodePageName(name, m_table.codePages, m_table.codePageCount);
  // A name without a pair is used as the column key itself.
  m_strCodeColumn = key.empty() ? name : key;
  LoadCodeTable(m_strChaFile, m_strCodeColumn);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

// Reloads the table for the chosen code page, so that LoadCodeTable picks up the current page
// again. Unlike the code page handler it leaves the number display alone.
void FontAdminFrm::OnSelchangeCombo7890() {
  const std::string name = SelectedText(m_pCodePageCombo);
  if (name.empty()) return;
  const std::string key = fontadmin::MapCodePageName(name, m_table.codePages, m_table.codePageCount);
  m_strCodeColumn = key.empty() ? name : key;
  LoadCodeTable(m_strChaFile, m_strCodeColumn);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnSelchangeCombo7891() { OnSelchangeCombo7890(); }

// A repaint is enough here, because DrawCell works out the label from the display list each time
// and the character numbers do not depend on it.
void FontAdminFrm::OnSelchangeCombo7889() {
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

void FontAdminFrm::OnLoadChaFile() {
  CFileDialog dlg(TRUE, "*.cha", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  "Cha Files (*.cha)|*.cha|All Files (*.*)|*.*||", m_pClient.get());
  if (dlg.DoModal() != IDOK) return;
  const std::string chosen = dlg.GetPathName().str();
  CHALIST table;
  chalist_init(&table);
  // A file that cannot be read leaves the window on its previous layout file.
  if (fontadmin::ReadLayoutFile(m_table, chosen.c_str(), &table) != 0) {
    chalist_free(&table);
    AfxMessageBox("Sorry, cannot open " + chosen, MB_OK);
    return;
  }
  // Stored only after a successful read, because the code page handlers load the table from this
  // path again.
  m_strChaFile = chosen;
  {
    // The list is rebuilt from the columns the new file has. Columns that have no name in the code
    // page table are left out.
    m_pCodePageCombo->ResetContent();
    bool west = false, qd = false, korrin = false;
    for (int k = 0; k < table.sNoOfKeys; ++k) {
      const std::string column = table.pChaColomn[k].name ? table.pChaColomn[k].name : "";
      const std::string name = fontadmin::MapCodePageName(column, m_table.codePages, m_table.codePageCount);
      if (name.empty()) continue;
      m_pCodePageCombo->AddString(name.c_str());
      west |= column == "ANNumLat1";
      qd |= column == "QDNum";
      korrin |= column == "KorrinNum";
    }
    // Order of preference when the file offers several of these columns. A file with both
    // ANNumLat1 and QDNum opens on "PC-West".
    const char* choice = west ? "PC-West" : qd ? "MAC-QDNumber" : korrin ? "Korrin-Number" : nullptr;
    if (choice) {
      m_pCodePageCombo->SelectString(-1, choice);
      m_strCodeColumn = fontadmin::MapCodePageName(choice, m_table.codePages, m_table.codePageCount);
      // Reads the file a second time through its path; the table opened here serves just to list
      // the columns.
      LoadCodeTable(m_strChaFile, m_strCodeColumn);
    }
  }
  chalist_free(&table);
  std::fill(std::begin(m_bRepaint), std::end(m_bRepaint), 1);
  if (m_pClient) m_pClient->Invalidate(TRUE);
}

// ------------------------------------------------------------------ painting

std::string FontAdminFrm::CellLabel(int i, const std::string& display, int page) const {
  // Stays empty for a display name that none of the branches knows, and the cell then has no
  // label.
  char text[32] = "";
  // Read as unsigned, so that numbers above 32767 do not come out negative.
  const int n = static_cast<std::uint16_t>(m_nCharNumber[i]);
  if (display == "HEX") {
    // Page 0 shows two digits and other pages four: cell 5 is "05" on page 0 and "2005" on page
    // 32.
    if (page == 0) std::snprintf(text, sizeof text, "%02X", i);
    else std::snprintf(text, sizeof text, "%04X", page * 256 + i);
  } else if (display == "Korrin") {
    if (n == 0) return "undef";
    std::snprintf(text, sizeof text, "%d", n);
  } else if (display == "ANSI") {
    return fontadmin::AnsiLabel(i);
  } else if (display == "QUICKDRAW") {
    return fontadmin::QuickDrawLabel(i);
  } else if (display == "DECIMAL") {
    std::snprintf(text, sizeof text, "%d", page == 0 ? i : page * 256 + i);
  }
  return text;
}

namespace {
// A label as drawn: "&&" shows one ampersand.
std::string Shown(std::string s) {
  // After one ampersand is erased the search resumes behind the one that is kept, so a kept sign
  // is not paired again: "&&&&" becomes "&&", not "&".
  for (size_t at = s.find("&&"); at != std::string::npos; at = s.find("&&", at + 1)) s.erase(at, 1);
  return s;
}

void MakeArial(CFont& font, CDC* dc, int points) {
  LOGFONT lf{};
  // A negative height asks for the character height without the internal leading. The integer
  // division drops the fraction: 8 points at 96 dpi give -768 / 72 = -10.
  lf.lfHeight = -points * dc->GetDeviceCaps(LOGPIXELSY) / 72;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  font.CreateFontIndirect(&lf);
}

}  // namespace

// Every paint draws the whole window: the toolkit composes each paint from scratch, so
// the header labels and all cells are drawn each time (the repaint marks are cleared).
void FontAdminFrm::OnPaint(CDC* dc) {
  OnEraseBkgnd(dc);
  CFont font;
  MakeArial(font, dc, 8);
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  if (m_pDocument) {
    const CString path = m_pDocument->GetPathName();
    CString caption;
    GetWindowText(caption);
    // The title is set only when it differs from the path, which spares a caption change on each
    // paint.
    if (caption.str() != path.str()) SetWindowText(path);
    const char* labels[4] = {"Select layout file", "Codepage", "Number Display", "Unicode Page"};
    const CRect places[4] = {CRect(15, 2, 100, 12), CRect(110, 2, 240, 12), CRect(260, 2, 360, 12),
                             CRect(390, 2, 500, 12)};
    for (int k = 0; k < 4; ++k) {
      CRect r = places[k];
      dc->DrawText(labels[k], static_cast<int>(std::strlen(labels[k])), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc->SelectObject(&white);
    ScopedCoverageTable coverage;
    for (int i = 0; i < 256; ++i) {
      DrawCell(dc, i);
      m_bRepaint[i] = 0;
    }
    dc->SelectObject(oldBrush);
  }
  // The old mode and font go back before the local font is destroyed, so the device context is not
  // left holding a deleted object.
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

// Draws one cell: a box of 30 by 30 with the glyph, and below it a band with the label. The fill
// of the box shows the state: dark grey without a character number, light grey for a character the
// font lacks, pink when selected, white otherwise.
void FontAdminFrm::DrawCell(CDC* dc, int i) {
  int x0, glyphBottom, right, y0, bandBottom;
  GetCellRect(i, x0, glyphBottom, right, y0, bandBottom);
  // A cell that starts at 20 or higher up is skipped, so it does not paint over the header labels,
  // which lie between 2 and 12.
  if (y0 <= 20) return;
  CFont font;
  MakeArial(font, dc, 7);
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CBrush white(RGB(255, 255, 255));
  CBrush* oldBrush = dc->SelectObject(&white);
  // The band starts one pixel above the lower edge of the box, so their frames overlap. With y0 =
  // 100 the box covers 100 to 130 and the band 129 to 145.
  CRect band(x0, y0 + 29, x0 + 30, y0 + 45);
  dc->Rectangle(&band);
  const int n = static_cast<std::uint16_t>(m_nCharNumber[i]);
  // Must agree with LoadCodeTable: the page counts for these two columns, and the others label
  // their cells 0 to 255.
  const int page = m_strCodeColumn == "UNINum" || m_strCodeColumn == "KorrinNum" ? CurrentPage() : 0;
  const std::string label = Shown(CellLabel(i, SelectedText(m_pNumberDisplayCombo), page));
  auto drawLabel = [&] {
    CRect r = band;
    dc->DrawText(label.c_str(), static_cast<int>(label.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  drawLabel();
  CRect box(x0, y0, x0 + 30, y0 + 30);
  if (n == 0) {
    CBrush dark(RGB(102, 102, 102));
    dc->SelectObject(&dark);
    dc->Rectangle(&box);
    // The white brush is selected again before the local brush goes out of scope; the other two
    // branches do the same.
    dc->SelectObject(&white);
    // A cell that lost its character number through a new code table also loses its selection
    // here.
    m_bSelected[i] = 0;
  } else if (!m_bSelected[i] && !CharExists(n)) {
    CBrush light(RGB(204, 204, 204));
    dc->SelectObject(&light);
    dc->Rectangle(&box);
    dc->SelectObject(&white);
  } else {
    CBrush face(m_bSelected[i] ? RGB(255, 153, 153) : RGB(255, 255, 255));
    dc->SelectObject(&face);
    dc->Rectangle(&box);
    dc->Rectangle(&band);
    dc->SelectObject(&white);
    // The label is drawn a second time because the band has just been filled again with the face
    // colour.
    drawLabel();
    if (CharExists(n) && m_pDocument) {
      QKCharData glyph;
      m_table.read(&m_pDocument->m_file, n, &glyph);
      // The status left in the file by the read decides: after a failed read the cell keeps its
      // empty box.
      if (m_pDocument->m_file.m_nStatus == 0) DrawCellGlyph(dc, x0, y0 + 30, &glyph, 30, 30);
    }
  }
  dc->SelectObject(oldBrush);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

}  // namespace editorkit

namespace fontadmin {
// Scratch buffers for the renderer, kept from one cell to the next so that they are not allocated
// for each image.
struct RenderWork {
  std::vector<std::uint8_t> pixels, bits;
  std::vector<std::int16_t> crossings, parity;
  std::vector<std::int32_t> columns;
  std::vector<float> sx, sy;
};
// Defined out of line because the struct is complete only in this source; a delete elsewhere would
// see an incomplete type.
void RenderWorkDeleter::operator()(RenderWork* work) const { delete work; }
std::unique_ptr<RenderWork, RenderWorkDeleter> MakeRenderWork() {
  return std::unique_ptr<RenderWork, RenderWorkDeleter>(new RenderWork);
}

// Renders the glyph into a grey image from scaled copies, leaving the character's own points as
// they are. Without points, handles or a positive body size it returns the image as constructed.
// The buffers come from work, or from a local set when work is null.
GreyImage RenderCellImage(const QKCharData& glyphIn, int B, int D, int width, int height, RenderWork* work) {
  GreyImage out;
  auto* charData = const_cast<QKCharData*>(&glyphIn);
  const int n = charData->PointCount();
  if (n <= 0 || !charData->m_hX || !charData->m_hY || !charData->m_hKinds || B <= 0) return out;
  // Brings the body size to 12000 units. With B = 15000 the factor is 0.8, and a coordinate of
  // 7500 becomes 6000.
  const float f = 12000.0f / static_cast<float>(B);
  // Copies of the character, scaled to the renderer's em.
  const size_t room = static_cast<size_t>(n) + 4;
  // The four spare entries behind the last point stay zero.
  std::vector<short> kinds(room, 0);
  std::vector<float> x(room, 0.0f), y(room, 0.0f), header(17, 0.0f);
  size_t have = 0;
  {
    HandleClass k(charData->m_hKinds, 1), hx(charData->m_hX, 1), hy(charData->m_hY, 1);
    const auto* pk = static_cast<const short*>(k.Lock());
    const auto* px = static_cast<const float*>(hx.Lock());
    const auto* py = static_cast<const float*>(hy.Lock());
    // The point count is limited to what the three memory blocks really hold. With 100 points
    // announced but an x block of 320 bytes, 80 points are used, and the loop does not read past
    // the block.
    have = std::min<size_t>(static_cast<size_t>(n), std::min({GlobalSize(charData->m_hKinds) / sizeof(short),
                                                              GlobalSize(charData->m_hX) / sizeof(float),
                                                              GlobalSize(charData->m_hY) / sizeof(float)}));
    for (size_t i = 0; i < have; ++i) {
      kinds[i] = pk[i];
      x[i] = px[i] * f;
      y[i] = py[i] * f;
    }
  }
  Jorrel_CopyCharHeader(charData, header.data());
  // These header words are measures like the coordinates and need the same factor. The inner cast
  // cuts the fraction: 1001 * 0.8 gives 800.
  for (size_t w : {8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u}) header[w] = static_cast<float>(static_cast<int>(header[w] * f));
  std::vector<std::int16_t> area(2 + 6 * room, 0);
  std::vector<float> pc(room), ps(room), pg(room), pc0(room), ps0(room), pds(room);
  RenderWork own;
  RenderWork& wk = work ? *work : own;
  // Room for an image of the asked size (a printed cell is larger than a window's).
  const size_t wide = static_cast<size_t>(std::max(width, 1)) + 16, high = static_cast<size_t>(std::max(height, 1));
  // The buffers grow but do not shrink, so a large image leaves enough room for the smaller ones
  // after it.
  auto atLeast = [](auto& v, size_t size) {
    if (v.size() < size) v.resize(size);
  };
  // The fixed size covers window cells: 30 by 30 needs 2 * 46 * 30 = 2760 bytes. An image of 400
  // by 400 needs 2 * 416 * 400 = 332800 and goes beyond it.
  atLeast(wk.pixels, std::max<size_t>(250000, 2 * wide * high));
  atLeast(wk.bits, std::max<size_t>(120000, 2 * wide * high * 2 + 64));
  atLeast(wk.crossings, 500000);
  atLeast(wk.parity, 100000);
  atLeast(wk.columns, 30000);
  atLeast(wk.sx, std::max<size_t>(room, 15000));
  atLeast(wk.sy, std::max<size_t>(room, 15000));
  auto& pixels = wk.pixels;
  auto& bits = wk.bits;
  auto& crossings = wk.crossings;
  auto& parity = wk.parity;
  auto& columns = wk.columns;
  auto& sx = wk.sx;
  auto& sy = wk.sy;
  // The baseline is four times the distance D expressed in pixels: width 30, D = 3000 and B =
  // 15000 give 360000 / 15000 = 24. B was checked to be positive at the top.
  int count = static_cast<int>(have), w = width, h = height, baseline = width * D * 4 / B;
  OutlineToGreyBitmapSized(header.data(), area.data(), count, kinds.data(), x.data(), y.data(), w, h, pixels.data(),
                           pixels.size(), pc.data(), ps.data(), pg.data(), pc0.data(), ps0.data(), pds.data(),
                           bits.data(), bits.size(), crossings.data(), static_cast<int>(crossings.size()),
                           parity.data(), columns.data(), static_cast<int>(columns.size()), sx.data(), sy.data(),
                           out.red, out.green, out.blue, baseline);
  if (w > 0 && h > 0) {
    out.width = w;
    out.height = h;
    // The rows are taken without padding, w * h bytes in total. They must be copied, because the
    // next call writes over the shared pixel buffer.
    out.pixels.assign(pixels.begin(), pixels.begin() + static_cast<long>(static_cast<size_t>(w) * static_cast<size_t>(h)));
  }
  return out;
}
}  // namespace fontadmin

namespace editorkit {

// Draws a glyph into the cell whose lower left corner is given. It leaves the cell as it is when
// the outline cannot be converted or the image comes back empty.
void FontAdminFrm::DrawCellGlyph(CDC* dc, int left, int bottom, QKCharData* charData, int width, int height) {
  if (!dc || !charData || !m_pDocument) return;
  const int B = fontadmin::BodySizeOf(m_pDocument->m_header.Word(QKFontHeader::kBodySize));
  const int D = static_cast<std::uint16_t>(m_pDocument->m_header.Word(QKFontHeader::kDistance));
  // Made on the first glyph drawn and then kept by the window, so a repaint of 256 cells shares
  // one set of buffers.
  if (!m_pRenderWork) m_pRenderWork = fontadmin::MakeRenderWork();
  // A Bezier outline is drawn as the special points it makes.
  QKCharData special;
  const QKCharData* drawn = charData;
  if (m_table.bezierOutlines) {
    if (!fontadmin::BezierCellOutline(*charData, special)) return;
    drawn = &special;
  }
  const fontadmin::GreyImage image = fontadmin::RenderCellImage(*drawn, B, D, width, height, m_pRenderWork.get());
  if (image.width <= 0) return;
  const int saved = dc->SaveDC();
  // The origin moves to the lower left corner of the cell, so y runs from -height at the top to 0
  // at the bottom. The clip keeps wide or shifted glyphs out of the neighbouring cells.
  dc->SetViewportOrg(dc->GetViewportOrg().x + left, dc->GetViewportOrg().y + bottom);
  dc->IntersectClipRect(0, -height, width, 0);
  // Uses the width from the unscaled header, since B is in the same units; RenderCellImage scaled
  // just its own copy.
  const int xoff = fontadmin::GlyphOffset(B, charData->m_header[10]);
  const std::vector<std::uint8_t> block =
      fontadmin::MakeGreyDib(image.pixels.data(), image.width, image.height, image.red, image.green, image.blue);
  CDib dib;
  // The block is laid out like a bitmap file: 14 bytes of file header, 40 of info header up to 54,
  // then 256 palette entries of 4 bytes up to 1078, where the pixels begin.
  if (dib.LoadFromMemory(block.data(), block.data() + 14, block.data() + 54, block.data() + 1078, block.size() - 1078))
    dib.Draw(dc, xoff, -image.height);
  // Undoes both the moved origin and the clip, so the next cell starts from the window's own
  // coordinates.
  dc->RestoreDC(saved);
}

}  // namespace editorkit
