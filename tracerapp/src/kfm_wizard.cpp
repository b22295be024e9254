// The font information wizard and the QK->TTF page of the TrueType output.
#include "ostrel_kfm_wizard.h"

#include <cstdio>

#include "afx_ctrl.h"
#include "kfm_sheets.h"
#include "ostrel_truetype.h"
#include "string_table.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(QKtoTTF, CPropertyPage)

namespace ostrel {
IMPLEMENT_DYNAMIC(KFMWizardPage, CPropertyPage)
IMPLEMENT_DYNCREATE(CommonHeaderInfo, KFMWizardPage)
IMPLEMENT_DYNCREATE(TrueTypeNameTable, KFMWizardPage)
IMPLEMENT_DYNCREATE(TrueTypeOS2Table, KFMWizardPage)
IMPLEMENT_DYNCREATE(TrueTypeMetrics, KFMWizardPage)
IMPLEMENT_DYNCREATE(SpacingTable, KFMWizardPage)
IMPLEMENT_DYNCREATE(MacInfos, KFMWizardPage)
IMPLEMENT_DYNAMIC(KFMSheets, CPropertySheet)

namespace {
using F = WizardField;
// The ten Panose boxes take consecutive ids from here, 1140 to 1149, so no other field of that
// page may use one of them.
constexpr int kPanoseFirst = 1140;
const char* const kPanoseTitles[10] = {"FamilyKind", "SerifStyle", "Weight",   "Proportion", "Contrast",
                                       "StrokeVariation", "ArmStyle", "LetterForm", "Midline", "XHeight"};

// A dummy record whose fields give the pages' layout (the templates are made once).
FontInfoDefaults& LayoutRecord() {
  // Static, so the field addresses taken from it stay valid. The layout code uses the ids, kinds,
  // labels and lists of the fields and does not read the values behind them.
  static FontInfoDefaults r;
  return r;
}

// The template of a page: its fields in rows, two columns when they do not fit one.
DialogTemplate PageTemplate(UINT id, const char* caption, std::vector<WizardField> fields,
                            std::vector<ControlTemplate> extra = {}) {
  const DWORD v = WS_VISIBLE, tab = WS_VISIBLE | WS_TABSTOP;
  DialogTemplate t{id, caption, WS_CHILD | WS_CAPTION, 0, 0, 400, 250, {}};
  // Field 16, counted from 0, starts the second column: column 1, row 0, so x = 7 + 196 = 203 and
  // y = 7. The page is 400 wide and has room for two columns, hence for 32 fields.
  const int rows = 16;
  int i = 0;
  for (const WizardField& f : fields) {
    const int col = i / rows, row = i % rows;
    const int x = 7 + col * 196, y = 7 + row * 14;
    ++i;
    switch (f.kind) {
      case F::Label: t.controls.push_back({f.id, "STATIC", f.label, v, x, y + 2, 180, 10}); break;
      case F::Check:
        t.controls.push_back({f.id, "BUTTON", f.label, tab | BS_AUTOCHECKBOX, x, y, 180, 12});
        break;
      case F::Index:
      case F::ListText:
        // The caption has id 0, which marks a control that is not addressed later; the field's own
        // id goes to the box that holds the value.
        t.controls.push_back({0, "STATIC", f.label, v, x, y + 2, 100, 10});
        t.controls.push_back({f.id, "COMBOBOX", "", tab | CBS_DROPDOWNLIST | WS_VSCROLL, x + 102, y, 86, 120});
        break;
      default:
        t.controls.push_back({0, "STATIC", f.label, v, x, y + 2, 110, 10});
        t.controls.push_back({f.id, "EDIT", "", tab | WS_BORDER | ES_AUTOHSCROLL, x + 112, y, 76, 12});
    }
  }
  // The extra controls bring their own coordinates and come after the fields, so the caller must
  // choose a place that the rows leave free.
  for (ControlTemplate& c : extra) t.controls.push_back(c);
  return t;
}

// A list box without items is passed over here. The family subclass is such a box: its texts
// depend on the chosen class and are filled in while the page runs.
void RegisterLists(UINT id, const std::vector<WizardField>& fields) {
  for (const WizardField& f : fields)
    if ((f.kind == F::Index || f.kind == F::ListText) && f.items)
      platform::RegisterDialogInitData(id, f.id, std::vector<std::string>(f.items, f.items + f.count));
}
}  // namespace

// The one table behind a page: PageTemplate lays it out, RegisterLists takes its lists and
// DoDataExchange moves its values. The entries hold addresses inside the record passed in, so they
// are good only as long as that record lives, and each kind must match the type of the member it
// points to.
std::vector<WizardField> CommonHeaderInfo::Fields(FontInfoDefaults& r) {
  KFMFontInfo& f = r.info;
  return {{1065, F::Text, "FontName:", &f.FontName},
          {1009, F::Text, "Version:", &f.Version},
          {1011, F::Text, "Copyright:", &f.Copyright},
          {1017, F::Int, "BodySize [units]:", &f.Bodysize},
          {0, F::Label, "(Remember: all subsequent metrics values will refer to this body size !)", nullptr},
          {1015, F::Int, "UnderlinePosition [units]:", &f.UnderlinePosition},
          {1016, F::Int, "UnderlineThickness [units]:", &f.UnderlineThickness},
          {1020, F::Int, "SubScript [units]:", &f.SubScript},
          {1023, F::Int, "SuperScript [units]:", &f.SuperScript},
          {1021, F::Int, "SubScriptSize [units]:", &f.SubScriptSize},
          {1024, F::Int, "SuperScriptSize [units]:", &f.SuperScriptSize},
          {1113, F::Int, "StrikeOutOffset [units]:", &f.StrikeOutOffset},
          {1114, F::Int, "StrikeOutWidth [units]:", &f.StrikeOutWidth},
          {1014, F::Check, "IsFixedPitch", &f.IsFixedPitch},
          {1033, F::Float, "Max Deviation [units]:", &r.conversion.CurveTolerance},
          {0, F::Label, "(Tolerance for deviation of Bezier-Curves or B-Splines from QK-Outline !)", nullptr},
          {1135, F::Index, "MacStyle:", &f.MacStyle, kfm_lists::kMacStyles, 4},
          {1136, F::Index, "PCWeight:", &f.PCWeight, kfm_lists::kPCWeights, 9}};
}

// The subfamily is kept as the chosen text, not as an index, because WriteKfmFile writes it out as
// text. The JPN entries may stay empty: that function then leaves their keys out.
std::vector<WizardField> TrueTypeNameTable::Fields(FontInfoDefaults& r) {
  KFMFontInfo& f = r.info;
  return {{1002, F::Text, "FontFamilyName:", &f.FontFamilyName},
          {1007, F::Text, "TrueType ID:", &f.TrueTypeID},
          {1134, F::ListText, "SubfamilyName:", &f.SubfamilyName, kfm_lists::kSubfamilies, 4},
          {1003, F::Text, "JPNFontFamilyName:", &r.jpnFamilyName},
          {1005, F::Text, "JPNSubfamilyName:", &r.jpnSubfamilyName},
          {1008, F::Text, "JPNTrueTpye ID:", &r.jpnTrueTypeID},
          {1010, F::Text, "JPNVersion:", &r.jpnVersion},
          {1012, F::Text, "JPNCopyright:", &r.jpnCopyright},
          {1041, F::Int, "AscenderHHEA [units]:", &f.AscenderHHEA},
          {1042, F::Int, "DesenderHHEA [units]:", &f.DescenderHHEA},
          {1043, F::Int, "LineGapHHEA [units]:", &f.LineGapHHEA}};
}

std::vector<WizardField> TrueTypeOS2Table::Fields(FontInfoDefaults& r) {
  KFMFontInfo& f = r.info;
  std::vector<WizardField> v = {{1026, F::Int, "TypoAscender [units]:", &f.TypoAscender},
                                {1027, F::Int, "TypoDescender [units]:", &f.TypoDescender},
                                {1028, F::Int, "TypoLineGap [units]:", &f.TypoLineGap},
                                {1044, F::Int, "WinAscent [units]:", &f.WinAscent},
                                {1045, F::Int, "WinDescent [units]:", &f.WinDescent},
                                {1025, F::Int, "SuperScirptXSize [units]:", &f.SuperscriptXSize},
                                {1022, F::Int, "SubScirptXSize [units]:", &f.SubscriptXSize},
                                {1032, F::Text, "VendID:", &f.VendID},
                                {1047, F::Int, "FirstCharIndex:", &f.FirstCharIndex},
                                {1137, F::Index, "WidthClass:", &f.WidthClass, kfm_lists::kWidthClasses, 9},
                                {IDC_FAMILY_CLASS, F::Index, "FamilyClass:", &f.FamilyClass[0],
                                 kfm_lists::kFamilyClasses, 15},
                                {IDC_FAMILY_SUBCLASS, F::Index, "", &f.FamilyClass[1]},
                                {0, F::Label, "Panose Classification:", nullptr}};
  // PanoseNames counts the digits from 1 and the array from 0, hence d + 1: d = 2 is "Weight", id
  // 1142, with the names of digit 3. The entry keeps a pointer to the names after the loop turn,
  // so the list must outlive this function.
  for (int d = 0; d < 10; ++d) {
    const auto& names = kfm_lists::PanoseNames(d + 1);
    v.push_back({kPanoseFirst + d, F::Index, kPanoseTitles[d], &f.Panose[d], names.data(),
                 static_cast<int>(names.size())});
  }
  return v;
}

// These values end up in the command file of QiToTtCommands. There the vertical ones go to the "x"
// commands (xsm, txs, xss) and the horizontal ones to the "y" commands (ysm, tys, yss).
std::vector<WizardField> TrueTypeMetrics::Fields(FontInfoDefaults& r) {
  KFMConversionParams& c = r.conversion;
  return {{1090, F::Int, "TrueType Raster Size [units]:", &c.TTRasterSize},
          {1094, F::Int, "Dropout-Control for ppem <", &c.DropoutPpem},
          {0, F::Label, "Single Width Value", nullptr},
          {1096, F::Float, "Vertical [units]:", &c.SingleWidthVertical},
          {1097, F::Float, "Horizontal [units]:", &c.SingleWidthHorizontal},
          {0, F::Label, "Single Width Cut In", nullptr},
          {1098, F::Float, "Vertical [pixel]:", &c.SingleWidthCutInVertical},
          {1099, F::Float, "Horizontal [pixel]:", &c.SingleWidthCutInHorizontal},
          {0, F::Label, "Min. Distance for Black Stems", nullptr},
          {1100, F::Int, "Vertical [pixel]:", &c.MinBlackDistVertical},
          {1101, F::Int, "Horizontal [pixel]:", &c.MinBlackDistHorizontal}};
}

// The two stem values and the baseline check act on the QK-to-QI run, the table number and kerning
// limit on the QI-to-TrueType run. The last label has an id but no value, so the data exchange
// skips it all the same.
std::vector<WizardField> SpacingTable::Fields(FontInfoDefaults& r) {
  KFMConversionParams& c = r.conversion;
  return {{0, F::Label, "Spacing Table (Kerning)", nullptr},
          {1092, F::Int, "Number of Spacing Table:", &c.SpacingTableNumber},
          {1093, F::Float, "Limit of Kerning Values:", &c.KerningLimit},
          {0, F::Label, "Recognition of Stems", nullptr},
          {1076, F::Float, "Tolerance for Recognition of Straight Stems [units]:", &c.StemTolerance},
          {1080, F::Float, "Minimum Line Stem Width [units]:", &c.MinLineStemLength},
          {1081, F::Check, "Ignore Baselines", &c.IgnoreBaselines},
          {1117, F::Label, "Message", nullptr}};
}

// Both names may stay empty: WriteKfmFile then takes the font name for FondName and the font name
// with "_mac" added for MacFileName.
std::vector<WizardField> MacInfos::Fields(FontInfoDefaults& r) {
  KFMFontInfo& f = r.info;
  return {{1155, F::Int, "FondID:", &f.FondID},
          {0, F::Label, "Macintosh Names", nullptr},
          {1150, F::Text, "FondName:", &f.FondName},
          {1151, F::Text, "MacFileName:", &f.MacFileName},
          {0, F::Label, "Macintosh Metrics", nullptr},
          {1152, F::Int, "FondAscender [units]:", &f.FondAscender},
          {1153, F::Int, "FondDescender [units]:", &f.FondDescender},
          {1154, F::Int, "FondLeading [units]:", &f.FondLeading}};
}

// The cast is unchecked, so a wizard page may be added to a KFMSheets and to no other sheet. A
// page outside a sheet has none to return, which is why most callers test the result.
KFMSheets* KFMWizardPage::Sheet() const { return static_cast<KFMSheets*>(m_pSheet); }

// Runs in both directions, as dx says: from the controls into the sheet's m_values or back. All
// pages share that one record, so a value taken on one page is there for the checks of the next.
void KFMWizardPage::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  KFMSheets* sheet = Sheet();
  if (!sheet) return;
  for (const WizardField& f : Fields(sheet->m_values)) {
    // Labels have nothing to exchange; they are known by id 0 or by a null value pointer.
    if (f.id == 0 || !f.value) continue;
    switch (f.kind) {
      case F::Int: DDX_Text(dx, f.id, *static_cast<int*>(f.value)); break;
      case F::Short: DDX_Text(dx, f.id, *static_cast<short*>(f.value)); break;
      case F::Float: DDX_Text(dx, f.id, *static_cast<float*>(f.value)); break;
      case F::Text: DDX_Text(dx, f.id, *static_cast<CString*>(f.value)); break;
      case F::Check: DDX_Check(dx, f.id, *static_cast<int*>(f.value)); break;
      case F::Index: DDX_CBIndex(dx, f.id, *static_cast<int*>(f.value)); break;
      case F::ListText: DDX_CBString(dx, f.id, *static_cast<CString*>(f.value)); break;
      case F::Label: break;
    }
  }
}

