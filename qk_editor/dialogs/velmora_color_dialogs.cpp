/*
 * Lets the user edit the application's colour and raster tables, set editor colours and tool
 * values, and pick a colour and screen for a contour. The table editor works directly in the
 * application's memory: OnInitDialog copies both tables, each edit goes straight into them, OK
 * writes the changed ones to their files and Cancel copies the saved state back. The contour
 * dialog only reads the same tables, and keeps a pair of indexes from which it mixes its sample.
 * In both, index 0 has a special role: a fixed colour in one list, a screen without a percentage
 * or lightening in the other.
 */
#include "velmora_color_dialogs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_file.h"
#include "velmora_dialogs.h"
#include "velmora_app.h"

namespace {
// The callers' "%3d" pads the number, so 7 gives "(  7)" and rows line up with three-digit ones.
// snprintf cuts anything beyond 63 characters.
std::string Line(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}
constexpr int kRasterValueOffset = 6;

// The grey value of a raster entry (the signed 16-bit word at byte 6).
int EntryValue(const BYTE* records, int index) {
  // The word is put together from single bytes, low byte first, so the record needs no alignment.
  // C8 00 gives 200, and FF FF gives -1 through the signed cast.
  const BYTE* e = records + static_cast<std::ptrdiff_t>(index) * velmora::kFixedRasterBytes + kRasterValueOffset;
  return static_cast<std::int16_t>(e[0] | e[1] << 8);
}
void SetEntryValue(BYTE* records, int index, int value) {
  // The reverse of EntryValue: 200 is stored as C8 00. The other bytes of the record stay as they
  // are.
  BYTE* e = records + static_cast<std::ptrdiff_t>(index) * velmora::kFixedRasterBytes + kRasterValueOffset;
  e[0] = static_cast<BYTE>(value & 0xFF);
  e[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}
void FillClient(CWnd& control, COLORREF color) {
  // Draws straight onto the control, outside its own painting, so the colour is lost when the
  // control is repainted. Before the window exists the call does nothing.
  if (!control.m_hWnd) return;
  CRect r;
  control.GetClientRect(&r);
  CDC* dc = control.GetDC();
  if (!dc) return;
  dc->FillSolidRect(&r, color);
  control.ReleaseDC(dc);
}
}  // namespace

// ------------------------------------------------------------------ colour button

void RegisterColorButtonText() {
  // A function is registered and not the text itself, so the string is looked up when it is
  // needed.
  CColorButton::SetFixedColorText([] { return velmora::EditorText(IDS_COLOR_ZERO_FIXED); });
}

// ------------------------------------------------------------------ colour and raster tables

CEditColorTableDlg::CEditColorTableDlg(CWnd* parent) : CDialog(IDD_EDIT_COLOR_TABLE, parent) {
  // Pointers into the application's tables are taken, not copies, so an edit is visible to the
  // rest of the program even before OK.
  if (CVelmoraApp* app = VelmoraApp()) {
    m_pColorTable = &app->m_colorTable;
    m_pRasterTable = &app->m_rasterTable;
    m_nScreenCount = app->m_nFixedRasters;
    m_strColorTablePath = app->m_strColorTablePath;
    m_strRasterTablePath = app->m_strRasterTablePath;
  }
  MapCommand(IDC_CT_COLORS, LBN_SELCHANGE, [this] { OnNotify1_1204(); });
  // A list box reports the selection change before the double click, so m_nColorSel already names
  // the clicked row when the second handler runs.
  MapCommand(IDC_CT_COLORS, LBN_DBLCLK, [this] { OnNotify2_1204(); });
  MapCommand(IDC_CT_SCREENS, LBN_SELCHANGE, [this] { OnSelchangeCombo1205(); });
  MapCommand(IDC_CT_RASTER_PERCENT, EN_CHANGE, [this] { OnNotify768_1002(); });
}

void CEditColorTableDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CT_SCREENS, m_listScreens);
  DDX_Control(dx, IDC_CT_RASTER_SAMPLE, m_wndRasterSample);
  DDX_Control(dx, IDC_CT_COLORS, m_listColors);
  DDX_Control(dx, IDC_CT_COLOR_BUTTON, m_btnColor);
  DDX_Text(dx, IDC_CT_RASTER_PERCENT, m_fRasterPercent);
  DDV_MinMaxFloat(dx, m_fRasterPercent, 0.0f, 100.0f);
}

