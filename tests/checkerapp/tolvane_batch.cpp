// Tolvane's batch on its main dialog: check and correct of BE and QK fonts into the
// target folder, check only, bad fonts in a batch, cancelling, the listing saved through
// its dialog, and the dialog's controls at start.
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QPixmap>
#include <cmath>
#include <tuple>

#include "lodrix.h"
#include "tolvane_fixture.h"

// Fontconfig keeps caches that the leak checker cannot see through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
using namespace tolvane_test;

// The font-level lines and the check findings between a font's start and end lines.
std::vector<std::string> Findings(const std::vector<std::string>& listing) {
  // The listing is walked once, with inFont telling whether the current line lies between a font's
  // start and end lines. Headings of the batch before the first font and lines after the last one
  // are therefore never collected.
  std::vector<std::string> out;
  bool inFont = false;
  for (const std::string& l : listing) {
    // rfind with start position 0 can match only at the beginning of the line, so it is a
    // starts-with test. The "  and writing" line follows the "+ " line in a correcting run; it is
    // matched here as well, or it would be taken for a finding.
    if (l.rfind("+ ", 0) == 0 || l.rfind("  and writing", 0) == 0) {
      inFont = true;
      continue;
    }
    if (l.rfind("- checking/correcting", 0) == 0) {
      inFont = false;
      continue;
    }
    // These two kinds of line are written for a font without any fault too, so they are dropped
    // and an empty result means that nothing was found. A line starting with "*** error" matches
    // neither prefix and is kept, so an error inside a font's section also makes the result
    // non-empty.
    if (inFont && l.rfind("Processing Character", 0) != 0 && l.rfind("* em-square is", 0) != 0) out.push_back(l);
  }
  return out;
}

// Adds nothing to Fixture and only names the group of tests. Googletest builds a new object for
// each TEST_F, so members changed by one test do not reach the next.
struct Batch : Fixture {};

TEST_F(Batch, TheDialogAtStart) {
  BEFont("a.be");
  BEFont("b.be");
  Run([&](CTolvaneDlg& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption.str(), "HVX Tolvane");
    Folders(source, target);
    SelectSources({});
    // Item -1 addresses all items of a list control, and state 0 under the mask LVIS_SELECTED
    // clears just that bit, so no font is selected afterwards.
    d.m_listSource.SetItemState(-1, 0, LVIS_SELECTED);
    // A selection changed from code is not a click, so the click notification is sent by hand
    // before the button states are read.
    d.SendNotifyFrom(tolvane::IDC_SOURCE_LIST, NM_CLICK, d.m_listSource.m_hWnd);
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_FALSE(Enabled(tolvane::IDC_CHECK));
    EXPECT_TRUE(Enabled(tolvane::IDC_OPTIONS)) << "the options need no selection";
    SelectSources({"a.be"});
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_TRUE(Enabled(tolvane::IDC_CHECK));
    CString name;
    d.m_editTargetFile.GetWindowText(name);
    EXPECT_EQ(name.str(), "a.be");
    EXPECT_FALSE(d.m_pOutputSelector->GetMode() & multi_file);
    SelectSources();
    d.m_editTargetFile.GetWindowText(name);
    EXPECT_EQ(name.str(), "");
    EXPECT_TRUE(d.m_pOutputSelector->GetMode() & multi_file) << "two fonts go to a folder";
    // The summary of the set in force, rebuilt when the format changes.
    CString text;
    d.GetDlgItem(tolvane::IDC_SELECTED_OPTIONS)->GetWindowText(text);
    EXPECT_EQ(text.str().rfind("* BE contour parameters:\r\n", 0), 0u);
    // The third argument is the format, and 1 stands for QK. The source folder holds only the two
    // ".be" files, so after the change the source list has to be empty.
    Folders(source, target, 1);
    d.GetDlgItem(tolvane::IDC_SELECTED_OPTIONS)->GetWindowText(text);
    EXPECT_EQ(text.str().rfind("* QK contour parameters:\r\n", 0), 0u);
    EXPECT_TRUE(d.QKInForce());
    EXPECT_EQ(SourceFonts(), 0) << "the source list shows the fonts of the format";
    // Enter starts "Check and Correct" and never closes the dialog.
    d.SendCommandFrom(IDOK, BN_CLICKED, d.GetDlgItem(IDOK)->m_hWnd);
    EXPECT_TRUE(d.IsWindowVisible());
    // The values 0 and -1 are not sizes but the special results of GetCommonEmSize: 0 for a
    // selection of fonts with different sizes, -1 where no size can be read.
    EXPECT_EQ(d.EmSquareText(1000).str(), "1000");
    EXPECT_EQ(d.EmSquareText(0).str(), "various");
    EXPECT_EQ(d.EmSquareText(-1).str(), "unknown");
  });
}