// The buttons depend on the page shown, so they are set again each time a page comes up.
BOOL KFMWizardPage::OnSetActive() {
  if (KFMSheets* s = Sheet()) s->SetButtons();
  return CPropertyPage::OnSetActive();
}

// Returning -1 keeps the wizard on this page, 0 lets it go to the next. The controls must be read
// first, since the test looks at m_values and not at the edit field.
LRESULT CommonHeaderInfo::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  if (Sheet()->m_values.info.FontName.IsEmpty()) {
    AfxMessageBox(IDS_FONT_NAME_MISSING, MB_OK);
    return -1;
  }
  return 0;
}

BOOL CommonHeaderInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The jump is made only when the page's values were accepted. The click counts as handled either
  // way, so a refused value just leaves this page open.
  if (LOWORD(wParam) == IDC_KFM_FOR_MAC && HIWORD(wParam) == BN_CLICKED) {
    // The Macintosh entries: the values taken, then the last page.
    if (UpdateData(TRUE) && Sheet()) Sheet()->SetActivePage(&Sheet()->m_mac);
    return TRUE;
  }
  return KFMWizardPage::OnCommand(wParam, lParam);
}

// Both names are required. They are tested one after the other, so with both empty only the family
// name is reported, and the identifier at the next attempt.
LRESULT TrueTypeNameTable::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  const KFMFontInfo& f = Sheet()->m_values.info;
  if (f.FontFamilyName.IsEmpty()) {
    AfxMessageBox(IDS_FAMILY_NAME_MISSING, MB_OK);
    return -1;
  }
  if (f.TrueTypeID.IsEmpty()) {
    AfxMessageBox(IDS_TRUETYPE_ID_MISSING, MB_OK);
    return -1;
  }
  return 0;
}