// Turns a raster value of 0 to 255 into a percentage rounded to the nearest half. 127 / 2.55 is
// 49.80, which becomes 50; 129 gives 50.59 and becomes 50.5; 100 gives 39.22 and becomes 39.
float CEditColorTableDlg::RasterPercent(int value) {
  const double p = value / 2.55;
  const double w = std::trunc(p);
  if (p - w > 0.75) return static_cast<float>(w + 1);
  if (p - w > 0.25) return static_cast<float>(w + 0.5);
  return static_cast<float>(w);
}

int CEditColorTableDlg::RasterValue(int index) const {
  // A missing table or an index outside it yields the middle value 127, which is shown as 50
  // percent.
  if (!m_pRasterTable || !m_pRasterTable->fixedRecords || index < 0 || index >= m_nScreenCount) return 127;
  return EntryValue(m_pRasterTable->fixedRecords, index);
}

BOOL CEditColorTableDlg::OnInitDialog() {
  // The tables as they are now, for Cancel.
  if (m_pColorTable && m_pColorTable->colors)
    m_savedColors.assign(m_pColorTable->colors, m_pColorTable->colors + m_pColorTable->count);
  // Copied as raw bytes, whole records for all screens, so OnCancel can restore them in one step.
  if (m_pRasterTable && m_pRasterTable->fixedRecords)
    m_savedRasters.assign(m_pRasterTable->fixedRecords,
                          m_pRasterTable->fixedRecords + static_cast<std::ptrdiff_t>(m_nScreenCount) * velmora::kFixedRasterBytes);
  // Filling the edit field fires its change notification. The flag keeps OnNotify768_1002 from
  // taking that for user input and storing a rounded value in the table.
  m_bWritingPercent = true;
  CDialog::OnInitDialog();
  const int colors = m_pColorTable ? m_pColorTable->count : 0;
  for (int i = 1; i <= colors; ++i) m_listColors.AddString(Line("color index (%3d) ", i).c_str());
  m_listColors.SetCurSel(m_nColorSel);
  // SetCurSel sends no selection message, so the colour must be shown by hand.
  ShowColor(m_nColorSel);
  for (int i = 1; i <= m_nScreenCount; ++i) m_listScreens.AddString(Line("screen index (%3d) ", i).c_str());
  m_listScreens.SetCurSel(m_nScreenSel);
  DrawSample();
  m_fRasterPercent = RasterPercent(RasterValue(m_nScreenSel));
  UpdateData(FALSE);
  m_bWritingPercent = false;
  // Screen 0 has no editable percentage, so its field is hidden, as OnSelchangeCombo1205 does
  // later.
  if (m_nScreenSel == 0)
    if (CWnd* edit = GetDlgItem(IDC_CT_RASTER_PERCENT)) edit->ShowWindow(SW_HIDE);
  return TRUE;
}

void CEditColorTableDlg::ShowColor(int index) {
  if (!m_pColorTable || !m_pColorTable->colors || index < 0 || index >= m_pColorTable->count) return;
  const COLORREF c = m_pColorTable->colors[index];
  // Colour 0 is fixed, so the button is locked for it and unlocked for the others.
  m_btnColor.m_bEditable = index != 0 ? 1 : 0;
  m_btnColor.SetColor(RGB(GetRValue(c), GetGValue(c), GetBValue(c)));
  m_btnColor.RedrawWindow();
}

// Moves the button's colour into the table row. The changed flag is set only when the colour
// differs, so merely walking through the list causes no file to be written.
void CEditColorTableDlg::KeepColor(int index) {
  if (!m_pColorTable || !m_pColorTable->colors || index < 0 || index >= m_pColorTable->count) return;
  const COLORREF b = m_btnColor.m_color;
  const COLORREF c = RGB(GetRValue(b), GetGValue(b), GetBValue(b));
  if (c != m_pColorTable->colors[index]) {
    m_pColorTable->colors[index] = c;
    m_bColorsChanged = 1;
  }
}