// A listing of 45,000 lines (a check of every glyph of some forty fonts) stays whole in
// the result list: no line is cleared away and no overflow note is written.
TEST_F(Batch, TheResultListHoldsAListingOf45000Lines) {
  Run([&](CTolvaneDlg& d) {
    // The lines go straight into the log without a font or a check, so the test depends on the
    // capacity of the list alone.
    CLogList* log = d.m_pLogList.get();
    ASSERT_NE(log, nullptr);
    log->Begin();
    for (int i = 0; i < 45000; ++i) log->Write(("Processing Character " + std::to_string(i)).c_str(), 1);
    log->End();
    const auto l = Listing();
    ASSERT_EQ(l.size(), 45000u);
    // Both ends are compared: a list that threw away old lines would fail at the front, one that
    // refused new lines at the back.
    EXPECT_EQ(l.front(), "Processing Character 0");
    EXPECT_EQ(l.back(), "Processing Character 44999");
    EXPECT_EQ(CountListed("*** Result list box overflow!"), 0);
  });
}

TEST_F(Batch, CommonEmSizeOfTheSelection) {
  const std::string a = BEFont("a.be"), b = BEFont("b.be");
  const std::string c = source + "/c.be";
  // This font has body size 2048 where the other two have 1000, so selecting all three gives no
  // common size and the result is 0.
  ASSERT_TRUE(be_fonts::Make(c, be_fonts::Shapes({108}), {{QKFontHeader::kBodySize, 2048}}));
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectSources({"a.be", "b.be"});
    EXPECT_EQ(d.GetCommonEmSize(d.m_pInput.get()), 1000);
    SelectSources();
    EXPECT_EQ(d.GetCommonEmSize(d.m_pInput.get()), 0);
    SelectSources({"a.be"});
    // The file is removed after it was selected, so the list still names it while its header can
    // no longer be read.
    fs::remove(a);
    EXPECT_EQ(d.GetCommonEmSize(d.m_pInput.get()), -1);
    SelectSources({"zzz"});
    EXPECT_EQ(d.GetCommonEmSize(d.m_pInput.get()), -1);
  });
}

TEST_F(Batch, CheckAndCorrectWritesEveryFontAndASecondCheckFindsNothing) {
  for (const char* name : {"a.be", "b.be", "c.be"}) BEFont(name, {108, 130, 316, 324});
  const auto before = be_fonts::Read(source + "/b.be");
  const std::string listing = tmp / "listing.txt";
  Run([&](CTolvaneDlg& d) {
    // The option has to be set before the click; the listing then names it among the checks as
    // "Extrem points (insert)".
    d.m_beOptions.SetInt("CheckExtremInsert", 1);
    Folders(source, target);
    SelectSources();
    ASSERT_TRUE(Click(IDOK));
    const auto l = Listing();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0].rfind("HVX Tolvane 2.7.0 : ", 0), 0u) << l[0];
    EXPECT_EQ(l[1], "Batch processing is being started.");
    EXPECT_EQ(l[2], "* BE tolerance values [metrics in em-square units]:");
    EXPECT_TRUE(Listed("- Extrem points (insert)"));
    EXPECT_EQ(CountListed("* corrections are made check after check: "), 1) << "why the counts may differ from a check";
    EXPECT_TRUE(Listed("+ checking font file \"" + source + "/b.be\""));
    EXPECT_TRUE(Listed("  and writing corrections to \"" + target + "/b.be\""));
    EXPECT_EQ(CountListed("* em-square is 1000, metrics data refer to this value"), 3);
    // Three fonts of four characters each give 3 x 4 = 12 lines.
    EXPECT_EQ(CountListed("Processing Character "), 12);
    EXPECT_TRUE(Listed("Processing Character 108 (H)")) << "names from the standard layout table";
    EXPECT_EQ(CountListed("- checking/correcting of font file "), 3);
    // The closing line is the last but one entry, as one more entry follows it in the listing.
    EXPECT_EQ(l[l.size() - 2], "End of batch processing.");
    EXPECT_EQ(CountListed("*** error"), 0);
    // The listing saved through its dialog.
    ui.fileAnswers.push_back(FileDialogAnswer{{listing}, 1});
    ASSERT_TRUE(Click(tolvane::IDC_SAVE_LISTING));
    EXPECT_EQ(d.m_bCheckOnly, 1) << "set again after the run";
  });
  std::string saved = Bytes(listing);
  EXPECT_NE(saved.find("HVX Tolvane 2.7.0 : "), std::string::npos);
  EXPECT_NE(saved.find("Processing Character 324 (x)"), std::string::npos);
  EXPECT_NE(saved.find("End of batch processing."), std::string::npos);
  EXPECT_EQ(Files(target), (std::vector<std::string>{"a.be", "b.be", "c.be"}));
  const auto after = be_fonts::Read(target + "/b.be");
  ASSERT_EQ(after.status, 0);
  EXPECT_EQ(after.numbers, before.numbers);
  // The header words from kCapHeight to kCharWidth must come through the correction unchanged. The
  // font name is compared separately, since it follows the name of the target file and not the
  // source's header.
  for (int w = QKFontHeader::kCapHeight; w <= QKFontHeader::kCharWidth; ++w)
    EXPECT_EQ(after.header.Word(w), before.header.Word(w)) << w;
  EXPECT_STREQ(after.header.m_szFontName, "b.be");
  // The corrected fonts checked again: nothing left to find.
  const std::string second = tmp.Mkdir("second");
  // The first run's target is now the source, and the output folder is a new one, so a file
  // written by mistake would stand out there.
  Run([&](CTolvaneDlg&) {
    Folders(target, second);
    SelectSources();
    ASSERT_TRUE(Click(tolvane::IDC_CHECK));
    // The whole list is compared instead of its length, so a failure prints the lines that were
    // found.
    EXPECT_EQ(Findings(Listing()), std::vector<std::string>{});
    EXPECT_TRUE(Listed("+ checking font file \"" + target + "/a.be\" without correcting"));
    EXPECT_EQ(CountListed("* corrections are made check after check: "), 0);
  });
  EXPECT_TRUE(Files(second).empty());
}

