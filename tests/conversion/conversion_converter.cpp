// The format converter: its files and common arrays over its life, the log functions,
// the file copies and the format evaluation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "conversion_test.h"
#include "engine_common.h"
#include "format_converter.h"
#include "kfm_info.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "win_files.h"

namespace {
// Sets up the application object, the string resources and an open log for the tests that check
// what the converter writes. The application is declared before the log list, so it is built first
// and destroyed last.
struct Log {
  CWinApp app{"ConverterTest"};
  CLogList log;
  Log() {
    PanelryRegisterResources();
    log.Begin();
  }
  // Returns the lines logged since the previous call. The log is ended before its file is read and
  // begun again afterwards, so a call also clears it: tests call this between steps to keep one
  // step's messages out of the next check.
  std::vector<std::string> Lines() {
    log.End();
    std::vector<std::string> out;
    std::istringstream in(ReadAll(log.LogFile().str()));
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    log.Begin();
    return out;
  }
};

TEST(FormatConverter, LifeCycleLeavesNoFiles) {
  UseDataFolder();
  std::string scratch, dir;
  {
    CZVXFormatConverter c;
    // The paths are copied into strings that outlive the block, because the checks after it need
    // them when the converter is gone.
    scratch = c.ScratchFile().str();
    dir = c.TempDirectory().str();
    EXPECT_TRUE(std::filesystem::exists(scratch));
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    // Callers append a bare file name to this path, as the left.txt case below does, so the
    // closing slash is part of the contract.
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(c.ProgramFolder(), DataFolder().c_str());
    EXPECT_EQ(c.CommonDataStatus(), 0);
    EXPECT_NE(engine_common_data().work, nullptr);
    EXPECT_EQ(engine_common_data().capacity[0], 1000000);
    EXPECT_EQ(engine_common_data().capacity[2], 15600);
    EXPECT_EQ(engine_point_capacity().qk, 30000);
    EXPECT_EQ(engine_point_capacity().be, 30000);
    EXPECT_EQ(c.IsCanceled(), 0);
    c.SetOverwrite(1);
    EXPECT_EQ(c.IsOverwrite(), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_FALSE(std::filesystem::exists(dir));
  EXPECT_EQ(engine_common_data().work, nullptr);
  // a file left in the directory keeps it, silently
  {
    CZVXFormatConverter c;
    dir = c.TempDirectory().str();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the converter's destructor tries to remove the directory.
    std::ofstream(dir + "left.txt") << "x";
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "left.txt"));
  std::filesystem::remove_all(dir);
}

TEST(FormatConverter, TwoConvertersShareTheCommonArrays) {
  UseDataFolder();
  // Held by pointer so that the test chooses when the first converter dies: after the second one,
  // with checks still to come.
  auto* a = new CZVXFormatConverter;
  unsigned char* work = engine_common_data().work;
  {
    CZVXFormatConverter b;
    EXPECT_EQ(engine_common_data().work, work);
    EXPECT_EQ(engine_common_data().owners, 2);
  }
  EXPECT_EQ(engine_common_data().work, work);  // still held by the first
  // A write far into the array while only the first converter is left; had the second one's
  // destructor freed the memory, this would touch released storage.
  engine_common_data().work[599999] = 1;
  delete a;
  EXPECT_EQ(engine_common_data().work, nullptr);
  EXPECT_EQ(engine_common_data().owners, 0);
}

TEST(FormatConverter, LogLines) {
  UseDataFolder();
  Log log;
  CZVXFormatConverter c;
  c.WriteMessage("dropped", 1);  // no log list yet
  c.SetLogList(&log.log);
  c.WriteAppID("X 1.0");
  const std::vector<std::string> id = log.Lines();
  // Exactly one line also proves that the message written before SetLogList was dropped and not
  // kept for later. The assertion stops the test before id[0] could be read from an empty vector.
  ASSERT_EQ(id.size(), 1u);
  // X 1.0 : Feb-13-2008 11:19:48
  EXPECT_TRUE(std::regex_match(id[0], std::regex(R"(X 1\.0 : [A-Z][a-z]{2}-\d{2}-\d{4} \d{2}:\d{2}:\d{2})"))) << id[0];

  ScopedTempDir tmp;
  // The newline that ends the text yields one more, empty line before the closing marker; the next
  // file has no final newline and gets none.
  c.DumpSymesFile(tmp.Write("a.pro", "a\nb\n").c_str());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"*** warning : messages received from conversion module ***", "a",
                                                   "b", "", "*** end of messages ***"}));
  // The length 3 is given because a plain literal would end at the zero byte. The dump shows that
  // byte as a space.
  c.DumpSymesFile(tmp.Write("z.pro", std::string("x\0y", 3)).c_str());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"*** warning : messages received from conversion module ***", "x y",
                                                   "*** end of messages ***"}));
  // An empty file and a missing one log nothing at all, not even the opening and closing markers.
  c.DumpSymesFile(tmp.Write("empty.pro", "").c_str());
  c.DumpSymesFile((tmp / "missing.pro").c_str());
  c.WriteMessage(99999);  // no such string
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(std::filesystem::exists(tmp / "a.pro"));  // left in place
  c.SetLogList(nullptr);
}

