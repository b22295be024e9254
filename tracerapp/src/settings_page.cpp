// The tracing settings page: the named parameter sets with their list, Add and Delete,
// the set the next run traces with, and the run settings, all reaching the application
// object through Add and Apply.
#include <cstring>

#include "ostrel.h"
#include "string_table.h"
#include "ui_services.h"

IMPLEMENT_DYNAMIC(CPageSlider, CSliderCtrl)
IMPLEMENT_DYNAMIC(SCtoQK, CPropertyPage)

namespace {
// Slider groups and fixed-value groups, shown by mode.
constexpr int kSliderGroup[] = {1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050};
constexpr int kFixedGroup[] = {1026, 1030, 1031, 1032, 1033, 1034, 1035, 1036};
// The controls that mark the page modified when their content changes or they are clicked.
constexpr int kEdits[] = {IDC_DUST,       IDC_ONE_TO_ONE, IDC_FIXED_TOLERANCE, IDC_FIXED_RADIUS, IDC_FIXED_LENGTH,
                          IDC_FIXED_ANGLE, IDC_SEL_NUMBER, IDC_SEL_FROM,       IDC_SEL_TO,       IDC_EPS_HEIGHT,
                          IDC_EPS_WIDTH,  IDC_PREVIEW_DPI};
constexpr int kClicks[] = {IDC_SEL_SINGLE, IDC_SEL_ALL,    IDC_SEL_GROUP,   IDC_OVERWRITE,   IDC_DELETE_TIFF,
                           IDC_SIZE_ORIGINAL, IDC_SIZE_SCALE, IDC_PREVIEW, IDC_NO_COMPRESSION, IDC_PACKBITS,
                           IDC_ONE_EPS_FILE, IDC_TRANSPARENT};

int Whole(float v) { return v > -2.0e9f && v < 2.0e9f ? static_cast<int>(v) : 0; }
}  // namespace

void CPageSlider::OnLButtonDown(UINT, CPoint) { m_bDragging = true; }

void CPageSlider::OnMouseMove(UINT, CPoint) {
  if (!m_bDragging) return;
  if (auto* page = dynamic_cast<CPropertyPage*>(GetParent())) page->SetModified(TRUE);
}

void CPageSlider::OnLButtonUp(UINT, CPoint) { m_bDragging = false; }

SCtoQK::SCtoQK() : CPropertyPage(IDD_SCTOQK) {  // the tab shows the template's caption
  MapCommandRange(IDC_MODE_AUTOMATIC, IDC_MODE_FIXED, BN_CLICKED, [this](UINT) {
    UpdateData(TRUE);
    ShowModeControls();
    SetModified(TRUE);
  });
  MapCommand(IDC_SET_LIST, LBN_SELCHANGE, [this] { LoadSelectedSet(); });
  MapCommand(IDC_SET_ADD, BN_CLICKED, [this] { OnAdd(); });
  MapCommand(IDC_SET_DELETE, BN_CLICKED, [this] { OnDelete(); });
  MapCommand(IDC_SET_NAME, EN_CHANGE, [this] { Changed(); });
  for (int id : kEdits) MapCommand(static_cast<UINT>(id), EN_CHANGE, [this] { Changed(); });
  for (int id : kClicks) MapCommand(static_cast<UINT>(id), BN_CLICKED, [this] { Changed(); });
}

void SCtoQK::Changed() {
  if (!m_bShowing) SetModified(TRUE);
}

void SCtoQK::SliderRange(int id, int& minimum, int& maximum, int& ticks) {
  switch ((id - IDC_SLIDER_FIRST) % 4) {
    case 1: minimum = 1, maximum = 5000; break;  // element length
    case 3: minimum = 30, maximum = 60; break;   // angle
    default: minimum = 0, maximum = 100; break;  // tolerance, radius
  }
  ticks = (maximum - minimum) / 10;
}

float* SCtoQK::SliderValue(int index) {
  MEParameter& v = m_values;
  float* values[8] = {&v.ToleranceSmall, &v.ElementLengthSmall, &v.RadiusSmall, &v.AngleSmall,
                      &v.ToleranceBig,   &v.ElementLengthBig,   &v.RadiusBig,   &v.AngleBig};
  return values[index];
}