// However the fonts were selected, a correcting run writes each under its own name into
// the target folder: Ctrl+A typed into the source list after a click (which put one
// font's name into the target name box), and one font with the name box cleared.
TEST_F(Batch, EveryFontGoesUnderItsOwnNameHoweverItWasSelected) {
  for (const char* name : {"a.be", "b.be", "c.be"}) BEFont(name);
  Run([&](CTolvaneDlg& d) {
    Folders(source, target);
    SelectSources({"a.be"});
    CString name;
    d.m_editTargetFile.GetWindowText(name);
    EXPECT_EQ(name, "a.be");
    QWidget* list = Widget(&d.m_listSource);
    list->setFocus();
    // A key event sent to the widget changes the selection by the list's own keyboard handling,
    // not by the helper that imitates a click.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QApplication::sendEvent(list, &press);
    // Events still waiting are handled here, so that the count and the name box are read after the
    // dialog has reacted to the new selection.
    QApplication::processEvents();
    EXPECT_EQ(d.m_listSource.GetSelectedCount(), 3);
    d.m_editTargetFile.GetWindowText(name);
    EXPECT_EQ(name, "") << "the target is the folder for several fonts";
    ASSERT_TRUE(Click(IDOK));
    EXPECT_EQ(CountListed("*** error"), 0);
  });
  EXPECT_EQ(Files(target), (std::vector<std::string>{"a.be", "b.be", "c.be"}));
  const std::string second = tmp.Mkdir("second");
  Run([&](CTolvaneDlg& d) {
    Folders(source, second);
    SelectSources({"b.be"});
    // With the box empty there is no typed name to use, so the target must get the source's own
    // name, b.be.
    d.m_editTargetFile.SetWindowText("");
    ASSERT_TRUE(Click(IDOK));
    EXPECT_EQ(CountListed("*** error"), 0);
    EXPECT_TRUE(Listed("  and writing corrections to \"" + second + "/b.be\""));
    EXPECT_FALSE(d.m_pOutputSelector->IsMultiple()) << "a name can be typed again after the run";
  });
  EXPECT_EQ(Files(second), std::vector<std::string>{"b.be"});
}