// For a class newly chosen by the user. The order matters: the new class is read from the page,
// its subclass list is built, and only then is the record shown again.
void TrueTypeOS2Table::FillSubclasses() {
  KFMSheets* s = Sheet();
  if (!s) return;
  UpdateData(TRUE);
  m_comboSubclass.ResetContent();
  for (const CString& text : kfm_lists::FamilySubclasses(s->m_values.info.FamilyClass[0]))
    m_comboSubclass.AddString(text);
  // The old index belongs to the list of the previous class, so the choice goes back to the first
  // entry.
  s->m_values.info.FamilyClass[1] = 0;
  UpdateData(FALSE);
}

// The two box members are attached before the base class moves the values, because OnInitDialog
// and FillSubclasses work on the boxes through them.
void TrueTypeOS2Table::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_FAMILY_CLASS, m_comboClass);
  DDX_Control(dx, IDC_FAMILY_SUBCLASS, m_comboSubclass);
  KFMWizardPage::DoDataExchange(dx);
}

BOOL TrueTypeOS2Table::OnInitDialog() {
  KFMWizardPage::OnInitDialog();
  // The subclass list of the class shown, keeping the subclass the record holds.
  if (KFMSheets* s = Sheet()) {
    // The base class has already run its exchange while the subclass box was still empty, so the
    // index could not be shown then. It is held here, the list is filled, and the last UpdateData
    // selects it. The controls are not read back in between, as an empty box would give no valid
    // index.
    const int subclass = s->m_values.info.FamilyClass[1];
    m_comboSubclass.ResetContent();
    for (const CString& text : kfm_lists::FamilySubclasses(s->m_values.info.FamilyClass[0]))
      m_comboSubclass.AddString(text);
    s->m_values.info.FamilyClass[1] = subclass;
    UpdateData(FALSE);
  }
  return TRUE;
}

