// The editor's parameter dialogs as one table of scripted cases: what each shows when it
// opens, what it accepts and refuses, and the code it ends with.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "parameter_dialogs.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

std::string Field(CDialog& d, int id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s.str();
}
// Clicks the Qt button behind the control, so the dialog gets the press the way it does from a
// user. A control that is not a button fails the assertion, which leaves the function before the
// null pointer is used.
void Press(CDialog& d, int id) {
  auto* b = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(id)));
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// Starts the application without a document. Each function put into dialogs.answers acts on one
// modal dialog while its DoModal runs, and ui.shown collects the messages that appear.
struct ParameterTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    Start();
    CSplashWnd::ReleaseSplashScreen();
    // Messages from the start-up would upset the tests that expect exactly one message or none.
    ui.shown.clear();
  }
  ScriptedUi ui;
  ScriptedDialogs dialogs;
};

// Enter has to end with 7, the code of No, so a careless Return does not delete the character;
// Escape gives the 2 of Cancel. Yes ends with IDOK, and Always with its own control id, 1059.
TEST_F(ParameterTest, ConfirmationEndsWithTheCodeOfItsButton) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
    int result;
  };
  const Case cases[] = {
      {"Enter keeps the character", [](CDialog& d) { ShowActive(d); Key(d, Qt::Key_Return); }, 7},
      {"Escape", [](CDialog& d) { ShowActive(d); Key(d, Qt::Key_Escape); }, 2},
      {"Yes", [](CDialog& d) { Press(d, IDOK); }, 1},
      {"Always", [](CDialog& d) { Press(d, 1059); }, 1059},
      {"No", [](CDialog& d) { Press(d, 7); }, 7},
      {"Never", [](CDialog& d) { Press(d, 8); }, 8},
      {"Cancel", [](CDialog& d) { Press(d, 2); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown;
    // Capturing by reference is fine here: the function runs inside DoModal below, while c and
    // shown still exist.
    dialogs.answers.push_back([&](CDialog& d) {
      shown = Field(d, IDC_CONFIRM_TEXT);
      if (c.result == 1059) {
        ShowActive(d);
        Shot(d, "velmora_font_management_confirm.png");
      }
      c.act(d);
    });
    CFontManagementConfirmDlg dlg;
    dlg.m_strMessage = "Do you really want to delete character 65 ?";
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(shown, "Do you really want to delete character 65 ?");
  }
}

// One case: what the dialog shows at first, what is typed into which field, and what
// pressing OK does then.
struct FieldCase {
  const char* name;
  // Builds a new dialog for each case, so nothing typed in one case is left in the object of the
  // next.
  std::function<std::unique_ptr<CDialog>()> make;
  // Control ids with the text expected before anything is typed; an empty list leaves the opening
  // state unchecked.
  std::vector<std::pair<int, std::string>> shows;
  int field;
  const char* typed;
  // False means that OK must leave the dialog open and show the message.
  bool accepted;
  const char* message;  // the framework's message when refused
};

// Runs each case through a real modal dialog: compare the opening texts, type one value, press OK,
// then look at the result and the messages. The cases sit on both sides of the limits: 359 and
// -359 pass while 359.5 and 360 are refused, and 0.0001 passes where 0 does not.
TEST_F(ParameterTest, FieldsAreShownCheckedAndRefused) {
  auto channel = [] { return std::make_unique<CChannelizingDlg>(); };
  auto italic = [] { return std::make_unique<CItalicDlg>(); };
  auto rotation = [] { return std::make_unique<CRotationDlg>(); };
  auto scale = [] {
    auto d = std::make_unique<CScaleDlg>();
    // Set by the caller before the dialog opens; the first scale case expects to read this 100 in
    // its field.
    d->m_xFactor = 100, d->m_yFactor = 100;
    return d;
  };
  auto shift = [] { return std::make_unique<CShiftDlg>(); };
  auto header = [] {
    auto d = std::make_unique<CFontHeaderDlg>();
    d->m_nBodySize = 15000, d->m_strFontName = "DejaVu Sans";
    return d;
  };
  auto contouring = [] { return std::make_unique<CContouringDlg>(); };
  const char* kReal = "Please enter a number.";
  const char* kInt = "Please enter an integer.";
  const FieldCase cases[] = {
      {"channelizing opens with 100 and 0", channel, {{1054, "100"}, {1055, "0"}}, 1054, "25", true, nullptr},
      {"channelizing refuses a letter", channel, {}, 1055, "a", false, kReal},
      {"italic 359", italic, {{1031, "0"}}, 1031, "359", true, nullptr},
      {"italic -359", italic, {}, 1031, "-359", true, nullptr},
      {"italic 359.5", italic, {}, 1031, "359.5", false, "Please enter a number between -359 and 359."},
      {"rotation 360", rotation, {}, 1033, "360", false, "Please enter a number between -359 and 359."},
      {"rotation -359", rotation, {}, 1033, "-359", true, nullptr},
      {"scale 0", scale, {{1040, "100"}}, 1040, "0", false, "Please enter a number between 0.0001 and 5000."},
      {"scale 0.0001", scale, {}, 1041, "0.0001", true, nullptr},
      {"shift any number", shift, {{1043, "0"}, {1044, "0"}}, 1043, "-123456.5", true, nullptr},
      {"font header letters", header, {{1015, "15000"}, {1218, "DejaVu Sans"}}, 1016, "12x", false, kInt},
      {"contouring shows its values", contouring,
       {{1181, "0.1"}, {1182, "0.2"}, {1183, "0.3"}, {1184, "0"}, {1189, "1"}, {1190, "1"}, {1191, "0"}}, 1186, "4",
       true, nullptr},
      {"contouring refuses a letter", contouring, {}, 1192, "x", false, kReal},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui.shown.clear();
    bool stayed = false;
    dialogs.answers.push_back([&](CDialog& d) {
      // Read before the new text is set, otherwise the typed value would be compared.
      for (const auto& [id, text] : c.shows) EXPECT_EQ(Field(d, id), text) << id;
      d.SetDlgItemText(c.field, c.typed);
      d.OnOK();
      // A result of 0 means that OK has not ended the dialog. It is then cancelled, which is why a
      // refused case comes back as IDCANCEL.
      stayed = d.GetResult() == 0;
      if (stayed) d.OnCancel();
    });
    std::unique_ptr<CDialog> dlg = c.make();
    const INT_PTR result = dlg->DoModal();
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(stayed, !c.accepted);
    if (c.message) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].text, c.message);
    } else {
      EXPECT_TRUE(ui.shown.empty());
    }
  }
  // Channelizing opens with 100 and 0 again after a run that took other values.
  dialogs.answers.push_back([](CDialog& d) {
    // The first case of the table typed 25 into this field and was accepted, so a value kept
    // between two dialogs would show up here.
    EXPECT_EQ(Field(d, 1054), "100");
    EXPECT_EQ(Field(d, 1055), "0");
    d.OnCancel();
  });
  CChannelizingDlg again;
  again.DoModal();
}