// The corrections work within their tolerances (3 units by default), so a corrected
// outline may differ from its source by those few units: the aligned-line check deletes
// a corner 2 units off the line between its neighbours (a thin bar loses 4.8 % of its
// area), and the extreme-point insertion leaves an extreme whose end anchor lies within
// half the tolerance of its tangent (the control point stays 4.5 units above the top).
TEST_F(Batch, CorrectionsStayWithinTheirTolerances) {
  // In the points below 12 starts a contour and 13 is an anchor on the outline; two points of kind
  // 14 before a 13 are the control points of a cubic curve. The last point repeats the start, so
  // each contour is closed.
  be_fonts::Char bar, arch;
  for (const auto& [k, x, y] : std::vector<std::tuple<short, float, float>>{
           {12, 0, 0}, {13, 400, 0}, {13, 400, 20}, {13, 200, 22}, {13, 0, 20}, {13, 0, 0}}) {
    // Kind, x and y of a point sit at the same index of three arrays, so all three grow together.
    bar.kinds.push_back(k), bar.x.push_back(x), bar.y.push_back(y);
  }
  for (const auto& [k, x, y] : std::vector<std::tuple<short, float, float>>{
           {12, 0, 0}, {14, 0, 80}, {14, 80, 110}, {13, 100, 105}, {13, 100, 0}, {13, 0, 0}}) {
    arch.kinds.push_back(k), arch.x.push_back(x), arch.y.push_back(y);
  }
  ASSERT_TRUE(be_fonts::Make(source + "/t.be", {{108, bar}, {130, arch}}, {{QKFontHeader::kBodySize, 1000}}));
  Run([&](CTolvaneDlg& d) {
    d.m_beOptions.SetInt("CheckExtremInsert", 1);
    Folders(source, target);
    SelectSources();
    ASSERT_TRUE(Click(IDOK));
    // Exactly one removal is expected, the bar's corner at (200, 22), which lies 2 units above the
    // line from (400, 20) to (0, 20) and so within the tolerance of 3.
    EXPECT_EQ(CountListed("aligned straights removed deleting dig "), 1);
  });
  const auto after = be_fonts::Read(target + "/t.be");
  ASSERT_EQ(after.status, 0);
  ASSERT_EQ(after.chars.count(108), 1u);
  ASSERT_EQ(after.chars.count(130), 1u);
  // The bar: the corner off the line is gone, with the triangle it made.
  const be_fonts::Char& b = after.chars.at(108);
  // The shoelace formula: the cross products of neighbouring points are summed and halved. No step
  // from the last point to the first is needed because the contour repeats its start, and fabs
  // makes the result independent of the contour's direction.
  auto area = [](const be_fonts::Char& c) {
    double a = 0;
    for (int i = 0; i + 1 < c.n(); ++i) a += c.x[i] * c.y[i + 1] - c.x[i + 1] * c.y[i];
    return std::fabs(a) / 2;
  };
  EXPECT_EQ(b.n(), bar.n() - 1);
  // The bar is 400 x 20 = 8000 plus the triangle under the corner, 400 x 2 / 2 = 400, which makes
  // 8400. Without the corner 8000 is left.
  EXPECT_DOUBLE_EQ(area(bar), 8400);
  EXPECT_DOUBLE_EQ(area(b), 8000);
  // The arch: no point inserted; its top control point stays above the outline's top.
  const be_fonts::Char& a = after.chars.at(130);
  EXPECT_EQ(a.n(), arch.n());
  double top = 0;
  // The first four points are one cubic, sampled here at 1001 parameter values to find its real
  // top. With y values 0, 80, 110 and 105 the curve peaks at about 105.53 near t = 0.93. The end
  // anchor at 105 is only 0.53 below that, less than half the tolerance (1.5), so no extreme point
  // is inserted.
  for (int s = 0; s <= 1000; ++s) {
    const double t = s / 1000.0, u = 1 - t;
    top = std::max(top, u * u * u * a.y[0] + 3 * u * u * t * a.y[1] + 3 * u * t * t * a.y[2] + t * t * t * a.y[3]);
  }
  // The highest y among the stored points is that of the control point, 110, and 110 - 105.53
  // gives the 4.47 expected below.
  const float controlTop = *std::max_element(a.y.begin(), a.y.end());
  EXPECT_NEAR(controlTop - top, 4.47, 0.01);
}

TEST_F(Batch, CheckOnlyLeavesTheSourcesAsTheyWereAndWritesNothing) {
  std::vector<std::string> paths;
  for (const char* name : {"a.be", "b.be"}) paths.push_back(BEFont(name));
  std::vector<std::string> bytes;
  // The times are kept beside the bytes because a file rewritten with the same content would show
  // only in its modification time.
  std::vector<struct timespec> times;
  for (const auto& p : paths) {
    bytes.push_back(Bytes(p));
    struct stat st {};
    ::stat(p.c_str(), &st);
    times.push_back(st.st_mtim);
  }
  ::sleep(1);
  // The pause of one second just before the run makes a rewrite visible even on a file system that
  // stores times coarsely.
  Run([&](CTolvaneDlg& d) {
    d.m_beOptions.SetInt("CheckExtremInsert", 1);
    d.m_beOptions.SetInt("CheckDoublePoints", 1);
    Folders(source, target);
    SelectSources();
    ASSERT_TRUE(Click(tolvane::IDC_CHECK));
    // BEFont without a list of characters makes fonts of three characters, so two fonts give six
    // lines.
    EXPECT_EQ(CountListed("Processing Character "), 6);
    EXPECT_EQ(CountListed("corrected by adding"), 0);
  });
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(Bytes(paths[i]), bytes[i]);
    struct stat st {};
    ::stat(paths[i].c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, times[i].tv_sec);
    EXPECT_EQ(st.st_mtim.tv_nsec, times[i].tv_nsec);
  }
  EXPECT_TRUE(Files(target).empty());
  EXPECT_EQ(Files(source), (std::vector<std::string>{"a.be", "b.be"}));
}