void CEditColorTableDlg::OnNotify1_1204() {
  // The button may hold an edit that is not in the table yet, so it is stored under the old row
  // before ShowColor replaces it. m_nColorSel changes last for the same reason.
  KeepColor(m_nColorSel);
  const int sel = m_listColors.GetCurSel();
  if (sel < 0) return;
  ShowColor(sel);
  m_nColorSel = sel;
}

void CEditColorTableDlg::OnNotify2_1204() {
  if (m_listColors.GetCurSel() == 0) {
    AfxMessageBox(velmora::EditorText(IDS_COLOR_ZERO_FIXED), MB_OK);
    return;
  }
  // The button's own click handling changes its colour; the result is then stored and read back
  // from the table for display.
  m_btnColor.OnClicked();
  KeepColor(m_nColorSel);
  ShowColor(m_nColorSel);
}

void CEditColorTableDlg::DrawSample() {
  // The list is asked first because OnSelchangeCombo1205 draws before it updates m_nScreenSel.
  // With no selection the remembered screen is used.
  const int sel = m_listScreens.m_hWnd ? m_listScreens.GetCurSel() : m_nScreenSel;
  const int v = RasterValue(sel < 0 ? m_nScreenSel : sel);
  // A higher raster value means a darker sample: 0 gives 255, white, and 255 gives 0, black.
  const int g = static_cast<int>((1.0 - v / 255.0) * 255.0);
  FillClient(m_wndRasterSample, RGB(g, g, g));
}

// The sample is drawn directly on its control, so it has to be drawn again when the dialog is
// painted.
void CEditColorTableDlg::OnPaint() { DrawSample(); }

void CEditColorTableDlg::ShowPercent() {
  // A value the dialog shows is not a value the user typed: nothing is stored for it.
  m_bWritingPercent = true;
  // Only this one field is transferred; UpdateData(FALSE) would run the exchange for all controls.
  CDataExchange dx(this, FALSE);
  DDX_Text(&dx, IDC_CT_RASTER_PERCENT, m_fRasterPercent);
  m_bWritingPercent = false;
}

void CEditColorTableDlg::OnSelchangeCombo1205() {
  DrawSample();
  const int sel = m_listScreens.GetCurSel();
  if (CWnd* edit = GetDlgItem(IDC_CT_RASTER_PERCENT)) edit->ShowWindow(sel == 0 ? SW_HIDE : SW_SHOW);
  // With no row selected, the last screen and its percentage are kept.
  if (sel < 0) return;
  m_nScreenSel = sel;
  m_fRasterPercent = RasterPercent(RasterValue(sel));
  ShowPercent();
}

// Runs at each change of the text, so the table and the sample follow the typing.
void CEditColorTableDlg::OnNotify768_1002() {
  if (m_bWritingPercent || !m_hWnd) return;
  {
    // A text that is no number (the standard message is shown) stores nothing; a number
    // out of range is limited to it after the message.
    CDataExchange dx(this, TRUE);
    try {
      DDX_Text(&dx, IDC_CT_RASTER_PERCENT, m_fRasterPercent);
    } catch (const CUserException&) {
      return;
    }
    // The exception is swallowed on purpose: the value is already in m_fRasterPercent and is
    // brought into range just below.
    try {
      DDV_MinMaxFloat(&dx, m_fRasterPercent, 0.0f, 100.0f);
    } catch (const CUserException&) {
    }
  }
  if (m_fRasterPercent < 0 || m_fRasterPercent > 100) {
    m_fRasterPercent = m_fRasterPercent < 0 ? 0.0f : 100.0f;
    ShowPercent();
  }
  // The 0.45 makes the conversion agree with RasterPercent: 50 gives 127.95 and is stored as 127,
  // which is shown as 50 again. 100 gives 255.45 and so 255.
  int v = static_cast<int>(m_fRasterPercent * 2.55 + 0.45);
  v = v < 0 ? 0 : v > 255 ? 255 : v;
  const int line = m_listScreens.GetCurSel();
  if (m_pRasterTable && m_pRasterTable->fixedRecords && line >= 0 && line <= 255 && line < m_nScreenCount &&
      v != EntryValue(m_pRasterTable->fixedRecords, line)) {
    // Reached only when the value differs, so retyping the same percentage does not mark the table
    // as changed.
    SetEntryValue(m_pRasterTable->fixedRecords, line, v);
    m_bRasterChanged = 1;
  }
  DrawSample();
}