// Only a changed selection in the class box rebuilds the subclasses; other commands go on to the
// base class.
BOOL TrueTypeOS2Table::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_FAMILY_CLASS && HIWORD(wParam) == CBN_SELCHANGE) {
    FillSubclasses();
    return TRUE;
  }
  return KFMWizardPage::OnCommand(wParam, lParam);
}

// A refused value returns FALSE, and the wizard stays open instead of finishing.
BOOL SpacingTable::OnWizardFinish() { return UpdateData(TRUE); }

// This page stands last in the sheet but is entered from the first one, so both buttons name their
// target by dialog id: Back returns to the common header, Next goes on to the naming table. A
// refused value gives -1 and stays here.
LRESULT MacInfos::OnWizardBack() { return UpdateData(TRUE) ? IDD_COMMON_HEADER : -1; }
LRESULT MacInfos::OnWizardNext() { return UpdateData(TRUE) ? IDD_TT_NAME_TABLE : -1; }

// The order of the pages is the order of the Next button. The Macintosh page is put after the
// spacing page, which offers Finish in place of Next, so it is reached only through its button on
// the first page.
KFMSheets::KFMSheets() : CPropertySheet(AfxLoadString(IDS_KFM_PARAMETERS).c_str()) {
  AddPage(&m_common);
  AddPage(&m_names);
  AddPage(&m_os2);
  AddPage(&m_metrics);
  AddPage(&m_spacing);
  AddPage(&m_mac);
  SetWizardMode();
}