TEST_F(Batch, BadFontsInABatchAreListedAndTheBatchGoesOn) {
  BEFont("a_good.be");
  const std::string cut = BEFont("b_cut.be", {108, 130, 200, 316, 324});
  // The content is read before the file is opened for writing, as opening with trunc empties it.
  // Half of it is 2048 bytes, the length named in the message expected below.
  const std::string whole = Bytes(cut);
  { std::ofstream(cut, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2); }
  std::string garbage(4096, '\x5a');
  { std::ofstream(source + "/c_garbage.be", std::ios::binary) << garbage; }
  { std::ofstream(source + "/x.be", std::ios::binary); }
  const std::string gone = BEFont("d_gone.be");
  const std::string damaged = BEFont("e_damaged.be", {108, 130, 200, 316, 324});
  {
    std::string b = Bytes(damaged);
    // Only a stretch of 1024 bytes near the end is overwritten, while the length and the start of
    // the file stay as they were. The font therefore still opens, and the damage shows first when
    // character 108 is read.
    for (size_t i = b.size() - 2048; i < b.size() - 1024; ++i) b[i] = '\xff';
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << b;
  }
  BEFont("f_good.be");
  // A snapshot of the source folder, damaged files included, to prove after the run that the batch
  // altered none of them.
  std::map<std::string, std::string> sources;
  for (const auto& n : Files(source)) sources[n] = Bytes(source + "/" + n);
  std::vector<std::string> temps;
  Run([&](CTolvaneDlg& d) {
    // The paths are copied while the dialog exists, because the check that these files are gone
    // comes after Run has returned.
    for (const CString& t : d.m_strTmpFiles) temps.push_back(t.str());
    Folders(source, target);
    SelectSources();
    // Removed only after the selection, so the batch meets a font that is in the list but no
    // longer on disk. Its entry also leaves the snapshot, since there is no file left to compare.
    fs::remove(gone);
    sources.erase("d_gone.be");
    ASSERT_TRUE(Click(IDOK));
    EXPECT_TRUE(Listed("*** error: input file \"" + gone + "\" not found ***"));
    // Each font that does not open is listed with its cause.
    for (const auto& [name, why] : std::vector<std::pair<std::string, std::string>>{
             {"c_garbage.be", "is not a font file of this system (no font header at its start)"},
             {"x.be", "is empty: it holds no font"},
             {"b_cut.be", "is cut short: it is 2048 bytes long, shorter than a font header (4096 bytes)"}})
      EXPECT_TRUE(Listed("*** error: unable to open input file \"" + source + "/" + name + "\": it " + why + " ***"))
          << name;
    // The four are the cut, the garbage, the empty and the removed font. The number is a lower
    // bound, so the test does not fix whether the damaged font, which does open, adds another such
    // line.
    EXPECT_GE(CountListed("*** error : processing failed ***"), 4);
    EXPECT_TRUE(Listed("- checking/correcting of font file \"" + source + "/f_good.be\" has been finished"));
    EXPECT_TRUE(Listed("*** error: character 108 of font file \"" + damaged + "\" cannot be read ***"));
  });
  // The damaged font has no target either, although it was opened: a font that fails halfway must
  // leave nothing under its target name.
  EXPECT_EQ(Files(target), (std::vector<std::string>{"a_good.be", "f_good.be"}))
      << "no partial font replaces a target";
  for (const auto& [name, content] : sources) EXPECT_EQ(Bytes(source + "/" + name), content) << name;
  for (const auto& t : temps) EXPECT_FALSE(fs::exists(t)) << t;
}

