// Edit>Metrics Table: the font's characters in index order with their side bearings and
// total widths, edited in place into every selected character, absolute or relative.
#include <algorithm>
#include <cstring>

#include "heptal.h"
#include "lodrix.h"
#include "velmora_metrics_table.h"
#include "raster_dc.h"
#include "velmora_value_edits.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// The order is the one braces fill: left bearing, right bearing, total, width. The table shows the
// first three. The width is kept so a test can prove that an edit left it alone and that total =
// width + left + right.
struct Metrics {
  int lsb, rsb, total, width;
  bool operator==(const Metrics&) const = default;
};
// googletest prints a Metrics through this when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Metrics& m) {
  return o << "(L " << m.lsb << ", R " << m.rsb << ", T " << m.total << ", W " << m.width << ")";
}

struct MetricsTableTest : VelmoraTest {
  // The tests that edit characters rely on the defaults: first = 40 makes rows 0, 1, 2 the
  // characters 40, 41, 42. A count of 0 gives a font with an empty index.
  void Open(int count = 6, int first = 40) {
    font = dir / "chars.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, count, first));
    Start();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
    view->SetFocus();
  }
  // Reads the character from the document's file, not from the list, so a test can tell a value
  // written from one only shown. The header order differs from Metrics: 8 total, 9 left, 10 width,
  // 11 right. The total is taken as unsigned 16 bits, so a large one does not turn negative.
  Metrics Stored(int number) {
    QKCharData c;
    Lodrix_GetCharKXY(&doc->m_file, number, &c);
    return {c.m_header[9], c.m_header[11], static_cast<std::uint16_t>(c.m_header[8]), c.m_header[10]};
  }
  // Runs Edit>Metrics Table; the test body works on the dialog while it runs.
  void RunTable(std::function<void(CMetricsTableDlg&)> body) {
    ScriptedDialogs dialogs;
    bool ran = false;
    // The command runs the dialog and returns only after it, so the body has to go in as a
    // scripted answer. A fatal assertion inside body leaves body alone, and OnCancel still ends
    // the dialog.
    dialogs.answers.push_back([&](CDialog& d) {
      auto* dlg = dynamic_cast<CMetricsTableDlg*>(&d);
      ASSERT_NE(dlg, nullptr);
      ran = true;
      body(*dlg);
      d.OnCancel();
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_METRICSTABLE));
    // Without this check a dialog that never reached the body would let the test pass with nothing
    // tested.
    EXPECT_TRUE(ran);
    EXPECT_EQ(dialogs.shown, std::vector<UINT>{IDD_METRICS_TABLE});
  }
  static std::vector<std::string> Row(CListCtrl& list, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < 4; ++c) out.push_back(list.GetItemText(row, c).str());
    return out;
  }
  static void Select(CListCtrl& list, std::initializer_list<int> rows) {
    // Row -1 means every row, so the selection afterwards is exactly the given rows and nothing
    // left from an earlier step.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Hands the list the notification that ends a label edit, without opening an edit control.
  // pszText needs a writable buffer, hence the copy of text. result starts at 1 so that the 0
  // expected at the end must come from the handler.
  static void EndEdit(CListViewEx& list, int row, int column, const std::string& text) {
    std::string buffer = text;
    NMLVDISPINFO info{};
    info.hdr.code = LVN_ENDLABELEDIT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = buffer.data();
    LRESULT result = 1;
    list.OnEndLabelEdit(&info, &result);
    EXPECT_EQ(result, 0);
  }
  std::string font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
};

