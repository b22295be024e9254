// Quintra's Metrics Table on a BE font whose library cannot read one of its characters:
// that row shows no values and the character is never written, while the change typed
// over the selected rows goes into the characters that were read (Kerbol reads them
// back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "be_fonts.h"
#include "metrics_list_edit.h"
#include "metrics_table_dlg.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_embedded.h"
#include "scoped_temp_dir.h"

namespace {

// Kerbol's steps, but one character cannot be read; the writes are noted.
class OneUnreadable : public editorkit::RecordFontLibrary {
 public:
  explicit OneUnreadable(int number) : RecordFontLibrary(quintra::Kerbol()), m_bad(number) {}
  int Read(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override {
    return number == m_bad ? 7 : RecordFontLibrary::Read(file, number, glyph);
  }
  int Save(KorrinFileAccessParam* file, int number, QKCharData* glyph) const override {
    saved.push_back(number);
    return RecordFontLibrary::Save(file, number, glyph);
  }
  mutable std::vector<int> saved;

 private:
  int m_bad;
};

class StackDoc : public editorkit::CFontDocument {
 public:
  StackDoc(const editorkit::FontFileLibrary& library, CUnitPool& units) : CFontDocument(library, units) {
    m_bAutoDelete = FALSE;
  }

 protected:
  void MakeEmptyCharacter(QKCharData&, int, int) override {}
};

using QuintraMetricsTable = quintra_test::EmbeddedApp;

TEST_F(QuintraMetricsTable, AnUnreadableCharacterShowsNoValuesAndIsNeverWritten) {
  ScopedTempDir dir;
  const std::string font = dir / "three.be";
  ASSERT_TRUE(be_fonts::Make(font, be_fonts::Shapes({101, 102, 103}), {{QKFontHeader::kBodySize, 1000}}));
  const be_fonts::Font before = be_fonts::Read(font);
  OneUnreadable library(102);
  CUnitPool units;
  StackDoc doc(library, units);
  ASSERT_TRUE(doc.OnOpenDocument(font.c_str()));
  std::vector<std::string> rows;
  auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    CListViewEx& list = static_cast<CMetricsTableDlg&>(d).m_listMetrics;
    for (int r = 0; r < list.GetItemCount(); ++r)
      rows.push_back(list.GetItemText(r, 0).str() + ":" + list.GetItemText(r, 1).str());
    // Relative: +5 typed over the first row's LSB, every row selected.
    static_cast<CMetricsTableDlg&>(d).m_nMode = 1;
    for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    metrics_list::TypeIntoCell(list, 0, 1, std::to_string(std::stoi(list.GetItemText(0, 1).str()) + 5));
    d.OnCancel();
  });
  CMetricsTableDlg dlg(nullptr);
  dlg.m_pDoc = &doc;
  dlg.DoModal();
  platform::SetModalDialogHook(previous);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1], "102:") << "no values for the unread character";
  EXPECT_EQ(library.saved, (std::vector<int>{101, 103}));
  doc.OnCloseDocument();
  const be_fonts::Font after = be_fonts::Read(font);
  ASSERT_EQ(after.chars.size(), 3u);
  EXPECT_EQ(after.chars.at(102).header, before.chars.at(102).header);
  EXPECT_EQ(after.chars.at(101).header[9], before.chars.at(101).header[9] + 5);
  EXPECT_EQ(after.chars.at(103).header[9], before.chars.at(103).header[9] + 5);
}

}  // namespace