TEST_F(Batch, ATargetThatCannotBeReplacedKeepsItsOldFont) {
  BEFont("a.be");
  BEFont("b.be");
  // A target folder that takes no new file, and a target another writer holds.
  const std::string locked = tmp.Mkdir("locked");
  ::chmod(locked.c_str(), 0555);
  // Mode 0555 does not bind root, for whom access still reports the folder as writable. The
  // expectations on the locked folder then cannot hold and are skipped.
  const bool root = ::access((locked + "/.").c_str(), W_OK) == 0;
  Run([&](CTolvaneDlg&) {
    Folders(source, locked);
    SelectSources();
    ASSERT_TRUE(Click(IDOK));
    if (!root) {
      // Found before the font is checked, with its cause.
      for (const char* name : {"a.be", "b.be"})
        EXPECT_TRUE(Listed("*** error: \"" + locked + "/" + name + "\" cannot be written: it or its folder is read-only ***"))
            << name;
      // The em-square line belongs to the check of a font, so its absence shows that the target
      // was refused before that work began.
      EXPECT_EQ(CountListed("* em-square is "), 0) << "no font checked for a target it cannot write";
      EXPECT_EQ(CountListed("*** error : processing failed ***"), 2);
    }
  });
  ::chmod(locked.c_str(), 0755);
  if (!root) EXPECT_TRUE(Files(locked).empty());
  const std::string held = target + "/a.be";
  { std::ofstream(held) << "old"; }
  // A flock lock belongs to the open file description, so it conflicts with another open of the
  // same file even within this process. The descriptor has to stay open until the run is over, as
  // closing it releases the lock. LOCK_NB makes the call fail at once instead of waiting.
  const int fd = ::open(held.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ui.answers = {IDYES};  // overwrite the existing target (and any that follow)
  Run([&](CTolvaneDlg&) {
    Folders(source, target);
    SelectSources();
    ASSERT_TRUE(Click(IDOK));
    EXPECT_TRUE(Listed("*** error: \"" + held + "\" cannot be written: another program holds it ***"));
  });
  ::close(fd);
  // The held file keeps its old content while b.be is written as usual, so one refused target does
  // not stop the batch.
  EXPECT_EQ(Bytes(held), "old");
  EXPECT_EQ(be_fonts::Read(target + "/b.be").status, 0);
}

TEST_F(Batch, QKFontsAreCheckedAndCorrectedThroughLodrix) {
  QKFont("a.qk", {108, 130, 324});
  QKFont("b.qk", {200, 316});
  Run([&](CTolvaneDlg& d) {
    d.m_qkOptions.SetInt("CheckExtremPoints", 1);
    Folders(source, target, 1);
    SelectSources();
    ASSERT_TRUE(Click(IDOK));
    // a.qk has three characters and b.qk two.
    EXPECT_EQ(CountListed("Processing Character "), 5);
    EXPECT_TRUE(Listed("* QK tolerance values [metrics in em-square units]:"));
    EXPECT_TRUE(Listed("- Extrem points"));
    EXPECT_EQ(CountListed("*** error"), 0);
  });
  EXPECT_EQ(Files(target), (std::vector<std::string>{"a.qk", "b.qk"}));
  // The corrected font is opened through Lodrix itself. File name, command code and I/O buffer are
  // set before the open, and the status is tested before the header is used.
  KorrinFileAccessParam a;
  std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", (target + "/b.qk").c_str());
  a.m_nCommandCode = 4;
  a.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenExistingFont(&a, &h);
  ASSERT_EQ(a.m_nStatus, 0);
  EXPECT_EQ(h.Word(QKFontHeader::kCharCount), 2);
  EXPECT_STREQ(h.m_szFontName, "b.qk");
  Lodrix_CloseFont(&a);
  const std::string second = tmp.Mkdir("second");
  Run([&](CTolvaneDlg& d) {
    d.m_qkOptions.SetInt("CheckExtremPoints", 1);
    Folders(target, second, 1);
    SelectSources();
    ASSERT_TRUE(Click(tolvane::IDC_CHECK));
    EXPECT_EQ(Findings(Listing()), std::vector<std::string>{});
  });
}

// The stem and serif check from the main dialog's buttons, on BE and QK fonts: its lines
// come into the listing, and "Check" and "Check and Correct" give the same lines.
TEST_F(Batch, StemLinesAreTheSameForCheckAndForCheckAndCorrect) {
  // An I with a stem 90 wide and an H of two such stems and a bar.
  auto glyph = [](std::vector<std::pair<float, float>> corners) {
    be_fonts::Char c;
    // The loop runs once past the last corner and the index wraps round, so the first corner is
    // repeated as the closing point. Four corners give five points of kinds 12, 13, 13, 13, 13.
    for (std::size_t i = 0; i <= corners.size(); ++i) {
      c.kinds.push_back(i == 0 ? 12 : 13);
      c.x.push_back(corners[i % corners.size()].first);
      c.y.push_back(corners[i % corners.size()].second);
    }
    c.advance = 700;
    return c;
  };
  const std::map<int, be_fonts::Char> chars = {
      {109, glyph({{100, 0}, {100, 700}, {190, 700}, {190, 0}})},
      {108, glyph({{100, 0}, {100, 700}, {190, 700}, {190, 380}, {410, 380}, {410, 700}, {500, 700}, {500, 0},
                   {410, 0}, {410, 320}, {190, 320}, {190, 0}})}};
  const be_fonts::HeaderWords words = {{QKFontHeader::kBodySize, 1000}, {QKFontHeader::kCapHeight, 700},
                                       {QKFontHeader::kXHeight, 500}, {QKFontHeader::kDistance, 200}};
  ASSERT_TRUE(be_fonts::Make(source + "/a.be", chars, words, "stems"));
  const std::string be = tmp.Mkdir("be") + "/a.be";
  ASSERT_TRUE(be_fonts::Make(be, chars, words, "stems"));
  CZVXFormatConverter converter;
  // The QK font is converted from a BE font with the same characters and header words as
  // source/a.be, so both formats are checked on the same shapes. That BE font lies in a folder of
  // its own, away from the source list.
  ASSERT_EQ(converter.ConvertBEtoQK(be.c_str(), 1000, (source + "/a.qk").c_str()), 0);
  // Keeps only the lines of the stem and serif check. The rest of the listing differs between the
  // two buttons, for example by the line naming the target of the corrections, and would spoil the
  // comparison.
  auto stem_lines = [](const std::vector<std::string>& listing) {
    std::vector<std::string> out;
    for (const std::string& l : listing)
      for (const char* k : {"vertical stem ", "horizontal stem ", "matching ", "serif of "})
        if (l.rfind(k, 0) == 0) out.push_back(l);
    return out;
  };
  for (const int format : {0, 1}) {
    std::vector<std::string> lines[2];
    for (const int button : {tolvane::IDC_CHECK, IDOK}) {
      // The target is emptied before each run, so no file is left there that would bring up the
      // question about overwriting.
      fs::remove_all(target);
      fs::create_directories(target);
      Run([&](CTolvaneDlg& d) {
        tolvane::CheckOptionSet& o = format == 0 ? d.m_beOptions : d.m_qkOptions;
        o.SetInt("CheckStemWidth", 1);
        o.SetInt("HVStemWidth", 1);
        o.SetInt("CheckSerifWidth", 1);
        Folders(source, target, format);
        SelectSources();
        ASSERT_TRUE(Click(button));
        // The comparison is used as the index: lines[0] holds the result of "Check", lines[1] that
        // of "Check and Correct".
        lines[button == IDOK] = stem_lines(Listing());
        EXPECT_EQ(CountListed("*** error"), 0);
      });
    }
    // The vertical stems only: I's, H's two.
    EXPECT_EQ(std::count_if(lines[0].begin(), lines[0].end(),
                            [](const std::string& l) { return l.rfind("vertical stem of width = 90.00 at x = ", 0) == 0; }),
              3)
        << "format " << format;
    EXPECT_EQ(lines[0], lines[1]) << "format " << format;
    // With HVStemWidth at 1 no horizontal stem may be listed, although the H has a bar 60 units
    // high, from y 320 to 380.
    for (const std::string& l : lines[0]) EXPECT_EQ(l.rfind("horizontal stem ", 0), std::string::npos) << l;
  }
}

TEST_F(Batch, DecliningToCancelKeepsTheBatchCorrecting) {
  for (const char* name : {"a.be", "b.be", "c.be"}) BEFont(name);
  for (const int answer : {IDNO, IDYES}) {
    fs::remove_all(target);
    fs::create_directories(target);
    ui.answers = {answer};
    // Questions shown in the first pass are forgotten, so the count of one below applies to the
    // present pass.
    ui.shown.clear();
    Run([&](CTolvaneDlg& d) {
      Folders(source, target);
      SelectSources();
      // The click on the run button, now "Cancel ...", comes with the first pump.
      QTimer::singleShot(0, [&] {
        EXPECT_EQ(CString(Widget(d.GetDlgItem(IDOK))->property("text").toString().toStdString().c_str()).str(),
                  "Cancel ...");
        Click(IDOK);
      });
      // This click runs the whole batch and returns when it ends. The second click must therefore
      // be queued beforehand; the timer delivers it from the events that the batch handles while
      // it works.
      ASSERT_TRUE(Click(IDOK));
      CString caption;
      d.GetDlgItem(IDOK)->GetWindowText(caption);
      EXPECT_EQ(caption.str(), "Check and Correct");
    });
    ASSERT_EQ(ui.shown.size(), 1u);
    // Two of three items are left when the question comes, so a.be is the font finished before a
    // cancel takes effect. With IDNO the other two follow, with IDYES they are not written.
    EXPECT_EQ(ui.shown[0].text, "Cancel batch processing?  [2 of 3 items left]");
    if (answer == IDNO)
      EXPECT_EQ(Files(target), (std::vector<std::string>{"a.be", "b.be", "c.be"})) << "every font corrected";
    else
      EXPECT_EQ(Files(target), (std::vector<std::string>{"a.be"})) << "the first font is finished";
  }
}

TEST_F(Batch, SplashAndScreenshot) {
  BEFont("a.be");
  Run(
      [&](CTolvaneDlg& d) {
        CSplashWnd* splash = CSplashWnd::Current();
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->IsWindowVisible());
        Folders(source, target);
        SelectSources();
        Click(tolvane::IDC_CHECK);
        // grab renders the widget into a pixmap, so the picture does not depend on other windows
        // lying over the dialog.
        QPixmap shot = Widget(&d)->grab();
        EXPECT_TRUE(shot.save(QString::fromStdString(std::string(KORRIN_BINARY_DIR) + "/tolvane_dialog.png")));
      },
      true);
  EXPECT_EQ(CSplashWnd::Current(), nullptr);
}
}  // namespace

