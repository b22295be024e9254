// The format converter's imports: the interactive import of the editors, the batch entry
// that classifies the source and runs one converter per kind, and the wrappers around the
// Type 1, TrueType and OpenType CFF imports with the conversion log as their callback.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "afx_win.h"
#include "cff_import.h"
#include "dialog_item.h"
#include "file_filter.h"
#include "font_file_services.h"
#include "format_converter.h"
#include "kfm_info.h"
#include "log_list.h"
#include "path_selector.h"
#include "record_file.h"
#include "string_table.h"
#include "truetype_import.h"
#include "truetype_metrics.h"
#include "truetype_reader.h"
#include "type1_import.h"
#include "whole_file.h"
#include "zvx_archive.h"

namespace {
CString message(UINT id, const char* a1 = nullptr, const char* a2 = nullptr) {
  const std::string pattern = AfxLoadString(id);
  if (pattern.empty()) return CString();
  return AfxFormatText(pattern.c_str(), a1 ? a1 : "", a2);
}
CString number_message(UINT id, int value) {
  CString text;
  text.Format(AfxLoadString(id).c_str(), value);
  return text;
}
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}
// Both paths name one file (also through links or another spelling).
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return a == b;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
}  // namespace

int CZVXFormatConverter::ConvertTTtoBEQK(CString source, CString output, CString cha, CString kfm,
                                         CString tfm, int bodySize, int target) {
  char kind[3] = {target == 1 ? 'q' : 'b', target == 1 ? 'k' : 'e', 0};
  const std::string src = source.str(), out = output.str(), c = cha.str(), k = kfm.str(), t = tfm.str();
  return tt_to_be_font(src.c_str(), out.c_str(), c.c_str(), k.c_str(), t.c_str(), bodySize, kind,
                       &CLogList::mproc);
}

namespace {
// The KFM file beside a new font completed from the font and the layout table.
void complete_kfm(const CString& output, const CString& cha, const CString& kfm) {
  KFMMFCInfo info(15000);
  info.UpdateFontData(output, cha);
  info.ReadKFMFile(kfm);
  info.UpdateNames(info.FontInfo.FontName);
  info.WriteKFMFile(kfm);
}
}  // namespace

int CZVXFormatConverter::ConvertCFFtoBEQK(CString source, CString cha, int bodySize, CString output,
                                          CString kind, CString kfm) {
  const std::string src = source.str(), out = output.str(), c = cha.str(), k = kfm.str(), kd = kind.str();
  const int status = cff_to_qkbe_font(src.c_str(), c.c_str(), out.c_str(), k.c_str(), kd.c_str(), bodySize,
                                      &CLogList::mproc);
  if (status != 0) return status;
  CString lower = kind;
  lower.MakeLower();
  const bool qk = lower == "qk";
  set_mac_file_type(out.c_str(), qk ? "QKFO" : "BEFO", qk ? "QKED" : "BEED");
  set_mac_file_type(k.c_str(), "TEXT", "ttxt");
  complete_kfm(output, cha, kfm);
  // The kerning pairs go beside the font in a TFM file, as the TrueType import writes them.
  SfntFont* font = nullptr;
  if (read_sfnt_font(&font, src.c_str()) == 0) {
    const std::string t = DlgUtil::ReplaceExtension(output, "tfm").str();
    int failed = 0;
    ttf2tfm(font, t.c_str(), c.c_str(), &CLogList::mproc, &failed);
  } else {
    WriteMessage(CString("*** warning: no kerning pairs read from \"") + source + "\" ***", 1);
  }
  free_sfnt_font(&font);
  return 0;
}

