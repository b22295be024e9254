// The export roads: one BE or QK font into a TrueType (or OpenType TrueType) font, or
// into a Type 1 font with its AFM and PFM files (or an OpenType CFF font), through a
// working copy "zvxfont" in the working directory, the autohinting run and the
// generator run. The road changes the process's current directory for its duration and
// restores it on every path; every working file is removed at the end.
#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <string>

#include "afx_file.h"
#include "afx_win.h"
#include "dialog_item.h"
#include "engine_entries.h"
#include "font_file_services.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "log_list.h"
#include "save_journal.h"
#include "string_table.h"
#include "win_files.h"

namespace {
bool exists(const CString& path) {
  struct stat st;
  return !path.IsEmpty() && ::stat(path, &st) == 0;
}

std::string current_directory() {
  const DWORD need = GetCurrentDirectory(0, nullptr);
  if (need == 0) return std::string();
  std::string dir(need, '\0');
  const DWORD got = GetCurrentDirectory(need, dir.data());
  if (got == 0 || got >= need) return std::string();
  dir.resize(got);
  return dir;
}

// A path given relative to the caller's directory, made absolute before the road leaves it.
CString absolute(const CString& path, const std::string& from) {
  if (path.IsEmpty() || path[0] == '/' || from.empty()) return path;
  return CString(from + "/" + path.str());
}

CString directory_warning(const CString& dir) {
  CString text;
  text.Format(AfxLoadString(13050).c_str(), dir.GetString(), -1);
  return text;
}

// The status of a failed copy: the last error, never 0.
int copy_status() {
  const DWORD e = GetLastError();
  return e ? static_cast<int>(e) : 1;
}
}  // namespace