void SCtoQK::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_SET_LIST, m_listSets);
  for (int i = 0; i < 8; ++i) DDX_Control(dx, IDC_SLIDER_FIRST + i, m_sliders[i]);
  DDX_Text(dx, IDC_SET_NAME, m_values.Name);
  int mode = m_values.Mode;
  DDX_Radio(dx, IDC_MODE_AUTOMATIC, mode);
  m_values.Mode = mode;
  DDX_Text(dx, IDC_DUST, m_values.DustLimit);
  DDX_Text(dx, IDC_ONE_TO_ONE, m_values.OneToOneLimit);
  DDX_Text(dx, IDC_FIXED_TOLERANCE, m_values.FixedTolerance);
  DDX_Text(dx, IDC_FIXED_RADIUS, m_values.FixedMinRadius);
  DDX_Text(dx, IDC_FIXED_LENGTH, m_values.FixedElementLength);
  DDX_Text(dx, IDC_FIXED_ANGLE, m_values.FixedAngle);
  // A slider position is a whole number; a value moves a slider truncated towards zero.
  for (int i = 0; i < 8; ++i) {
    if (dx->m_bSaveAndValidate) *SliderValue(i) = static_cast<float>(m_sliders[i].GetPos());
    else m_sliders[i].SetPos(Whole(*SliderValue(i)));
  }
  DDX_Radio(dx, IDC_SEL_SINGLE, m_nSelection);
  DDX_Text(dx, IDC_SEL_NUMBER, m_nSingle);
  DDX_Text(dx, IDC_SEL_FROM, m_nFrom);
  DDX_Text(dx, IDC_SEL_TO, m_nTo);
  DDX_Check(dx, IDC_OVERWRITE, m_bOverwrite);
  DDX_Check(dx, IDC_DELETE_TIFF, m_bDeleteTiff);
  DDX_Radio(dx, IDC_SIZE_ORIGINAL, m_nSizeMode);
  DDX_Text(dx, IDC_EPS_HEIGHT, m_fHeight);
  DDX_Text(dx, IDC_EPS_WIDTH, m_fWidth);
  DDX_Check(dx, IDC_PREVIEW, m_bPreview);
  DDX_Text(dx, IDC_PREVIEW_DPI, m_fDpi);
  DDX_Radio(dx, IDC_NO_COMPRESSION, m_nCompression);
  DDX_Check(dx, IDC_ONE_EPS_FILE, m_bOneFile);
  DDX_Check(dx, IDC_TRANSPARENT, m_bTransparent);
}

void SCtoQK::Show() {
  m_bShowing = true;
  UpdateData(FALSE);
  m_bShowing = false;
}

BOOL SCtoQK::OnInitDialog() {
  // The EPS options start from the run settings, so that Apply keeps what the run uses.
  if (COstrelApp* app = OstrelApp()) {
    const ostrel::RunSettings& r = app->m_settings;
    m_fHeight = r.epsHeight, m_fWidth = r.epsWidth, m_fDpi = r.previewDpi;
    m_nSizeMode = r.epsSizeMode != 0 ? 1 : 0, m_bPreview = r.epsPreview != 0 ? 1 : 0;
    m_nCompression = r.epsCompression != 0 ? 1 : 0;
    m_bOneFile = r.epsOneFile, m_bTransparent = r.epsTransparent, m_bDeleteTiff = r.deleteTiff;
    m_nSingle = m_nFrom = m_nTo = r.logoNumber;
  }
  m_bShowing = true;
  CPropertyPage::OnInitDialog();
  if (COstrelApp* app = OstrelApp())
    for (const auto& set : app->m_sets) m_listSets.AddString(set->Name);
  if (m_listSets.GetCount() > 0) m_listSets.SetCurSel(0);
  for (int i = 0; i < 8; ++i) {
    int minimum, maximum, ticks;
    SliderRange(IDC_SLIDER_FIRST + i, minimum, maximum, ticks);
    m_sliders[i].SetRange(minimum, maximum);
    m_sliders[i].SetTicFreq(ticks);
  }
  m_bShowing = false;
  LoadSelectedSet();
  Show();
  return TRUE;
}

BOOL SCtoQK::OnSetActive() {
  ShowModeControls();
  return CPropertyPage::OnSetActive();
}

void SCtoQK::ShowModeControls() {
  Invalidate(TRUE);
  Show();
  const int mode = m_values.Mode;
  for (int id : kSliderGroup)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(mode == 1 ? SW_SHOW : SW_HIDE);
  for (int id : kFixedGroup)
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(mode == 2 ? SW_SHOW : SW_HIDE);
}