void KFMSheets::SetButtons() {
  const int active = GetActiveIndex();
  // The test is on the page and not on the last index, because the Macintosh page follows it. The
  // first page, index 0, gets Next alone; every other page gets Back and Next.
  if (GetActivePage() == &m_spacing) SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  else SetWizardButtons(active > 0 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_NEXT);
}

BOOL KFMSheets::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  SetButtons();
  return CPropertySheet::OnChildNotify(message, wParam, lParam, result);
}

// The wizard edits a copy. The caller's record is replaced as a whole on Finish, and any other way
// out leaves it as it was and returns false.
bool RunKfmWizard(FontInfoDefaults& record) {
  KFMSheets sheet;
  sheet.m_values = record;
  if (sheet.DoModal() != ID_WIZFINISH) return false;
  record = sheet.m_values;
  return true;
}

// The pages made here are never shown and have no sheet; they serve only to ask for their field
// tables, so that layout and data exchange come from the same source.
void RegisterTrueTypeResources() {
  FontInfoDefaults& r = LayoutRecord();
  const DWORD tab = WS_VISIBLE | WS_TABSTOP;
  CommonHeaderInfo common;
  TrueTypeNameTable names;
  TrueTypeOS2Table os2;
  TrueTypeMetrics metrics;
  SpacingTable spacing;
  MacInfos mac;
  const std::vector<DialogTemplate> templates = {
      PageTemplate(IDD_COMMON_HEADER, "TrueType: Common Header Information ", common.Fields(r),
                   {{IDC_KFM_FOR_MAC, "BUTTON", "KFM for Macintosh", tab, 203, 200, 90, 14}}),
      PageTemplate(IDD_TT_NAME_TABLE, "TrueType: TrueType Naming Table and Horizontal Header", names.Fields(r)),
      PageTemplate(IDD_TT_OS2_TABLE, "TrueType: TrueType OS/2-table", os2.Fields(r)),
      PageTemplate(IDD_TT_METRICS, "TrueType: TrueType Metrics and Control Values", metrics.Fields(r)),
      PageTemplate(IDD_SPACING_TABLE, "TrueType: Spacing Table and Pattern Recognition", spacing.Fields(r)),
      PageTemplate(IDD_MAC_INFOS, "TrueType: Additional KFM-Entries for the Macintosh", mac.Fields(r)),
      {IDD_QKTOTTF, "QK->TTF", WS_CHILD | WS_CAPTION, 0, 0, 340, 250,
       {{IDC_NAME_BY_FILE, "BUTTON", "use FileName as Font Name", tab | BS_AUTORADIOBUTTON | WS_GROUP, 12, 12, 150, 12},
        {IDC_NAME_BY_FONT, "BUTTON", "Font Name", tab | BS_AUTORADIOBUTTON, 12, 28, 60, 12},
        {IDC_TT_FONT_NAME, "EDIT", "", tab | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP, 75, 27, 150, 12},
        {0, "STATIC", "Char File is", WS_VISIBLE, 12, 50, 45, 10},
        {IDC_CHA_FILE, "STATIC", "", WS_VISIBLE | SS_NOPREFIX, 60, 50, 220, 10},
        {IDC_CHA_BROWSE, "BUTTON", "...", tab, 285, 48, 20, 14},
        {IDC_TT_OPTIONS, "BUTTON", "Options", tab, 12, 70, 60, 14}}}};
  platform::RegisterDialogTemplates(templates);
  // Only these three pages have list fields, so the other three need no call. A list field added
  // to one of them needs its own line here.
  RegisterLists(IDD_COMMON_HEADER, common.Fields(r));
  RegisterLists(IDD_TT_NAME_TABLE, names.Fields(r));
  RegisterLists(IDD_TT_OS2_TABLE, os2.Fields(r));
  platform::RegisterStrings({{IDS_KFM_PARAMETERS, "KFM Parameters"},
                             {IDS_DEFINE_FONT_NAME,
                              "Please define FontName if you don't want to use the default fontname"},
                             {IDS_FONT_NAME_MISSING, "Fontname missing!"},
                             {IDS_FAMILY_NAME_MISSING, "Font-family name missing"},
                             {IDS_TRUETYPE_ID_MISSING, "TrueType ID Missing"}});
}
}  // namespace ostrel