TEST(FormatConverter, FileCopies) {
  UseDataFolder();
  Log log;
  CZVXFormatConverter c;
  c.SetLogList(&log.log);
  ScopedTempDir tmp;
  // Mixes CRLF, a lone CR, LF, an empty line and a last line without an ending. The copy turns
  // each ending into LF, drops the empty line and ends the last line.
  const std::string src = tmp.Write("src.txt", "one\r\ntwo\rthree\n\nfour");
  const std::string dst = tmp / "dst.txt";
  EXPECT_NE(c.CopyTextFile(src.c_str(), dst.c_str()), 0);
  EXPECT_EQ(ReadAll(dst), "one\ntwo\nthree\nfour\n");
  EXPECT_EQ(c.CopyTextFile((tmp / "none").c_str(), dst.c_str()), 0);
  {
    // A copy leaves nothing in the temporary folder, nor does a source that does not open
    // (an import of a Type 1 font without its AFM beside it tries that first).
    const std::string temp = tmp.Mkdir("temp");
    const char* old = std::getenv("TMPDIR");
    // Copied at once, since setenv may invalidate the pointer from getenv. The pointer itself is
    // only tested for null later, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    EXPECT_EQ(c.CopyTextFile((tmp / "none").c_str(), dst.c_str()), 0);
    EXPECT_NE(c.CopyTextFile(src.c_str(), dst.c_str()), 0);
    if (old)
      ::setenv("TMPDIR", saved.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    // A new copy has the rights of any new file, not those of a private temporary one.
    const std::string fresh = tmp / "fresh.afm";
    ASSERT_NE(c.CopyTextFile(src.c_str(), fresh.c_str()), 0);
    // The mask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    // With a mask of 022, for example, the expected mode is 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  }

  const std::string existing = tmp.Write("existing.bin", "old");
  // Cleared first so that the code checked below must come from the refused copy.
  SetLastError(0);
  // A third argument of 1 refuses an existing target and leaves its content alone; 0 overwrites
  // it. The copy is byte for byte, so the CR characters survive, unlike in CopyTextFile.
  EXPECT_EQ(c.CopyFileA(src.c_str(), existing.c_str(), 1), 0);
  EXPECT_EQ(GetLastError(), 1u);
  EXPECT_EQ(ReadAll(existing), "old");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"*** error: unable to copy file \"" + src + "\" to \"" + existing +
                                                   "\" ***"}));
  EXPECT_NE(c.CopyFileA(src.c_str(), existing.c_str(), 0), 0);
  EXPECT_EQ(ReadAll(existing), ReadAll(src));
  EXPECT_NE(c.CopyFileA(src.c_str(), (tmp / "fresh.bin").c_str(), 1), 0);
  EXPECT_TRUE(log.Lines().empty());

  // CopyAFM returns 0 on success and 1 on failure, the reverse of the two copy functions above.
  // Both names are derived: font.pfb leads to font.afm as the source, and the target's extension
  // becomes .afm.
  EXPECT_EQ(c.CopyAFM((tmp / "font.pfb").c_str(), (tmp / "out/font.qk").c_str()), 1);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"*** warning: unable to copy AFM file ***",
                                                   "*** no AFM file found beside the font (\"" + tmp.path() +
                                                       "/font.afm\") ***"}));
  // TeX keeps the metrics of a Type 1 font in the afm tree of the same texmf root.
  tmp.Write("texmf/fonts/type1/public/xx/lmx.pfb", "pfb");
  // Found by exchanging type1 for afm in the font's path while public/xx stays the same. The font
  // lmy below has no such file, so its copy fails.
  tmp.Write("texmf/fonts/afm/public/xx/lmx.afm", "StartFontMetrics 4.1\nKPX A V -80\nEndFontMetrics\n");
  EXPECT_EQ(c.CopyAFM((tmp / "texmf/fonts/type1/public/xx/lmx.pfb").c_str(), (tmp / "tex.qk").c_str()), 0);
  EXPECT_EQ(ReadAll(tmp / "tex.afm"), "StartFontMetrics 4.1\nKPX A V -80\nEndFontMetrics\n");
  tmp.Write("texmf/fonts/type1/public/xx/lmy.pfb", "pfb");
  EXPECT_EQ(c.CopyAFM((tmp / "texmf/fonts/type1/public/xx/lmy.pfb").c_str(), (tmp / "tey.qk").c_str()), 1);
  log.Lines();
  // The CRLF and the missing last line ending show that metrics go through the same line clean-up
  // as CopyTextFile.
  tmp.Write("font.afm", "StartFontMetrics 2.0\r\nEndFontMetrics");
  std::filesystem::create_directories(tmp / "out");
  EXPECT_EQ(c.CopyAFM((tmp / "font.pfb").c_str(), (tmp / "out/new.qk").c_str()), 0);
  EXPECT_EQ(ReadAll(tmp / "out/new.afm"), "StartFontMetrics 2.0\nEndFontMetrics\n");
  c.SetLogList(nullptr);
}