TEST_F(MetricsTableTest, RowsFollowTheIndexWithTheHeaderValues) {
  Open();
  std::vector<int> numbers;
  {
    HandleClass index(doc->m_hIndex, 1);
    const auto* w = static_cast<const std::int16_t*>(index.Lock());
    // An index entry is three 16-bit words with the character number first: entry 2 has its number
    // in w[6].
    for (int i = 0; i < doc->m_header.Word(QKFontHeader::kCharCount); ++i) numbers.push_back(w[3 * i]);
  }
  ASSERT_EQ(numbers.size(), 6u);
  RunTable([&](CMetricsTableDlg& dlg) {
    CListViewEx& list = dlg.m_listMetrics;
    ASSERT_EQ(list.GetColumnCount(), 4);
    ASSERT_EQ(list.GetItemCount(), 6);
    for (int r = 0; r < 6; ++r) {
      const Metrics m = Stored(numbers[static_cast<size_t>(r)]);
      // The expected cells come from the file in index order, so a wrong row order, a swapped
      // column and a misread header value all show up here.
      EXPECT_EQ(Row(list, r), (std::vector<std::string>{std::to_string(numbers[static_cast<size_t>(r)]),
                                                          std::to_string(m.lsb), std::to_string(m.rsb),
                                                          std::to_string(m.total)}));
    }
    for (int c = 0; c < 4; ++c) EXPECT_EQ(list.GetColumnFormat(c), LVCFMT_RIGHT);
    // The two image lists hold the row icon.
    ASSERT_NE(list.GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_EQ(list.GetImageList(LVSIL_SMALL)->GetImageCount(), 1);
    EXPECT_EQ(list.GetImageList(LVSIL_NORMAL)->Width(), 32);
    // Switching the mode changes no row.
    dlg.CheckRadioButton(IDC_METRICS_ABSOLUTE, IDC_METRICS_RELATIVE, IDC_METRICS_RELATIVE);
    // CheckRadioButton only sets the buttons and sends no click, so the handler that changes
    // m_nMode is called by hand.
    dlg.OnRelative();
    EXPECT_EQ(dlg.m_nMode, 1);
    EXPECT_EQ(list.GetItemText(0, 1).str(), std::to_string(Stored(numbers[0]).lsb));
  });
}

TEST_F(MetricsTableTest, AFontWithoutCharactersShowsTheColumnsOnly) {
  Open(0);
  RunTable([&](CMetricsTableDlg& dlg) {
    EXPECT_EQ(dlg.m_listMetrics.GetColumnCount(), 4);
    EXPECT_EQ(dlg.m_listMetrics.GetItemCount(), 0);
  });
}

TEST_F(MetricsTableTest, TheListKeepsItsMarginsWhenTheDialogIsResized) {
  Open();
  RunTable([&](CMetricsTableDlg& dlg) {
    // The second size is smaller than the first, so the list has to shrink with the dialog too.
    for (CSize size : {CSize(400, 500), CSize(260, 300)}) {
      dlg.MoveWindow(10, 10, size.cx, size.cy);
      // MoveWindow sizes the whole window with its frame, so the client area is read back and not
      // computed from size.
      CRect client;
      dlg.GetClientRect(&client);
      // A dialog not shown yet gets its size message when it shows: send it now.
      dlg.OnSize(SIZE_RESTORED, client.Width(), client.Height());
      WINDOWPLACEMENT place{};
      dlg.m_listMetrics.GetWindowPlacement(&place);
      // For a child window this rectangle is in the parent's client coordinates, so it compares
      // directly with client.
      const CRect r(place.rcNormalPosition);
      EXPECT_EQ(r.left, 15);
      EXPECT_EQ(r.top, 30);
      EXPECT_EQ(client.right - r.right, 15);
      EXPECT_EQ(client.bottom - r.bottom, 15);
      // The list's own width figure follows the resize: the client width less a margin of 15 on
      // each side. Owner drawing fills rows up to it.
      EXPECT_EQ(dlg.m_listMetrics.m_nClientWidth, client.Width() - 30);
    }
  });
}

TEST_F(MetricsTableTest, EditedValuesGoIntoEverySelectedCharacter) {
  Open();
  // Taken before any edit, since the expected values below are all built from the old bearings and
  // widths.
  const Metrics before[3] = {Stored(40), Stored(41), Stored(42)};
  RunTable([&](CMetricsTableDlg& dlg) {
    CListViewEx& list = dlg.m_listMetrics;
    // Absolute: 50 as the left side bearing of three characters.
    Select(list, {0, 1, 2});
    EndEdit(list, 1, 1, "50");
    for (int r = 0; r < 3; ++r) {
      const Metrics m = Stored(40 + r);
      EXPECT_EQ(m, (Metrics{50, before[r].rsb, before[r].width + 50 + before[r].rsb, before[r].width})) << r;
      EXPECT_EQ(list.GetItemText(r, 1).str(), "50");
      EXPECT_EQ(list.GetItemText(r, 3).str(), std::to_string(m.total));
    }
    // Relative: the right side bearing of row 1 changed from its value to 5 more adds
    // 5 to each selected row's.
    dlg.CheckRadioButton(IDC_METRICS_ABSOLUTE, IDC_METRICS_RELATIVE, IDC_METRICS_RELATIVE);
    dlg.OnRelative();
    // Row 1 is left out here, and its right bearing must stay as it was.
    Select(list, {0, 2});
    EndEdit(list, 0, 2, std::to_string(before[0].rsb + 5));
    EXPECT_EQ(Stored(40).rsb, before[0].rsb + 5);
    EXPECT_EQ(Stored(41).rsb, before[1].rsb);
    EXPECT_EQ(Stored(42).rsb, before[2].rsb + 5);
    // The edits add up: this total holds the left bearing of 50 from the absolute edit as well as
    // the 5 just added.
    EXPECT_EQ(Stored(42).total, before[2].width + 50 + before[2].rsb + 5);
    // Unchanged text and the number column change nothing: a read-only font would say
    // so at the first write.
    doc->m_bReadOnly = TRUE;
    ScriptedUi ui;
    EndEdit(list, 0, 2, list.GetItemText(0, 2).str());
    EndEdit(list, 0, 0, "77");
    // Nothing may be shown up to here, so the two messages counted below both come from the
    // refused write.
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(list.GetItemText(0, 0).str(), "40");
    // A write refused is reported and leaves the cell.
    EndEdit(list, 0, 1, "60");
    ASSERT_EQ(ui.shown.size(), 2u);  // one message a selected row
    EXPECT_NE(ui.shown[0].text.find("read-only"), std::string::npos);
    EXPECT_EQ(list.GetItemText(0, 1).str(), "50");
    doc->m_bReadOnly = FALSE;
  });
  // The dialog was ended by OnCancel, yet the value stands: an edit is written when it ends, not
  // when the dialog closes.
  EXPECT_EQ(Stored(40).lsb, 50);
}

// Works on a bare QKCharData, with no font or dialog. A change of the total is halved towards zero
// for the left bearing and the right one takes the rest: 960 to 967 is +7, so left +3 and right
// +4; 960 to 953 is -7, so left -3 and right -4. A change of one bearing moves the total by the
// same amount.
TEST_F(MetricsTableTest, TheTotalWidthIsSplitOverBothSideBearings) {
  struct Case {
    int column, value;
    // When true, value is the difference itself, as 7 for a total of 967. A cell edited in
    // relative mode holds the new value instead, from which the difference is still to be taken.
    bool relative;
    int lsb, rsb, total;
  } cases[] = {
      // L 100, W 800, R 60, T 960.
      {3, 967, false, 103, 64, 967},   {3, 953, false, 97, 56, 953}, {3, 970, false, 105, 65, 970},
      {3, 7, true, 103, 64, 967},      {3, -7, true, 97, 56, 953},   {1, 50, false, 50, 60, 910},
      {2, -20, false, 100, -20, 880},  {1, -30, true, 70, 60, 930},  {2, 15, true, 100, 75, 975},
  };
  for (const Case& c : cases) {
    QKCharData g;
    g.m_header[9] = 100, g.m_header[10] = 800, g.m_header[11] = 60, g.m_header[8] = 960;
    // The edges are measured from these two words, which stay fixed while the bearings change.
    // With left 103 and right 64 the edges become 120 - 103 = 17 and 920 + 64 = 984.
    g.m_header[12] = 120, g.m_header[13] = 920;
    velmora::ApplyMetricsValue(g, c.column, c.value, c.relative);
    EXPECT_EQ(g.m_header[9], c.lsb) << c.column << " " << c.value;
    EXPECT_EQ(g.m_header[11], c.rsb) << c.column << " " << c.value;
    EXPECT_EQ(static_cast<std::uint16_t>(g.m_header[8]), c.total) << c.column << " " << c.value;
    EXPECT_EQ(g.m_lLeftEdge, 120 - c.lsb);
    EXPECT_EQ(g.m_lRightEdge, c.rsb + 920);
  }
}

TEST_F(MetricsTableTest, CellsOfTheFocusedRowEditInPlaceButNotTheNumber) {
  Open();
  const Metrics before = Stored(41);
  RunTable([&](CMetricsTableDlg& dlg) {
    CListViewEx& list = dlg.m_listMetrics;
    platform::PumpFor(5);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(1, &row));
    const int w0 = list.GetColumnWidth(0), w1 = list.GetColumnWidth(1);
    // Both points lie in the middle of their column, clear of the boundary tested below.
    const CPoint number(row.left + w0 / 2, row.top + 2), lsb(row.left + w0 + w1 / 2, row.top + 2);
    int column = -1;
    EXPECT_EQ(list.HitTestCell(lsb, &column), 1);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(list.HitTestCell(CPoint(row.left + w0, row.top + 2), &column), 1);
    EXPECT_EQ(column, 0);  // the boundary belongs to the left column
    // The first click selects and focuses the row, a click on its number opens nothing.
    auto cellEdit = [&] { return dynamic_cast<CValueEdit*>(list.GetDlgItem(IDC_LIST_CELL_EDIT)); };
    // Focus is put on another row first. If row 1 had it already, the first click would count as a
    // click on a focused row.
    list.SetItemState(4, LVIS_FOCUSED, LVIS_FOCUSED);
    ASSERT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 4);
    list.OnLButtonDown(MK_LBUTTON, lsb);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    EXPECT_EQ(cellEdit(), nullptr);
    // Row 1 has the focus by now, so it is the number column alone that keeps the edit from
    // opening.
    list.OnLButtonDown(MK_LBUTTON, number);
    EXPECT_EQ(cellEdit(), nullptr);
    // A click on a value cell of the focused row edits it; the edit's end writes it.
    list.OnLButtonDown(MK_LBUTTON, lsb);
    auto* edit = cellEdit();
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text.str(), std::to_string(before.lsb));
    EXPECT_EQ(edit->GetDlgCtrlID(), static_cast<int>(IDC_LIST_CELL_EDIT));
    edit->SetWindowText("33");
    // Losing the focus ends the edit and writes the value. The control cannot be found afterwards,
    // so edit is not used again.
    edit->OnKillFocus(&list);
    EXPECT_EQ(cellEdit(), nullptr);
    EXPECT_EQ(list.GetItemText(1, 1).str(), "33");
    // A column that is not there opens no edit.
    EXPECT_EQ(list.EditCell(1, 7), nullptr);
    EXPECT_EQ(list.EditCell(99, 1), nullptr);
  });
  EXPECT_EQ(Stored(41), (Metrics{33, before.rsb, before.width + 33 + before.rsb, before.width}));
}