void SCtoQK::LoadSelectedSet() {
  COstrelApp* app = OstrelApp();
  const int sel = m_listSets.GetCurSel();
  if (!app || m_listSets.GetCount() == 0 || sel < 0) return;
  CString name;
  m_listSets.GetText(sel, name);
  for (const auto& set : app->m_sets)
    if (std::string(set->Name) == std::string(name)) {
      m_values.CopyFrom(*set);
      Show();
      ShowModeControls();
      return;
    }
}

void SCtoQK::OnAdd() {
  COstrelApp* app = OstrelApp();
  if (!app || !UpdateData(TRUE)) return;
  for (const auto& set : app->m_sets) {
    if (std::string(set->Name) != std::string(m_values.Name)) continue;
    if (AfxMessageBox(IDS_MODIFY, MB_YESNO) != IDYES) return;
    set->CopyFrom(m_values);
    m_listSets.SetCurSel(m_listSets.FindStringExact(-1, set->Name));
    app->m_currentSet.CopyFrom(*set);
    return;
  }
  app->m_sets.push_back(std::make_unique<MEParameter>());
  app->m_sets.back()->CopyFrom(m_values);
  m_listSets.SetCurSel(m_listSets.AddString(m_values.Name));
  app->m_currentSet.CopyFrom(m_values);
}

void SCtoQK::OnDelete() {
  COstrelApp* app = OstrelApp();
  if (!app || !UpdateData(TRUE)) return;
  const std::string name(m_values.Name);
  for (auto it = app->m_sets.begin(); it != app->m_sets.end(); ++it) {
    if (std::string((*it)->Name) != name) continue;
    std::string question = AfxLoadString(IDS_DELETE_SET);
    const size_t at = question.find("%s");
    if (at != std::string::npos) question.replace(at, 2, name);
    if (AfxMessageBox(question, MB_YESNO) != IDYES) continue;
    app->m_sets.erase(it);
    const int entry = m_listSets.FindStringExact(-1, name.c_str());
    if (entry >= 0) m_listSets.DeleteString(static_cast<UINT>(entry));
    if (m_listSets.GetCount() > 0) m_listSets.SetCurSel(0);
    LoadSelectedSet();
    Invalidate(TRUE);
    return;
  }
}

void SCtoQK::OnHScroll(UINT, UINT, CWnd* bar) {
  // Every move of a slider, by the mouse or the keyboard, is a change of the page.
  if (bar) Changed();
}

BOOL SCtoQK::OnApply() {
  COstrelApp* app = OstrelApp();
  if (!app) return CPropertyPage::OnApply();
  Show();
  const int sel = m_listSets.GetCurSel();
  if (sel >= 0) {
    CString selected;
    m_listSets.GetText(sel, selected);
    for (const auto& set : app->m_sets) {
      if (std::string(set->Name) != std::string(selected)) continue;
      m_listSets.DeleteString(static_cast<UINT>(sel));
      m_listSets.SetCurSel(m_listSets.AddString(m_values.Name));
      set->CopyFrom(m_values);
      app->m_currentSet.CopyFrom(*set);
      break;
    }
  }
  // The run settings are the page's in every case, with or without a set.
  ostrel::RunSettings& r = app->m_settings;
  if (m_nSelection == 0) {
    r.traceSelection = 1, r.traceFirst = r.traceLast = m_nSingle;
    r.logoNumber = static_cast<unsigned short>(m_nSingle);
  } else if (m_nSelection == 2) {
    r.traceSelection = 2, r.traceFirst = m_nFrom, r.traceLast = m_nTo, r.logoNumber = 101;
  } else {
    r.traceSelection = 0, r.traceFirst = 1, r.traceLast = 1, r.logoNumber = 101;
  }
  r.epsSelection = r.traceSelection, r.epsFirst = r.traceFirst, r.epsLast = r.traceLast;
  r.traceOverwrite = r.epsOverwrite = m_bOverwrite;
  r.epsHeight = m_fHeight, r.epsWidth = m_fWidth, r.previewDpi = m_fDpi;
  r.epsCompression = static_cast<float>(m_nCompression), r.epsPreview = m_bPreview ? 1.0f : 0.0f;
  r.epsSizeMode = static_cast<float>(m_nSizeMode);
  r.epsOneFile = m_bOneFile, r.epsTransparent = m_bTransparent, r.deleteTiff = m_bDeleteTiff;
  return CPropertyPage::OnApply();
}