TEST(FormatConverter, PlatformFileFunctions) {
  ScopedTempDir tmp;
  const std::string f = tmp.Write("f", "x");
  // The read-only attribute maps to the owner's write permission: setting it takes the permission
  // away, and the normal attribute gives it back.
  EXPECT_TRUE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::owner_write, std::filesystem::perms::none);
  EXPECT_TRUE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_NE(std::filesystem::status(f).permissions() & std::filesystem::perms::owner_write, std::filesystem::perms::none);
  EXPECT_TRUE(DeleteFile(f.c_str()));
  EXPECT_FALSE(DeleteFile(f.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(CopyFile(f.c_str(), (tmp / "g").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(SetFileAttributes(f.c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST(FormatConverter, FormatEvaluation) {
  UseDataFolder();
  CZVXFormatConverter c;
  ScopedTempDir tmp;
  // Builds the start of an sfnt font: a 12-byte header with the table count in bytes 4 and 5, then
  // 16 bytes for each table, of which the first four are its tag. Two tags give 12 + 32 = 44
  // bytes. The explicit lengths keep the zero bytes.
  auto sfnt = [](std::initializer_list<const char*> tags) {
    std::string s = std::string("\x00\x01\x00\x00", 4);
    s += static_cast<char>(0);
    s += static_cast<char>(tags.size());
    s += std::string(6, '\0');
    for (const char* t : tags) s += std::string(t, 4) + std::string(12, '\0');
    return s;
  };
  // The extension decides, whatever its case, except for .otf and .ttf, where a "CFF " table gives
  // 11 and anything else 9. In cut.ttf, 30 bytes hold the header, the glyf record and two bytes of
  // the next tag, so the CFF table goes unseen.
  struct Case {
    const char* name;
    std::string content;
    int format;
  } cases[] = {
      {"Font.BE", "x", 1},  {"a.qk", "x", 2}, {"a.QI", "x", 3}, {"a.sc", "x", 4}, {"a.t1", "x", 5},
      {"a.pfa", "x", 6},    {"a.PFB", "x", 7}, {"a.txt", "x", 0},
      {"cff.otf", sfnt({"CFF ", "head"}), 11}, {"cff.ttf", sfnt({"head", "CFF "}), 11},
      {"tt.otf", sfnt({"glyf", "head"}), 9},   {"short.ttf", "abc", 9},
      {"cut.ttf", sfnt({"glyf", "CFF "}).substr(0, 30), 9},
  };
  for (const Case& k : cases) EXPECT_EQ(c.EvalFontFormat(tmp.Write(k.name, k.content).c_str()), k.format) << k.name;
  // Only the extension ignores case: on a case-sensitive file system font.be is not the Font.BE
  // written above, and a missing file gives 0.
  EXPECT_EQ(c.EvalFontFormat((tmp / "font.be").c_str()), 0);

  // These files were written by the loop above, which must run first because the import type
  // depends on the content of the .otf files.
  const CString qk = (tmp / "a.qk").c_str(), be = (tmp / "Font.BE").c_str(), qi = (tmp / "a.QI").c_str(),
                sc = (tmp / "a.sc").c_str(), pfa = (tmp / "a.pfa").c_str(), ttf = (tmp / "tt.otf").c_str(),
                cff = (tmp / "cff.otf").c_str();
  // In these cases target 1 gives the type of target 0 plus 7, as in 4 and 11 for TrueType. Type
  // 14 is the answer for sources or targets that cannot be imported.
  struct Import {
    CString path;
    int target, type;
  } imports[] = {{be, 0, 0},  {be, 1, 7},  {qk, 0, 1},  {qk, 1, 8},   {pfa, 0, 2}, {pfa, 1, 9}, {ttf, 0, 4},
                 {ttf, 1, 11}, {cff, 0, 6}, {cff, 1, 13}, {qi, 0, 14}, {qi, 1, 14}, {sc, 1, 14}, {qk, 2, 14}};
  for (const Import& i : imports) EXPECT_EQ(c.EvalImportType(i.path, i.target), i.type) << i.path << " " << i.target;
  // Type 8 stands for no export: a TrueType source, or a kind outside the known ones such as 4 or
  // -1.
  struct Export {
    CString path;
    int kind, type;
  } exports[] = {{qk, 0, 1}, {qk, 2, 5}, {be, 0, 0}, {be, 3, 6}, {qk, 3, 7}, {ttf, 0, 8}, {qk, 4, 8}, {qk, -1, 8}};
  for (const Export& e : exports) EXPECT_EQ(c.EvalExportType(e.path, e.kind), e.type) << e.path << " " << e.kind;

  KFMMFCInfo info;
  // The key is matched from its beginning, so ANNumLat1 counts as ANNum but xANNum does not. The
  // file setting matters too: QDNum gives 0 with 3 and 2 with 2.
  struct Mac {
    int files;
    const char* key;
    int type;
  } macs[] = {{3, "ANNumLat1", 1}, {3, "QDNum", 0}, {3, "PSNum", 2}, {3, "xANNum", 2}, {0, "ANNum", 0}, {2, "QDNum", 2}};
  for (const Mac& m : macs) {
    info.ConvParams.MacExportFiles = m.files;
    EXPECT_EQ(c.EvalMacExportTypes(&info, m.key), m.type) << m.files << " " << m.key;
  }

  // The type alone does not decide: 0 picks quintra.cha on export and korrinotf.cha on import. The
  // types -1 and 14 fall back to quintra.cha with ANNumLat1.
  struct Layout {
    int bExport, type;
    const char* file;
    const char* key;
  } layouts[] = {{1, 0, "quintra.cha", "ANNumLat1"}, {1, 3, "quintra.cha", "ANNumLat1"},
                 {1, 5, "korrinotf.cha", "PSNum"},   {1, 6, "korrinotf.cha", "ANNum"},
                 {1, -1, "quintra.cha", "ANNumLat1"}, {0, 0, "korrinotf.cha", "ANNum"},
                 {0, 13, "korrinotf.cha", "ANNum"},  {0, 14, "quintra.cha", "ANNumLat1"}};
  for (const Layout& l : layouts) {
    // Filled beforehand to show that both strings are replaced, also for the fallback types.
    CString cha = "old", key = "old";
    c.EvalChaLayout(cha, key, l.bExport, l.type);
    EXPECT_EQ(cha, (DataFolder() + l.file).c_str()) << l.type;
    EXPECT_EQ(key, l.key) << l.type;
  }
  // The source's folder and extension are dropped and a slash is added only where the target
  // folder lacks one. An unknown kind such as 9 leaves the name without an extension.
  EXPECT_EQ(c.EvalExportPath("/fonts/abc.qk", "/out", 1), "/out/abc.pfb");
  EXPECT_EQ(c.EvalExportPath("/fonts/abc.qk", "/out/", 3), "/out/abc.ttf");
  EXPECT_EQ(c.EvalExportPath("/fonts/abc.qk", "/out", 2), "/out/abc.otf");
  EXPECT_EQ(c.EvalExportPath("/fonts/abc.qk", "/out", 9), "/out/abc");
}
}  // namespace
