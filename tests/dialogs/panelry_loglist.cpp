/*
 * Drives CLogList through a host dialog and a scripted user interface: lines go in by Write or by
 * the static callback mproc and come out in a list box, a log file, an HTML page or a PDF. A run
 * lies between Begin and End, and the log file is read after End. CLogList::m_this is shared state
 * naming the list that mproc writes to, so tests with several lists also check which one is
 * current. Answers for dialogs are queued in ui before the call that needs them; a dialog that
 * finds none counts as cancelled.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dialog_item.h"
#include "fault_child.h"
#include "log_list.h"
#include "panelry_host.h"
#include "string_table.h"

namespace {
// Copies the whole box so that one comparison covers the number, the order and the empty items.
std::vector<std::string> Items(CListBox& l) {
  std::vector<std::string> out;
  CString t;
  for (int i = 0; i < l.GetCount(); ++i) {
    l.GetText(i, t);
    out.push_back(t.str());
  }
  return out;
}
using Strings = std::vector<std::string>;
}  // namespace

using LogList = PanelryFixture;

TEST_F(LogList, WriteSplitsLinesAndAppends) {
  CLogList log(&host, IDC_LOG, IDC_SAVE, IDC_PRINT, IDC_VIEW);
  // Save is disabled before Begin and enabled after End because this run wrote lines; the next
  // test shows a run without any.
  EXPECT_FALSE(host.GetDlgItem(IDC_SAVE)->IsWindowEnabled());
  log.Begin();
  log.Write("alpha\nbeta", 1);
  EXPECT_EQ(Items(host.m_log), (Strings{"alpha", "beta"}));
  log.Write("gamma\n", 1);  // a trailing line feed writes an empty line too
  EXPECT_EQ(Items(host.m_log), (Strings{"alpha", "beta", "gamma", ""}));
  log.Write(" +tail", 0);  // appends to the last item, no line feed in the file
  // The last item was the empty one left by "gamma\n", so appending to it gives exactly " +tail".
  // The file had no line feed after it, which is why "delta" follows on the same file line
  // although it is an item of its own.
  EXPECT_EQ(Items(host.m_log).back(), " +tail");
  char text[] = "delta\n";
  CLogList::mproc(3, text);  // the callback drops the trailing line feed for the call
  // The buffer belongs to the caller, so the line feed cut off inside mproc has to be back when it
  // returns.
  EXPECT_STREQ(text, "delta\n");
  EXPECT_EQ(Items(host.m_log).back(), "delta");
  log.End();
  EXPECT_TRUE(host.GetDlgItem(IDC_SAVE)->IsWindowEnabled());
  EXPECT_EQ(ReadWholeFile(log.LogFile().str()), "alpha\nbeta\ngamma\n\n +taildelta\n");
}

TEST_F(LogList, EmptyRunKeepsButtonsDisabledAndActionsDoNothing) {
  CLogList log(&host, IDC_LOG, IDC_SAVE, IDC_PRINT, IDC_VIEW);
  log.Begin();
  log.End();
  EXPECT_FALSE(host.GetDlgItem(IDC_VIEW)->IsWindowEnabled());
  log.Save();
  log.Print();
  log.View();
  // With nothing written, Save, Print and View must return before they ask the user anything; no
  // request may reach ui.
  EXPECT_TRUE(ui.fileRequests.empty());
  EXPECT_TRUE(ui.printRequests.empty());
  EXPECT_TRUE(ui.opened.empty());
}

TEST_F(LogList, ChainOfCurrentLogLists) {
  CLogList first(nullptr);
  first.Begin();
  {
    CLogList second(nullptr);
    second.Begin();
    EXPECT_EQ(CLogList::m_this, &second);
    char a[] = "to second";
    CLogList::mproc(0, a);
    second.End();
    EXPECT_EQ(ReadWholeFile(second.LogFile().str()), "to second\n");
  }
  // Destroying the second list makes the first one current again. Its run was open all the time,
  // so its file holds only what was sent after that.
  EXPECT_EQ(CLogList::m_this, &first);
  char b[] = "to first";
  CLogList::mproc(0, b);
  first.End();
  EXPECT_EQ(ReadWholeFile(first.LogFile().str()), "to first\n");
}

TEST_F(LogList, DestroyedOutOfOrderLeavesNoDanglingCurrentList) {
  auto* a = new CLogList(nullptr);
  auto* b = new CLogList(nullptr);
  delete a;  // the older one first
  // Deleting an older list takes it out of the chain and leaves the current one alone. If b still
  // pointed back to it, deleting b would make the freed a current.
  EXPECT_EQ(CLogList::m_this, b);
  delete b;
  EXPECT_EQ(CLogList::m_this, nullptr);
  char t[] = "nobody listens";
  // Without a current list the callback drops the text and returns 0.
  EXPECT_EQ(CLogList::mproc(0, t), 0);
}

TEST_F(LogList, WithoutControlsSaveViewAndHtmlEscapes) {
  CLogList log;  // no window, no list box, no buttons
  log.Begin();
  log.Write("a < b && c > d", 1);
  log.End();
  // Save: a standard save dialog proposing loglist.txt
  const std::string target = tmp / "saved.txt";
  FileDialogAnswer answer;
  answer.paths = {target};
  // One queued answer serves one dialog, so the second Save below finds none and is cancelled.
  ui.fileAnswers.push_back(answer);
  log.Save();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_FALSE(ui.fileRequests[0].open);
  EXPECT_EQ(ui.fileRequests[0].fileName, "loglist.txt");
  EXPECT_EQ(ui.fileRequests[0].defExt, "txt");
  EXPECT_TRUE(ui.fileRequests[0].flags & OFN_OVERWRITEPROMPT);
  ASSERT_EQ(ui.fileRequests[0].filters.size(), 2u);
  EXPECT_EQ(ui.fileRequests[0].filters[1].second, "*.cmd");
  EXPECT_EQ(ReadWholeFile(target), "a < b && c > d\n");
  // Cancel saves nothing
  log.Save();
  EXPECT_EQ(ui.fileRequests.size(), 2u);
  // View: the page, opened with its viewer
  log.View();
  ASSERT_EQ(ui.opened.size(), 1u);
  EXPECT_EQ(ui.opened[0], log.HtmlFile().str());
  const std::string page = ReadWholeFile(log.HtmlFile().str());
  EXPECT_EQ(page,
            "<html><head><title>HVX Zephlin Listing</title></head><body><pre>\n"
            "a &lt; b &amp;&amp; c &gt; d\n</pre></body></html>\n");
  // a viewer that cannot be found
  ui.shellResult = 2;
  log.View();
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "Could not find a viewer for \"" + log.HtmlFile().str() + "\".");
  // A listing that cannot be read is no failure: the page is written with a substitute line and
  // the result is 0. The result is 1 when the page itself cannot be written.
  EXPECT_EQ(write_listing_page("/nonexistent/log", (tmp / "p.htm").c_str(), "T"), 0);
  EXPECT_NE(ReadWholeFile(tmp / "p.htm").find("Listing not available!\n"), std::string::npos);
  EXPECT_EQ(write_listing_page("/nonexistent/log", "/nonexistent/dir/p.htm", "T"), 1);
}

// The listing's page and its saved copy over older files, with writes that fail as on a
// full disk: the older files stay byte for byte and no temporary file is left.
TEST_F(LogList, AFullDiskKeepsTheOldPageAndCopy) {
  const std::string log = tmp / "log.txt", page = tmp / "p.htm", copy = tmp / "copy.txt";
  {
    std::FILE* f = std::fopen(log.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // 200 lines of 30 characters give 6000 bytes, well over the 512 passed to fault_child::run
    // below.
    for (int i = 0; i < 200; ++i) std::fputs("a line of the listing < and >\n", f);
    std::fclose(f);
  }
  // Content unlike the listing, so a truncated, partly written or replaced file would show in the
  // comparison.
  const std::string old(40, 'o');
  for (const std::string& path : {page, copy}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(old.c_str(), f);
    std::fclose(f);
  }
  EXPECT_EQ(fault_child::run([&] { return write_listing_page(log.c_str(), page.c_str(), "T"); }, 512), 1);
  // The lambda returns a fixed 0, so the file contents checked below are what tells whether the
  // old copy survived.
  fault_child::run([&] {
    DlgUtil::SaveMessage(copy.c_str(), log.c_str());
    return 0;
  }, 512);
  EXPECT_EQ(ReadWholeFile(page), old);
  EXPECT_EQ(ReadWholeFile(copy), old);
  EXPECT_EQ(fault_child::temporary_size(tmp.path()), -1);
  // The same calls without the fault succeed, which shows that the failures above did not come
  // from the paths.
  EXPECT_EQ(write_listing_page(log.c_str(), page.c_str(), "T"), 0);
  DlgUtil::SaveMessage(copy.c_str(), log.c_str());
  EXPECT_EQ(ReadWholeFile(copy), ReadWholeFile(log));
  EXPECT_NE(ReadWholeFile(page).find("a line of the listing &lt; and &gt;\n</pre>"), std::string::npos);
}

TEST_F(LogList, FullListBoxIsClearedAndTheOverflowReported) {
  platform::RegisterStrings({{13002, ""}});  // the program has no such string: the fallback
  CLogList log(&host, IDC_LOG);
  host.m_log.SetItemLimit(3);
  log.Begin();
  for (const char* s : {"1", "2", "3", "4"}) log.Write(s, 1);
  // The limit is 3, so "4" finds the box full: it is cleared and "4" is its only item. The file
  // still gets all four lines, and End adds the notice to both.
  EXPECT_EQ(Items(host.m_log), (Strings{"4"}));
  EXPECT_TRUE(log.IsOverflow());
  log.End();
  EXPECT_EQ(Items(host.m_log), (Strings{"4", "*** Loglist Overflow ***"}));
  EXPECT_EQ(ReadWholeFile(log.LogFile().str()), "1\n2\n3\n4\n*** Loglist Overflow ***\n");
  // Registers the normal strings again, so that the empty 13002 does not carry over into later
  // tests.
  PanelryRegisterResources();
}

TEST_F(LogList, HundredThousandCallbackLines) {
  host.ShowWindow(SW_SHOW);
  CLogList log(&host, IDC_LOG, IDC_SAVE, IDC_PRINT, IDC_VIEW);
  log.Begin();
  char line[64];
  for (int i = 0; i < 100000; ++i) {
    std::snprintf(line, sizeof line, "line %d\n", i);
    CLogList::mproc(1, line);
  }
  // the list box holds at most kListBoxItemLimit lines: it was cleared when full
  EXPECT_TRUE(log.IsOverflow());
  // What remains is what came after the last clearing. In the smaller test above, 4 lines with a
  // limit of 3 leave 4 % 3 = 1 item.
  EXPECT_EQ(host.m_log.GetCount(), 100000 % kListBoxItemLimit);
  CString last;
  host.m_log.GetText(host.m_log.GetCount() - 1, last);
  EXPECT_EQ(last, "line 99999");
  // the last line is in view
  const int top = host.m_log.GetTopIndex();
  CRect r;
  host.m_log.GetClientRect(&r);
  EXPECT_LE(top, host.m_log.GetCount() - 1);
  // Height divided by item height is the number of whole rows in view; counted from the top index
  // they must reach the last item.
  EXPECT_GE(top + r.Height() / host.m_log.GetItemHeight(0), host.m_log.GetCount() - 1);
  log.End();
  CString tail;
  host.m_log.GetText(host.m_log.GetCount() - 1, tail);
  EXPECT_EQ(tail, "*** Result list box overflow! Save list to restore lost messages. ***");
  // the log file keeps every line
  const std::string text = ReadWholeFile(log.LogFile().str());
  // 100000 lines and the overflow notice that End writes.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 100001);
  EXPECT_EQ(text.substr(0, 14), "line 0\nline 1\n");
  EXPECT_LT(log.RepaintCount(), 5000);  // paced, not one per line
}

TEST_F(LogList, SimpleLogListDialogOwnsItsLogList) {
  // Allocated with new because closing the dialog deletes the object. After the IDOK command dlg
  // must not be used, so the final check goes through the static m_this.
  auto* dlg = new CSimpleLogListDialog(nullptr);
  ASSERT_NE(dlg->LogList(), nullptr);
  EXPECT_EQ(CLogList::m_this, dlg->LogList());
  EXPECT_TRUE(dlg->IsWindowVisible());
  dlg->LogList()->Begin();
  dlg->LogList()->Write("one line", 1);
  dlg->LogList()->End();
  CWnd* view = dlg->GetDlgItem(11142);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsWindowEnabled());
  dlg->SendCommandFrom(11142, BN_CLICKED, nullptr);  // View Listing ...
  EXPECT_EQ(ui.opened.size(), 1u);
  dlg->SendCommandFrom(IDOK, BN_CLICKED, nullptr);   // Close: the window and the object go
  EXPECT_EQ(CLogList::m_this, nullptr);
}

namespace {
// A listing of `lines` lines printed to a PDF; returns the PDF path.
std::string PrintListing(const ScopedTempDir& dir, ScriptedUi& ui, int lines, const std::string& name) {
  CLogList log;
  log.Begin();
  // Each tenth line is empty, so longer listings also print blank lines. The temporary string
  // lives until the end of the statement, which keeps the pointer valid during Write.
  for (int i = 1; i <= lines; ++i) log.Write(i % 10 == 0 ? "" : ("listing line " + std::to_string(i)).c_str(), 1);
  log.End();
  PrintDialogAnswer where;
  where.outputFile = dir / name;
  ui.printAnswers.push_back(where);
  log.Print();
  return where.outputFile;
}
}  // namespace

TEST_F(LogList, PrintsToPdf) {
  const std::string pdf = PrintListing(tmp, ui, 5, "short.pdf");
  ASSERT_EQ(ui.printRequests.size(), 1u);
  EXPECT_TRUE(ui.printRequests[0].flags & PD_NOSELECTION);
  EXPECT_TRUE(ui.printRequests[0].flags & PD_NOPAGENUMS);
  EXPECT_EQ(ReadWholeFile(pdf).substr(0, 5), "%PDF-");
  // Cancel prints nothing
  CLogList log;
  log.Begin();
  log.Write("x", 1);
  log.End();
  log.Print();
  EXPECT_EQ(ui.printRequests.size(), 2u);
}

// Pages for the outside check: A4 gives N = (29700 - 2000) / 380 - 2 = 70 lines a page.
TEST(OutsideArtifacts, LogListPageAndPrintouts) {
  const char* dir = std::getenv("KORRIN_ARTIFACTS");
  if (!dir) GTEST_SKIP() << "run by the outside check";
  // No fixture here, so the test sets up the application, the scripted answers and the strings
  // itself.
  CWinApp app("PanelryArtifacts");
  ScriptedUi ui;
  PanelryRegisterResources();
  const std::string out = dir;
  struct Job {
    int lines;
    const char* name;
  };
  // With 70 lines a page, 140 lines fill two pages exactly, 71 carry a single line over to a
  // second page and 3 stay on one.
  for (const Job& j : {Job{140, "exact_2n.pdf"}, Job{71, "n_plus_1.pdf"}, Job{3, "three.pdf"}}) {
    CLogList log;
    log.Begin();
    for (int i = 1; i <= j.lines; ++i) log.Write(("listing line " + std::to_string(i)).c_str(), 1);
    log.End();
    PrintDialogAnswer where;
    where.outputFile = out + "/" + j.name;
    ui.printAnswers.push_back(where);
    log.Print();
  }
  CLogList log(nullptr, -1, -1, -1, -1, "Listing <test> & more");
  log.Begin();
  for (const char* s : {"plain line", "a < b", "x & y", "<tag> \"quoted\"", "*** error: something failed ***", "\tTab"})
    log.Write(s, 1);
  for (int i = 0; i < 2000; ++i) log.Write(("line " + std::to_string(i)).c_str(), 1);
  log.End();
  log.View();
  // Without overwrite_existing a second run into the same folder would fail, since copy_file
  // refuses an existing target.
  std::filesystem::copy_file(log.HtmlFile().str(), out + "/listing.htm", std::filesystem::copy_options::overwrite_existing);
}