// ------------------------------------------------------------------ the QK->TTF page

namespace {
// "winuni.cha" of the data folder when it is there, else empty (the step then takes the
// data folder's standard layout).
CString DefaultChaFile() {
  // The file is tested by opening it for reading, so one that exists but cannot be opened counts
  // as not there.
  const std::string winuni = platform::DataFolder() + "winuni.cha";
  std::FILE* f = std::fopen(winuni.c_str(), "rb");
  if (!f) return CString();
  std::fclose(f);
  return CString(winuni.c_str());
}
}  // namespace

// The character file starts from the default and is also put into the application's record,
// replacing what was there; naming mode and font name go the other way, from the record to the
// page.
QKtoTTF::QKtoTTF() : CPropertyPage(IDD_QKTOTTF) {
  m_strChaFile = DefaultChaFile();
  if (COstrelApp* app = OstrelApp()) {
    app->m_fontInfo.chaFile = m_strChaFile;
    m_nNaming = app->m_fontInfo.fileNameAsFontName;
    m_strFontName = app->m_fontInfo.ttFontName;
  }
}

BOOL QKtoTTF::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (COstrelApp* app = OstrelApp()) {
    // A file set in the record since the page was made wins over the page's default. If the record
    // is empty, the page's own value is stored, so both agree before anything is shown.
    if (!app->m_fontInfo.chaFile.IsEmpty()) m_strChaFile = app->m_fontInfo.chaFile;
    app->m_fontInfo.chaFile = m_strChaFile;
  }
  UpdateData(FALSE);
  return TRUE;
}