int CZVXFormatConverter::ConvertPFBtoBEQK(CString source, CString cha, int bodySize, CString output,
                                          CString kind, CString kfm) {
  char k[3] = {kind.GetLength() > 0 ? kind[0] : 'b', kind.GetLength() > 1 ? kind[1] : 'e', 0};
  const std::string src = source.str(), out = output.str(), c = cha.str(), m = kfm.str();
  const int status =
      import_type1_font_logged(src.c_str(), out.c_str(), c.c_str(), m.c_str(), bodySize, k, &CLogList::mproc,
                               &m_type1Renames);
  if (status != 0) {
    UINT id = 13019;
    switch (status) {
      case 1: id = 13014; break;
      case 2: case 4: case 6: id = 13015; break;
      case 3: case 5: id = 13018; break;
      case 7: case 8: id = 13016; break;
      case 9: id = 13017; break;
      default: break;
    }
    WriteMessage(id);
    return status;
  }
  const bool qk = k[0] == 'q' && k[1] == 'k';
  set_mac_file_type(out.c_str(), qk ? "QKFO" : "BEFO", qk ? "QKED" : "BEED");
  set_mac_file_type(m.c_str(), "TEXT", "ttxt");
  complete_kfm(output, cha, kfm);
  return 0;
}

int CZVXFormatConverter::ConvertToBEQK(CString source, CString cha, int bodySize, int target, CString output) {
  const int type = EvalImportType(source, target);
  const CString afm = DlgUtil::ReplaceExtension(output, "afm"), tfm = DlgUtil::ReplaceExtension(output, "tfm"),
                kfm = DlgUtil::ReplaceExtension(output, "kfm"), par = DlgUtil::ReplaceExtension(output, "par");
  if (type == 14) {
    WriteMessage(13024);
    return 1;
  }
  const std::string src = source.str();
  // An output that is the source itself would replace the font being read.
  if (same_file(src, output.str())) {
    WriteMessage(CString("*** error: the output font is the source font \"") + source + "\" ***", 1);
    return 1;
  }
  const CString sourceAfm = DlgUtil::ReplaceExtension(source, "afm");
  // Never removed or replaced: the source and its own metrics beside it.
  auto removable = [&](const std::string& p) { return exists(p) && !same_file(p, src) && !same_file(p, sourceAfm.str()); };
  // The new font and its metrics files are made as a set beside the old ones, which stay
  // whole until the new set is complete and then give way to it (the stale metrics files
  // of the old font go); a failed or cut-off run leaves the old set as it was. A font the
  // record engine holds in memory is written where it is.
  std::unique_ptr<whole_file::FileSet> set;
  if (!record_file::held_in_memory(output.str())) {
    set = std::make_unique<whole_file::FileSet>(output.str());
    if (!set->ok()) {
      WriteMessage(CString("*** error: no new font can be made beside \"") + output + "\" (" +
                       std::strerror(set->error()) + ") ***",
                   1);
      return 3;
    }
  }
  const CString out = set ? CString(set->staged(output.str()).c_str()) : output;
  const CString outTfm = DlgUtil::ReplaceExtension(out, "tfm"), outKfm = DlgUtil::ReplaceExtension(out, "kfm");
  int status = 1;
  const bool qk = target == 1;
  switch (type) {
    case 0: status = ConvertBEtoBE(source, bodySize, out); break;
    case 1: status = ConvertQKtoBE(source, bodySize, out); break;
    case 7: status = ConvertBEtoQK(source, bodySize, out); break;
    case 8: status = ConvertQKtoQK(source, bodySize, out); break;
    case 2: case 9: case 3: case 10: {
      // the Macintosh step (3, 10) has nothing to do on this platform
      status = ConvertPFBtoBEQK(source, cha, bodySize, out, qk ? "qk" : "be", outKfm);
      if (status == 0 && !same_file(sourceAfm.str(), afm.str())) CopyAFM(source, out);
      break;
    }
    case 4: case 11: case 5: case 12:
      status = ConvertTTtoBEQK(source, out, cha, outKfm, outTfm, bodySize, qk ? 1 : 0);
      break;
    case 6: case 13:
      status = ConvertCFFtoBEQK(source, cha, bodySize, out, qk ? "qk" : "be", outKfm);
      break;
    default: break;
  }
  if (status != 0 || !set) return status;
  // The metrics first, the font they describe last.
  const std::vector<std::string> targets = {afm.str(), tfm.str(), kfm.str(), par.str(), output.str()};
  if (!set->commit(targets, removable)) {
    WriteMessage(CString("*** error: the new font could not replace \"") + output + "\" (" +
                     std::strerror(set->error()) + ") ***",
                 1);
    return 3;
  }
  return 0;
}