// Follows choices from the controls back into the members the caller reads after DoModal. Control
// ids belong to their dialog: 1054 is a check box here but a number field in the channelizing
// dialog.
TEST_F(ParameterTest, ValuesComeBackAfterOk) {
  CScaleDlg scale;
  scale.m_xFactor = 50, scale.m_yFactor = 200;
  dialogs.answers.push_back([](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(1056)) << "coordinate origin";
    // The second choice of origin; it comes back as 2 in m_scaleOrigin.
    Press(d, 1057);
    Press(d, 1054);
    ShowActive(d);
    Shot(d, "velmora_scale.png");
    d.OnOK();
  });
  ASSERT_EQ(scale.DoModal(), IDOK);
  EXPECT_EQ(scale.m_scaleOrigin, 2);
  EXPECT_EQ(scale.m_bScaleSidebearings, 1);
  // The factor was not touched in the dialog, so the 50 set beforehand has to survive the way into
  // the field and back.
  EXPECT_FLOAT_EQ(scale.m_xFactor, 50);

  CMergeOptionDlg merge;
  dialogs.answers.push_back([](CDialog& d) {
    Press(d, 1045);
    d.OnOK();
  });
  ASSERT_EQ(merge.DoModal(), IDOK);
  EXPECT_EQ(merge.m_nAlignment, 4) << "Center Width";

  CFontHeaderDlg header;
  header.m_nBodySize = 15000;
  dialogs.answers.push_back([](CDialog& d) {
    // The text has 67 characters and comes back whole, so the dialog itself does not shorten it to
    // forty.
    d.SetDlgItemText(1218, "A very long font name that is longer than the forty characters kept");
    d.SetDlgItemText(1055, "-120");
    d.OnOK();
  });
  ASSERT_EQ(header.DoModal(), IDOK);
  EXPECT_EQ(header.m_nAngle, -120);
  EXPECT_EQ(header.m_strFontName.str(), "A very long font name that is longer than the forty characters kept");
}

TEST_F(ParameterTest, HiddenLinesPaintsItsPicturesAndStartsWithUnion) {
  // A pixel inside one of the pictures, counted from the picture's own top left corner, and the
  // colour it must have.
  struct Probe {
    int frame, x, y;
    COLORREF color;
  };
  const COLORREF grey = RGB(192, 192, 192);
  // The first probe hits the background near the corner, the others the filled areas, with at
  // least one in each of the four pictures.
  const Probe probes[] = {{IDC_HIDDEN_FRAME_UNION, 1, 1, grey},
                          {IDC_HIDDEN_FRAME_UNION, 30, 30, RGB(255, 0, 0)},
                          {IDC_HIDDEN_FRAME_UNION, 18, 20, RGB(255, 255, 0)},
                          {IDC_HIDDEN_FRAME_INTERSECTION, 30, 22, RGB(0, 0, 255)},
                          {IDC_HIDDEN_FRAME_INTERSECTION, 8, 22, RGB(0, 255, 0)},
                          {IDC_HIDDEN_FRAME_1_MINUS_2, 10, 20, RGB(255, 0, 0)},
                          {IDC_HIDDEN_FRAME_1_MINUS_2, 28, 26, RGB(0, 255, 255)},
                          {IDC_HIDDEN_FRAME_2_MINUS_1, 40, 26, RGB(0, 255, 0)}};
  dialogs.answers.push_back([&](CDialog& d) {
    // The pictures have to be on the screen before their pixels can be read.
    ShowActive(d);
    for (const Probe& p : probes)
      EXPECT_EQ(platform::GetWindowPixel(d.GetDlgItem(p.frame)->m_hWnd, p.x, p.y), p.color)
          << p.frame << " at " << p.x << "," << p.y;
    Shot(d, "velmora_hidden_lines.png");
    d.OnOK();
  });
  CHiddenLinesDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Nothing was chosen in the dialog, so 0 is the operation it starts with.
  EXPECT_EQ(dlg.m_nOperation, 0) << "Union";
}