namespace {
using namespace tolvane_test;
// The same fixture under a second name, for the tests of the guide lines.
struct Guides : Fixture {};

// The guide lines come from 'H', 'x' and 'p' where the font holds them, by the read's
// own word: a character missing from the font counts as missing (the placeholder a plain
// read gives for it would pass for the character).
TEST_F(Guides, MissingReferenceCharactersFallBackToTheHeader) {
  const std::string all = BEFont("all.be", {108, 316, 324});
  // Only 316, the 'p', is left out, so 'H' and 'x' can still be read from this font.
  const std::string noP = BEFont("nop.be", {108, 324});
  const auto shape = be_fonts::Shape(108);
  const float hTop = *std::max_element(shape.y.begin(), shape.y.end());
  // n is the number of guide lines asked for, count the number that must be reported and ok the
  // expected return value. An empty values list leaves the lines uncompared, and a -1 in it skips
  // that single line.
  struct Case {
    std::string font;
    int n, count, ok;
    std::vector<float> values;
  };
  const Case cases[] = {
      {all, 4, 4, 1, {}},
      {noP, 4, 4, 0, {0, hTop, -1, -200}},
      {noP, 2, 2, 0, {0, hTop}},
  };
  // The dialog is only constructed, never run: GetGuideLines is called directly with a font opened
  // here.
  CTolvaneDlg d;
  for (const Case& c : cases) {
    KorrinFileAccessParam a;
    std::snprintf(a.m_szFileName, sizeof a.m_szFileName, "%s", c.font.c_str());
    a.m_nCommandCode = 4;
    a.AllocIOBuffer();
    QKFontHeader h{};
    Kerbol_OpenExistingFont(&a, &h);
    ASSERT_EQ(a.m_nStatus, 0);
    // The start value -9 is not within 1 of any value compared below, so a line that was never
    // filled in makes the test fail.
    float values[4] = {-9, -9, -9, -9};
    int count = 0;
    // The font without 'p' gives 0 even when only two lines are asked for, while its count still
    // equals the number asked for.
    EXPECT_EQ(d.GetGuideLines(&a, &h, values, &count, c.n), c.ok) << c.font << " " << c.n;
    EXPECT_EQ(count, c.count);
    for (size_t i = 0; i < c.values.size(); ++i)
      if (c.values[i] != -1) EXPECT_NEAR(values[i], c.values[i], 1.0) << c.font << " value " << i;
    Kerbol_CloseFont(&a);
  }
}

TEST_F(Guides, TheNoteAppearsOnlyWhenAReferenceCharacterIsMissing) {
  BEFont("all.be", {108, 316, 324});
  BEFont("nop.be", {108, 324});
  Run([&](CTolvaneDlg& d) {
    d.m_beOptions.SetInt("CheckStemWidth", 1);
    Folders(source, target);
    SelectSources();
    ASSERT_TRUE(Click(tolvane::IDC_CHECK));
    const auto l = Listing();
    const auto note = std::find(l.begin(), l.end(),
                                "*** note: using font header guidelines instead of missing 'H', 'x', and/or 'p' data ***");
    ASSERT_NE(note, l.end());
    // Both fonts are checked in this run, so a single note means that the complete font caused
    // none.
    EXPECT_EQ(std::count(l.begin(), l.end(), *note), 1);
    const auto nop = std::find(l.begin(), l.end(), "+ checking font file \"" + source + "/nop.be\" without correcting");
    ASSERT_NE(nop, l.end());
    // Both iterators point into the same copy of the listing, so comparing them compares
    // positions: the note must come after the start line of nop.be.
    EXPECT_LT(nop, note) << "the note belongs to the font without 'p'";
    EXPECT_TRUE(Listed("- Horizontal stem width: 0.00"));
  });
}
}  // namespace