CString CZVXFormatConverter::BEQKImportFont(int target, CString title) {
  CString cha, key;
  int standardLayout = 1;
  unsigned bodySize = 15000;
  ReadFontImportParameters(cha, key, standardLayout, bodySize);
  return BEQKImportFont(cha, key, standardLayout, bodySize, target, title);
}

CString CZVXFormatConverter::BEQKImportFont(CString cha, CString key, int standardLayout, unsigned bodySize,
                                            int target, CString title) {
  CString sourcePatterns[5] = {"*.pfa;*.pfb;*.t1;LWFN", "*.ttf;FFIL;tfil;sfnt", "*.otf;sfnt",
                               "*.pfa;*.pfb;*.t1;LWFN;*.ttf;*.otf;FFIL;tfil;sfnt", "*.*;****"};
  CString sourceNames[5] = {"PostScript Type 1 Format (*.pfa,*.pfb,*.t1)", "TrueType Format (*.ttf)",
                            "OpenType Format (*.otf)", "All fonts (*.pfa,*.pfb,*.t1,*.ttf,*.otf)", "All files (*.*)"};
  CString targetPatterns[2] = {target == 0 ? "*.be;BEFO" : "*.qk;QKFN;QKFO", "*.*;****"};
  CString targetNames[2] = {target == 0 ? "Korrin Bezier Format (*.be)" : "Korrin Tarsel Format (*.qk)",
                            "All files (*.*)"};
  CString sourceDir, targetDir, defExt = target == 0 ? ".be" : ".qk";
  CPathSelStandard sourceSel(nullptr, 0, &sourceDir, 0, 5, sourcePatterns, sourceNames, nullptr);
  CPathSelStandard targetSel(nullptr, 0, &targetDir, 0, 2, targetPatterns, targetNames, &defExt);
  {
    CZVXArchive ar(1);
    ar.ChangeSection("FontImportSourceSelector");
    sourceSel.Serialize(ar);
    ar.ChangeSection("FontImportTargetSelector");
    targetSel.Serialize(ar);
  }
  CString result;
  const CString source = sourceSel.OpenGetPath();
  CString output;
  if (!source.IsEmpty()) {
    CString dir, name, ext;
    DlgUtil::SplitPath(source, dir, name, ext);
    targetSel.SetDefName(name + (target == 0 ? ".be" : ".qk"));
    // Without a target folder of an earlier import the target goes beside the source.
    if (targetSel.CurPath().IsEmpty()) {
      DlgUtil::RmvSeparator(dir);
      targetSel.SetDirPath(dir);
    }
    output = targetSel.SaveGetPath();
  }
  if (!source.IsEmpty() && !output.IsEmpty()) {
    if (standardLayout) EvalChaLayout(cha, key, 0, EvalImportType(source, target));
    CSimpleLogListDialog* dialog = nullptr;
    if (!m_pLogList) {
      dialog = new CSimpleLogListDialog(m_pWnd);
      dialog->SetWindowText(message(13058, output.GetString()));
      dialog->UpdateWindow();
      SetLogList(dialog->LogList());
      m_pLogList->Begin();
    }
    WriteAppID(title);
    auto line = [&](const CString& text) {
      if (!text.IsEmpty()) WriteMessage(text, 1);
    };
    line(message(13053, source.GetString(), output.GetString()));
    line(number_message(13052, static_cast<int>(bodySize)));
    if (standardLayout) line(message(13047));
    line(message(13043, cha.GetString()));
    line(message(13044, key.GetString()));
    const int status = ConvertToBEQK(source, cha, static_cast<int>(bodySize), target, output);
    if (status != 0) line(number_message(13031, status));
    else result = output;
    line(message(13054, source.GetString(), output.GetString()));
    WriteAppID(title);
    if (dialog) {
      m_pLogList->End();
      SetLogList(nullptr);
    }
  }
  {
    CZVXArchive ar(0);
    ar.ChangeSection("FontImportSourceSelector");
    sourceSel.Serialize(ar);
    ar.ChangeSection("FontImportTargetSelector");
    targetSel.Serialize(ar);
  }
  return result;
}