void QKtoTTF::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  // The number is the position in the radio group: 0 names the font after the file, 1 after the
  // edit field. The group runs from the control with WS_GROUP to the next one that has it, so
  // those styles in the template must stay.
  DDX_Radio(dx, IDC_NAME_BY_FILE, m_nNaming);
  // The file name is a static text, shown but never read back; m_strChaFile changes only in code.
  if (!dx->m_bSaveAndValidate) SetDlgItemText(IDC_CHA_FILE, m_strChaFile);
  DDX_Text(dx, IDC_TT_FONT_NAME, m_strFontName);
}

BOOL QKtoTTF::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // SetModified turns on the sheet's Apply button, so a change of naming or name can be taken
  // over.
  if ((id == IDC_NAME_BY_FILE || id == IDC_NAME_BY_FONT) && code == BN_CLICKED) SetModified(TRUE);
  else if (id == IDC_TT_FONT_NAME && (code == EN_UPDATE || code == EN_CHANGE)) SetModified(TRUE);
  else if (id == IDC_CHA_BROWSE && code == BN_CLICKED) OnChooseCha();
  else if (id == IDC_TT_OPTIONS && code == BN_CLICKED) OnOptions();
  else return CPropertyPage::OnCommand(wParam, lParam);
  return TRUE;
}

void QKtoTTF::OnChooseCha() {
  FileDialogRequest open;
  open.open = true;
  open.defExt = "cha";
  open.filters = {{"Cha Files (*.cha)", "*.cha"}, {"All Files (*.*)", "*.*"}};
  open.flags = OFN_HIDEREADONLY | OFN_SHAREAWARE | OFN_NOTESTFILECREATE;
  FileDialogAnswer answer;
  // A cancelled dialog or an empty answer leaves the present file in place.
  if (!Ui().FileDialog(open, answer) || answer.paths.empty()) return;
  m_strChaFile = answer.paths.front().c_str();
  SetDlgItemText(IDC_CHA_FILE, m_strChaFile);
  // Stored at once, without waiting for Apply or for the page to be left.
  if (COstrelApp* app = OstrelApp()) app->m_fontInfo.chaFile = m_strChaFile;
}

// Works straight on the application's record, which RunKfmWizard changes only when the user
// finishes.
void QKtoTTF::OnOptions() {
  if (COstrelApp* app = OstrelApp()) ostrel::RunKfmWizard(app->m_fontInfo);
}

// FALSE keeps the user on this page. That happens when the exchange refuses a value, or when
// naming by font is chosen and no name is given.
BOOL QKtoTTF::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  COstrelApp* app = OstrelApp();
  if (!app) return TRUE;
  app->m_fontInfo.fileNameAsFontName = m_nNaming;
  if (m_nNaming == 1 && m_strFontName.IsEmpty()) {
    AfxMessageBox(IDS_DEFINE_FONT_NAME, MB_OK);
    return FALSE;
  }
  app->m_fontInfo.ttFontName = m_strFontName;
  // WriteKfmFile takes the name from info.FontName when the font is not named after its file, so
  // the page's name is stored there as well as in ttFontName.
  app->m_fontInfo.info.FontName = m_strFontName;
  app->m_fontInfo.chaFile = m_strChaFile;
  return TRUE;
}

BOOL QKtoTTF::OnApply() {
  UpdateData(TRUE);
  if (COstrelApp* app = OstrelApp()) {
    app->m_fontInfo.fileNameAsFontName = m_nNaming;
    app->m_fontInfo.chaFile = m_strChaFile;
    // With naming by file no typed name may remain in the record; WriteKfmFile then fills in the
    // stem of the QK file. In the other mode the names stay as OnKillActive stored them.
    if (m_nNaming == 0) {
      app->m_fontInfo.ttFontName = "";
      app->m_fontInfo.info.FontName = "";
    }
  }
  return CPropertyPage::OnApply();
}