namespace {
using namespace tolvane_test;
struct Browsing : Fixture {};

// A folder browser disables the dialog while it is up; the source browser's folder
// becomes the source list and the target follows the selection.
TEST_F(Browsing, TheBrowsersDisableTheDialogWhileTheyAreUp) {
  BEFont("a.be");
  // Runs a hook from inside the browse call, the moment at which the browser counts as open, and
  // then passes on to the scripted answer.
  struct Watch : ScriptedUi {
    std::function<void()> during;
    bool BrowseForFolder(const std::string& title, std::string& path) override {
      // The hook may be unset, and calling an empty std::function would throw.
      if (during) during();
      return ScriptedUi::BrowseForFolder(title, path);
    }
  } watch;
  Run([&](CTolvaneDlg& d) {
    std::vector<bool> enabled;
    // Takes the state of five controls at each call, which is why five false values are expected
    // after each browser.
    watch.during = [&] {
      for (int id : {tolvane::IDC_FORMAT, tolvane::IDC_SOURCE_LIST, tolvane::IDC_TARGET_DIR, IDCANCEL, IDOK})
        enabled.push_back(Enabled(id));
    };
    watch.folderAnswers.push_back(source);
    ASSERT_TRUE(Click(tolvane::IDC_SOURCE_BROWSE));
    EXPECT_EQ(enabled, std::vector<bool>(5, false));
    EXPECT_TRUE(Enabled(tolvane::IDC_FORMAT));
    EXPECT_EQ(SourceFonts(), 1) << "the source list shows the folder chosen";
    // The hook appends to the same vector, so the states seen during the source browser are
    // removed before the target browser is opened.
    enabled.clear();
    // An answer without a path stands for cancelling, and the dialog must be enabled again after
    // that as well.
    watch.folderAnswers.push_back(std::nullopt);  // the target browser cancelled
    ASSERT_TRUE(Click(tolvane::IDC_TARGET_BROWSE));
    EXPECT_EQ(enabled, std::vector<bool>(5, false));
    EXPECT_TRUE(Enabled(tolvane::IDC_TARGET_DIR));
    (void)d;
  });
}
}  // namespace