bool CEditColorTableDlg::WriteColors() {
  const std::vector<COLORREF> colors(m_pColorTable->colors, m_pColorTable->colors + m_pColorTable->count);
  // errno is cleared first, so a code found after a failure stems from this write. It is saved at
  // once, before later calls can alter it, and EIO stands in when none was set.
  errno = 0;
  if (velmora::WriteColorTable(m_strColorTablePath, colors)) return true;
  const int error = errno;
  CFileException(CFileException::ErrnoToCause(error ? error : EIO), error, m_strColorTablePath.c_str()).ReportError();
  return false;
}

bool CEditColorTableDlg::WriteRasters() {
  // Reads kFixedRasters records without a check of its own; OnOK makes sure that the table has
  // exactly that many.
  const std::vector<BYTE> fixed(m_pRasterTable->fixedRecords,
                                m_pRasterTable->fixedRecords + static_cast<std::ptrdiff_t>(velmora::kFixedRasters) *
                                                                    velmora::kFixedRasterBytes);
  // The extra records cannot be edited here but are passed along with the fixed ones, as the
  // writer takes both parts of the table.
  std::vector<BYTE> extra;
  const int n = m_pRasterTable->extraCount;
  if (n > 0 && m_pRasterTable->extraRecords)
    extra.assign(m_pRasterTable->extraRecords,
                 m_pRasterTable->extraRecords + static_cast<std::ptrdiff_t>(n) * velmora::kExtraRasterBytes);
  errno = 0;
  if (velmora::WriteRasterTable(m_strRasterTablePath, fixed, extra, n)) return true;
  const int error = errno;
  CFileException(CFileException::ErrnoToCause(error ? error : EIO), error, m_strRasterTablePath.c_str()).ReportError();
  return false;
}

void CEditColorTableDlg::OnOK() {
  // A colour changed with the button itself may not have reached the table yet, since the list
  // handlers do that only on a selection or double click.
  KeepColor(m_nColorSel);
  // A file that cannot be written is reported and the dialog stays open; the old file
  // is left as it was.
  if (m_bColorsChanged && m_pColorTable && m_pColorTable->colors) {
    if (!WriteColors()) return;
    // Cleared as soon as the file is written, so if the raster file fails, a second OK does not
    // write the colours again.
    m_bColorsChanged = 0;
  }
  if (m_bRasterChanged && m_pRasterTable && m_pRasterTable->fixedRecords &&
      m_nScreenCount == velmora::kFixedRasters) {
    if (!WriteRasters()) return;
    m_bRasterChanged = 0;
  }
  EndDialog(IDOK);
}

void CEditColorTableDlg::OnCancel() {
  // The edits made in the tables are taken back.
  if (m_pColorTable && m_pColorTable->colors && m_savedColors.size() == static_cast<size_t>(m_pColorTable->count))
    std::memcpy(m_pColorTable->colors, m_savedColors.data(), m_savedColors.size() * sizeof(COLORREF));
  // Exactly the saved number of bytes goes back. An empty copy means that there was no table to
  // save when the dialog opened.
  if (m_pRasterTable && m_pRasterTable->fixedRecords && !m_savedRasters.empty())
    std::memcpy(m_pRasterTable->fixedRecords, m_savedRasters.data(), m_savedRasters.size());
  EndDialog(IDCANCEL);
}

// ------------------------------------------------------------------ editor configuration

BOOL CColorIndexDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

void CColorIndexDlg::DoDataExchange(CDataExchange* dx) {
  // Buttons are matched to controls by position, so kButtonIds and m_buttons must keep the same
  // order.
  for (int i = 0; i < 12; ++i) DDX_Control(dx, kButtonIds[i], m_buttons[i]);
  DDX_Text(dx, 1002, m_nDisconnectorOverlap);
  // Each range check must follow the transfer of its own field, which gets the focus on failure.
  // The last two fields have no range and accept any number that can be read.
  DDV_MinMaxUInt(dx, m_nDisconnectorOverlap, 0, 5000);
  DDX_Text(dx, 1014, m_nStarCorners);
  DDV_MinMaxUInt(dx, m_nStarCorners, 4, 20);
  DDX_Text(dx, 1013, m_nPolygonOrder);
  DDV_MinMaxUInt(dx, m_nPolygonOrder, 4, 20);
  DDX_Text(dx, 1028, m_nGridStep);
  DDV_MinMaxUInt(dx, m_nGridStep, 1, 15000);
  DDX_Text(dx, 1029, m_nCursorShiftStep);
  DDX_Text(dx, 1016, m_fSelectionSensitive);
}