TEST_F(MetricsTableTest, OneRowCarriesTheCheckMark) {
  Open();
  RunTable([&](CMetricsTableDlg& dlg) {
    CListViewEx& list = dlg.m_listMetrics;
    // The state image index sits in bits 12 and up and counts from 1, with 0 for no image. Here 2
    // is the marked row and 1 a row whose mark was taken away.
    auto image = [&](int r) { return (list.GetItemState(r, LVIS_STATEIMAGEMASK) >> 12); };
    list.ToggleCheckMark(2);
    EXPECT_EQ(list.m_nCheckedRow, 2);
    EXPECT_EQ(image(2), 2u);
    EXPECT_EQ(list.GetItemState(2, LVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
    list.ToggleCheckMark(4);  // the mark moves
    EXPECT_EQ(list.m_nCheckedRow, 4);
    EXPECT_EQ(image(2), 1u);
    EXPECT_EQ(list.GetItemState(2, LVIS_OVERLAYMASK), 0u);
    list.ToggleCheckMark(4);  // and goes
    EXPECT_EQ(list.m_nCheckedRow, -1);
    EXPECT_EQ(image(4), 1u);
    // With state images a release on a row's image toggles its mark.
    CImageList states;
    states.Create(12, 12, ILC_MASK, 2, 2);
    states.Add(LoadIconResource(IDI_METRICS_ROW));
    list.SetImageList(&states, LVSIL_STATE);
    EXPECT_EQ(list.m_nStateImageWidth, 12);
    CRect row;
    ASSERT_TRUE(list.GetItemRect(3, &row));
    // The image is 12 wide, so x = 3 falls on it and toggles the mark, while x = 40 further down
    // lies beyond it and must change nothing.
    list.OnLButtonUp(0, CPoint(row.left + 3, row.top + 2));
    EXPECT_EQ(list.m_nCheckedRow, 3);
    list.OnLButtonUp(0, CPoint(row.left + 40, row.top + 2));
    EXPECT_EQ(list.m_nCheckedRow, 3);
    list.OnLButtonUp(0, CPoint(row.left + 3, row.top + 2));
    EXPECT_EQ(list.m_nCheckedRow, -1);
    // states dies with this lambda while the dialog is still open, so the list must let go of it
    // first.
    list.SetImageList(nullptr, LVSIL_STATE);
  });
}

TEST(MetricsTableText, LongTextsEndInDotsAndKeepTheirFirstCharacter) {
  CRasterDC dc(200, 40);
  const int wide = dc.GetTextExtent("12345678").cx;
  struct Case {
    std::string text;
    int width;
    std::string shown;
  } cases[] = {{"12345678", wide, "12345678"}, {"12345678", 1, "1..."}, {"", 1, ""}};
  // A text that fits exactly is not cut. At width 1 not even "1..." fits, but the first character
  // and the dots stay. An empty text gets no dots.
  for (const Case& c : cases) EXPECT_EQ(velmora::ShortenToWidth(&dc, c.text, c.width), c.shown) << c.width;
  const std::string cut = velmora::ShortenToWidth(&dc, "12345678", wide / 2 + dc.GetTextExtent("...").cx);
  // At least one character and the three dots. This also keeps the substr positions below in
  // range.
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // With room for the dots and some digits the result must really fit, unlike the case of width 1
  // above.
  EXPECT_LE(dc.GetTextExtent(cut).cx, wide / 2 + dc.GetTextExtent("...").cx);
  EXPECT_EQ(cut.substr(0, cut.size() - 3), std::string("12345678").substr(0, cut.size() - 3));
}

TEST_F(MetricsTableTest, OwnerDrawnRowsFillTheirWidthAndShowTheirTexts) {
  Open();
  RunTable([&](CMetricsTableDlg& dlg) {
    CListViewEx& list = dlg.m_listMetrics;
    // Wider than the 200 of the item rectangle below, so a fill up to 300 proves that the row is
    // drawn to this width and not to the rectangle's.
    list.m_nClientWidth = 300;
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CRecordDC dc(400, 40);
    for (int row : {0, 1}) {
      // The item state is passed as 0 for both rows, so the highlight of row 1 has to come from
      // the list's own selection.
      DRAWITEMSTRUCT dis{ODT_LISTVIEW, IDC_METRICS_LIST, static_cast<UINT>(row), ODA_DRAWENTIRE, 0, nullptr, &dc,
                         RECT{0, 0, 200, 18}};
      list.DrawItem(&dis);
    }
    const std::string log = dc.Text();
    // The unselected row in the window colour, the selected one highlighted, both to
    // the client's edge.
    EXPECT_NE(log.find("FillSolidRect(16,0,300,18,rgb(255,255,255))"), std::string::npos) << log;
    EXPECT_NE(log.find("FillSolidRect(16,0,300,18,rgb(0,120,215))"), std::string::npos) << log;
    EXPECT_NE(log.find("\"" + list.GetItemText(1, 3).str() + "\""), std::string::npos) << log;
  });
}

}  // namespace