int CZVXFormatConverter::AskOverwrite() {
  const UINT id = (m_nLoopLeft > 1 && m_bSkipDialog) ? 13035 : 13033;
  if (AfxMessageBox(AfxLoadString(id), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
    WriteMessage(13034);
    m_bCanceled = 1;
    return 0;
  }
  if (m_pWnd) m_pWnd->UpdateWindow();
  if (m_bSkipDialog) m_bOverwrite = 1;
  return 1;
}

namespace {
// The state one road shares between its steps.
struct Road {
  CZVXFormatConverter& c;
  int status = 0;
  bool refused = false;
  bool entered = false;
  std::string remembered;
  CString working, intermediate;
  char typeface[kEngineTypefacePathSize] = {};

  explicit Road(CZVXFormatConverter& converter) : c(converter) {}

  // The paths made absolute before the road leaves the caller's directory, then into the
  // working directory, with the names of the working copy and of the typeface.
  void Begin(CString& font, CString& chaPath, CString& kfm, CString& output, KFMMFCInfo* info,
             const CString& workDir, int sourceIsQK) {
    remembered = current_directory();
    font = absolute(font, remembered);
    chaPath = absolute(chaPath, remembered);
    kfm = absolute(kfm, remembered);
    output = absolute(output, remembered);
    info->ConvParams.SpacingFile = absolute(info->ConvParams.SpacingFile, remembered);
    info->ConvParams.FeatureFile = absolute(info->ConvParams.FeatureFile, remembered);
    Enter(workDir);
    CString dir, title, ext;
    DlgUtil::SplitPath(font, dir, title, ext);
    working = "./zvxfont" + ext;
    intermediate = sourceIsQK ? "./zvxfont.qi" : "./zvxfont.qb";
  }

  // Step 1: into the working directory.
  void Enter(const CString& workDir) {
    remembered = current_directory();
    if (!SetCurrentDirectory(workDir)) {
      status = -1;
      c.WriteMessage(directory_warning(workDir), 1);
      return;
    }
    entered = true;
  }

  // The working copy of the font at body size 15000, its CHA, spacing and KFM copies and
  // the auxiliary files (steps 3 to 8).
  void Prepare(const CString& font, CString& cha, const CString& kfm, int sourceIsQK, KFMMFCInfo* info) {
    if (status == 0 && !c.CopyFileA(cha, "./zvxfont.cha", FALSE)) status = copy_status();
    if (status == 0) c.CopySpacingFile(info, "./");
    if (status == 0) {
      if (info->FontInfo.Bodysize == 15000) {
        if (!c.CopyFileA(font, working, FALSE)) status = copy_status();
      } else {
        status = sourceIsQK ? c.ConvertQKtoQK(font, 15000, working) : c.ConvertBEtoBE(font, 15000, working);
      }
      if (status == 0) SetFileAttributes(working, FILE_ATTRIBUTE_NORMAL);
    }
    if (status == 0) {
      SetLastError(0);
      if (!c.CopyTextFile(kfm, "./zvxfont.kfm")) {
        // A font without its metrics file beside it: said, as a failed copy is.
        c.WriteMessage(AfxFormatText(AfxLoadString(13025).c_str(), kfm.GetString(), "./zvxfont.kfm"), 1);
        status = copy_status();
      }
      else
        SetFileAttributes("./zvxfont.kfm", FILE_ATTRIBUTE_NORMAL);
    }
    if (status == 0 && info->FontInfo.Bodysize != 15000) {
      info->UpdateBodysize(15000);
      status = info->WriteKFMFile("./zvxfont.kfm");
    }
    if (status == 0) status = c.CreateTempBefFile("./", info, cha);
  }

  // Steps 9 and 10: the common data check and the autohinting run.
  void Autohint(int sourceIsQK, KFMMFCInfo* info, int trueType) {
    if (c.CommonDataStatus() != 0) {
      c.WriteMessage("*** error: common data allocation failed (out of memory) ***", 1);
      status = c.CommonDataStatus();
    }
    if (status != 0) return;
    c.WriteMessage("+ autohinting process is being started", 1);
    // The engine saves every character into the working typeface, which the road removes
    // at the end: a sync of each save would only wait for the disk.
    const save_journal::UnsyncedScope unsynced;
    status = sourceIsQK ? c.ConvertQKtoQI(working, info, intermediate, typeface, trueType)
                        : c.ConvertBEtoQB(working, info, intermediate, typeface, trueType);
    c.WriteMessage(status ? "*** error: autohinting process failed ***" : "- autohinting process has been finished",
                   1);
  }

  void Copy(const char* from, const CString& to) {
    if (status == 0 && !c.CopyFileA(from, to, FALSE)) status = copy_status();
  }

  // Steps 14 and 15.
  int Leave() {
    if (entered && !SetCurrentDirectory(remembered.c_str())) {
      c.WriteMessage(directory_warning(remembered), 1);
      if (status == 0) status = -1;
    }
    return refused ? 0 : status;
  }

  void Failed(const char* what) {
    c.WriteMessage(CString("*** error: ") + what + " ***", 1);
    if (status == 0) status = 1;
  }
};

void remove_all(std::initializer_list<CString> names) {
  for (const CString& n : names)
    if (!n.IsEmpty()) std::remove(n);
}
}  // namespace

int CZVXFormatConverter::ConvertBEQKtoTTF(CString font, CString chaPath, CString key, CString kfm, int sourceIsQK,
                                          int openType, KFMMFCInfo* info, CString output, CString workDir) {
  Road road(*this);
  try {
    road.Begin(font, chaPath, kfm, output, info, workDir, sourceIsQK);
    // A road that could not enter its directory asks nothing: it has failed already.
    if (road.status == 0 && exists(output) && !m_bOverwrite && !AskOverwrite()) {
      road.refused = true;
      road.status = -1;
    }
    road.Prepare(font, chaPath, kfm, sourceIsQK, info);
    road.Autohint(sourceIsQK, info, 1);
    if (road.status == 0) {
      WriteMessage("+ TrueType conversion is being started", 1);
      road.status = sourceIsQK ? ConvertQItoTT(road.typeface, "./zvxfont.kfm", "./zvxfont.cha", key, openType, info,
                                               "./zvxfont.ttf", road.typeface)
                               : ConvertQBtoTT(road.typeface, "./zvxfont.kfm", "./zvxfont.cha", key, openType, info,
                                               "./zvxfont.ttf", road.typeface);
      if (road.status) {
        WriteMessage("*** error: TrueType conversion failed ***", 1);
      } else {
        set_mac_file_type("./zvxfont.ttf", "sfnt", "ZVXD");
        WriteMessage("- TrueType conversion has been finished", 1);
      }
    }
    road.Copy("./zvxfont.ttf", output);
  } catch (const CException&) {
    road.Failed("a working file of the export could not be written");
  } catch (const std::bad_alloc&) {
    road.Failed("out of memory during the export");
  }
  if (road.entered) {
    remove_all({"./all.pa", road.working, "./zvxfont.kfm", "./zvxfont.ttf", road.intermediate, "./zvxfont.st",
                "./zvxfont.cha"});
    // Left by the generator and the engine's group runs.
    remove_all({"./zvxfont.n2g", "./measure.pa", "./white.pa", "./keychar.pa"});
    const CString spacing = GetSpacingFileName(info);
    if (!spacing.IsEmpty()) std::remove("./" + spacing);
    DeleteTempBefFile("./");
  }
  return road.Leave();
}

int CZVXFormatConverter::ConvertBEQKtoPFB(CString font, CString chaPath, CString key, CString kfm, KFMMFCInfo* info,
                                          int sourceIsQK, int openType, CString output, CString workDir) {
  Road road(*this);
  try {
    road.Begin(font, chaPath, kfm, output, info, workDir, sourceIsQK);
    CString odir, otitle, oext;
    DlgUtil::SplitPath(output, odir, otitle, oext);
    const CString afm = odir + otitle + ".afm";
    const CString pfm = odir + otitle + ".pfm";
    const bool present = exists(output) || (!openType && (exists(pfm) || exists(afm)));
    if (road.status == 0 && present && !m_bOverwrite && !AskOverwrite()) {
      road.refused = true;
      road.status = -1;
    }
    road.Prepare(font, chaPath, kfm, sourceIsQK, info);
    road.Autohint(sourceIsQK, info, 0);
    if (road.status == 0) {
      WriteMessage("+ T1 conversion is being started", 1);
      road.status = sourceIsQK ? ConvertQItoT1(road.typeface, "./zvxfont.kfm", "./zvxfont.cha", key, info,
                                               "./zvxfont.pfb", openType, road.typeface)
                               : ConvertQBtoT1(road.typeface, "./zvxfont.kfm", "./zvxfont.cha", key, info,
                                               "./zvxfont.pfb", openType, road.typeface);
      if (road.status) {
        WriteMessage("*** error: T1 conversion failed ***", 1);
      } else {
        set_mac_file_type("./zvxfont.pfb", "PFBD", "ZVXD");
        set_mac_file_type("./zvxfont.pfm", "PFMD", "ZVXD");
        WriteMessage("- T1 conversion has been finished", 1);
      }
    }
    if (road.status == 0 && openType) {
      road.status = CreateHOTfiles("./", info);
      if (road.status == 0) {
        const long flags = info->ConvParams.Subroutinize ? 0x20 : 0;
        road.status = run_hot_convert(nullptr, "./", "./features.txt", nullptr, nullptr, nullptr, nullptr, nullptr,
                                      "zvxfont.pfb", "zvxfont.otf", "./hotlog.txt", flags,
                                      info->FontInfo.MacStyle, &CLogList::mproc);
        if (road.status == 0) set_mac_file_type("./zvxfont.otf", "sfnt", "ATMC");
      }
    }
    if (!openType) {
      road.Copy("./zvxfont.pfb", output);
      road.Copy("./zvxfont.afm", afm);
      road.Copy("./zvxfont.pfm", pfm);
    } else {
      road.Copy("./zvxfont.otf", output);
    }
  } catch (const CException&) {
    road.Failed("a working file of the export could not be written");
  } catch (const std::bad_alloc&) {
    road.Failed("out of memory during the export");
  }
  if (road.entered) {
    remove_all({"./all.pa", road.working, "./zvxfont.kfm", "./zvxfont.afm", "./zvxfont.pfm", "./zvxfont.pfb",
                road.intermediate, "./zvxfont.t1", "./zvxfont.st", "./zvxfont.cha"});
    remove_all({"./measure.pa", "./white.pa", "./keychar.pa"});
    const CString spacing = GetSpacingFileName(info);
    if (!spacing.IsEmpty()) std::remove("./" + spacing);
    DeleteTempBefFile("./");
    if (openType) {
      DeleteHOTfiles("./");
      std::remove("./zvxfont.otf");
    }
  }
  return road.Leave();
}