// ------------------------------------------------------------------ contour colour

CContourColorDlg::CContourColorDlg(CWnd* parent) : CDialog(IDD_CONTOUR_COLOR, parent) {
  if (CVelmoraApp* app = VelmoraApp()) {
    m_pColorTable = &app->m_colorTable;
    m_pRasterTable = &app->m_rasterTable;
    // Without raster records the count is 0, which keeps the list empty and makes SampleColor fall
    // back to its default.
    m_nRasterCount = app->m_rasterTable.fixedRecords ? app->m_nFixedRasters : 0;
  }
  MapCommand(IDC_CT_COLORS, LBN_SELCHANGE, [this] { OnSelchangeListColor(); });
  MapCommand(IDC_CT_COLORS, LBN_DBLCLK, [this] { OnDblclkListColor(); });
  MapCommand(IDC_CT_SCREENS, LBN_SELCHANGE, [this] { OnSelchangeListRaster(); });
}

void CContourColorDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CC_SAMPLE, m_wndSample);
  DDX_Control(dx, IDC_CT_SCREENS, m_listRaster);
  DDX_Control(dx, IDC_CT_COLORS, m_listColor);
}

BOOL CContourColorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int colors = m_pColorTable ? m_pColorTable->count : 0;
  // The text counts from 1 but the row from 0: "color index (  1)" is row 0, and m_colorIndex
  // holds the row.
  for (int i = 0; i < colors; ++i) m_listColor.AddString(Line("color index (%3d) ", i + 1).c_str());
  m_listColor.SetCurSel(m_colorIndex);
  const int rasters = m_pRasterTable && m_pRasterTable->fixedRecords ? m_nRasterCount : 0;
  for (int i = 0; i < rasters; ++i) m_listRaster.AddString(Line("screen index (%3d) ", i + 1).c_str());
  m_listRaster.SetCurSel(m_rasterIndex);
  DrawColorSample();
  return TRUE;
}

void CContourColorDlg::OnSelchangeListColor() {
  // GetCurSel gives -1 when nothing is selected; SampleColor accepts that and uses black as the
  // base.
  m_colorIndex = m_listColor.GetCurSel();
  DrawColorSample();
}

void CContourColorDlg::OnSelchangeListRaster() {
  m_rasterIndex = m_listRaster.GetCurSel();
  DrawColorSample();
}

COLORREF CContourColorDlg::SampleColor() const {
  COLORREF base = RGB(0, 0, 0);
  if (m_colorIndex > 0 && m_pColorTable && m_pColorTable->colors && m_colorIndex < m_pColorTable->count)
    base = m_pColorTable->colors[m_colorIndex];
  // Used when the screen index is outside the table, which gives about half strength.
  int g = 127;
  if (m_pRasterTable && m_pRasterTable->fixedRecords && m_rasterIndex >= 0 && m_rasterIndex < m_nRasterCount)
    g = m_pRasterTable->fixedRecords[static_cast<std::ptrdiff_t>(m_rasterIndex) * velmora::kFixedRasterBytes +
                                     kRasterValueOffset];
  // Screen 0 shows the colour at full strength, whatever its record says.
  if (m_rasterIndex == 0) return base;
  const double f = 1.0 - g / 255.0;
  // Moves each component towards white by the share f. With g = 127, f is about 0.502, so a
  // component of 100 becomes 100 + 155 * 0.502, cut to 177. g = 255 leaves the colour unchanged
  // and g = 0 gives white.
  auto lighten = [f](int c) { return static_cast<int>(c + (255 - c) * f); };
  return RGB(lighten(GetRValue(base)), lighten(GetGValue(base)), lighten(GetBValue(base)));
}

void CContourColorDlg::DrawColorSample() { FillClient(m_wndSample, SampleColor()); }