// The button closes the dialog with its own id instead of IDOK, yet the fields and check boxes
// must be taken over as with OK.
TEST_F(ParameterTest, ImproveDisplayOnlyTakesEveryFieldOverAndKeepsTheHiddenOne) {
  CImproveFunctionDlg dlg;
  // The field for this value is hidden and never typed into, so 7.5 has to come back; m_fExtrema,
  // by contrast, is replaced by the 2 typed below.
  dlg.m_fCurves = 7.5f;
  dlg.m_fExtrema = 15;
  dialogs.answers.push_back([](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(1005)->IsWindowVisible()) << "curves: is hidden";
    // The order fixes which number lands where: 1006 gets 1 for the double points, 1004 gets 2 for
    // the extrema, then 3, 4 and 5 for channel, tiny contours and peaks.
    const int edits[] = {1006, 1004, 1008, 1010, 1009};
    for (int i = 0; i < 5; ++i) d.SetDlgItemText(edits[i], std::to_string(i + 1).c_str());
    for (int id : CImproveFunctionDlg::kCheckIds) Press(d, id);
    ShowActive(d);
    Shot(d, "velmora_improve_function.png");
    Press(d, IDC_IMPROVE_DISPLAY_ONLY);
  });
  EXPECT_EQ(dlg.DoModal(), IDC_IMPROVE_DISPLAY_ONLY);
  EXPECT_FLOAT_EQ(dlg.m_fCurves, 7.5f);
  EXPECT_FLOAT_EQ(dlg.m_fDoublePoints, 1);
  EXPECT_FLOAT_EQ(dlg.m_fExtrema, 2);
  EXPECT_FLOAT_EQ(dlg.m_fChannel, 3);
  EXPECT_FLOAT_EQ(dlg.m_fTinyContours, 4);
  EXPECT_FLOAT_EQ(dlg.m_fPeaks, 5);
  for (int v : dlg.m_bChecks) EXPECT_EQ(v, 1);

  // A second dialog with no box pressed gives zeros, which shows that the ones above came from the
  // presses.
  CImproveFunctionDlg none;
  dialogs.answers.push_back([](CDialog& d) { Press(d, IDC_IMPROVE_DISPLAY_ONLY); });
  EXPECT_EQ(none.DoModal(), IDC_IMPROVE_DISPLAY_ONLY);
  for (int v : none.m_bChecks) EXPECT_EQ(v, 0);
}

// Copies the same small bitmap to a device that records calls and to one that keeps pixels. It
// needs no application, hence no fixture.
TEST(BitmapDevices, BitBltCopiesTheSelectedBitmap) {
  CBitmap bitmap;
  // The colours are listed row by row from the top, so the fourth one is the lower right pixel.
  ASSERT_TRUE(bitmap.CreateBitmap(2, 2, {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
  CRecordDC record;
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&record));
  memory.SelectObject(&bitmap);
  EXPECT_TRUE(record.BitBlt(5, 6, 2, 2, &memory, 0, 0, SRCCOPY));
  // The numbers are target position, size and source position; cc0020 is SRCCOPY in hexadecimal.
  EXPECT_EQ(record.Calls().back(), "BitBlt(5,6,2,2,0,0,cc0020)");
  CRasterDC raster(4, 4);
  // The copy is moved by one pixel each way, so source pixel (1, 1) lands on (2, 2). The corners
  // (0, 0) and (3, 3) lie outside it and stay white.
  EXPECT_TRUE(raster.BitBlt(1, 1, 2, 2, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(raster.GetPixel(1, 1), RGB(1, 2, 3));
  EXPECT_EQ(raster.GetPixel(2, 1), RGB(4, 5, 6));
  EXPECT_EQ(raster.GetPixel(2, 2), RGB(10, 11, 12));
  EXPECT_EQ(raster.GetPixel(0, 0), RGB(255, 255, 255));
  EXPECT_EQ(raster.GetPixel(3, 3), RGB(255, 255, 255));
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(9999));
  CDC empty;
  EXPECT_FALSE(record.BitBlt(0, 0, 2, 2, &empty, 0, 0, SRCCOPY)) << "nothing selected";
}

}  // namespace
