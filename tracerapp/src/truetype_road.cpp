// The TrueType output of the Convert road: the traced QK font through the hinting
// engine into a QI font, its KFM file, and the TrueType generator; all in a private
// working folder, the font then copied beside the QK font.
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine_command_files.h"
#include "engine_commands.h"
#include "engine_messages.h"
#include "engine_runs.h"
#include "engine_state.h"
#include "kfm_info.h"
#include "qi_file.h"
#include "ostrel.h"
#include "ostrel_progress.h"
#include "ostrel_truetype.h"
#include "tt_run.h"
#include "whole_file.h"

namespace {
// The progress window the running engine writes its messages into, and the last
// message (for the report of a failed step).
CProgressWindow* g_progress = nullptr;
std::string g_lastMessage;

int ShowEngineMessage(int, const char* text) {
  g_lastMessage = text ? text : "";
  while (!g_lastMessage.empty() && (g_lastMessage.back() == '\n' || g_lastMessage.back() == ' '))
    g_lastMessage.pop_back();
  if (g_progress) {
    g_progress->SetText("%s", g_lastMessage.c_str());
    g_progress->PeekAndPump(TRUE);
  }
  return 0;
}

bool CopyFile(const std::string& from, const std::string& to) { return whole_file::copy_file(from, to); }

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The name the engine reads the font under: the QK file's own stem when the engine's
// typeface field holds it, else a fixed one (the font's names come from the original).
std::string WorkingStem(const std::string& stem) {
  bool plain = !stem.empty() && stem.size() <= 10;
  for (char c : stem) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
  return plain ? stem : std::string("ostrel");
}
}  // namespace

bool ostrel::RunQkToQi(CEngineCommandFiles& files, EngineState& state, const std::string& commandFile,
                       int (*messages)(int, const char*), std::string& qiPath) {
  files.StartEngine(&state, "QI Processing", commandFile, "", {true, false});
  state.character_hook = &ostrel::RecognizeDiagonalStems;
  state.end_after_fatal_error = true;
  std::vector<char> out(4096, '\0');
  std::fflush(stdout);
  qi1(messages, out.data());
  close_protocol_file_();
  std::fflush(stdout);
  state.character_hook = nullptr;
  // The engine names the typeface it wrote relative to the working folder.
  std::string written(out.data());
  while (!written.empty() && written.back() == ' ') written.pop_back();
  if (written.rfind("./", 0) == 0) written.erase(0, 2);
  qiPath = written.empty() ? std::string() : written[0] == '/' ? written : files.Path(written);
  return !qiPath.empty() && FileExists(qiPath);
}

std::string ostrel::ChaFileOf(const std::string& chosen) {
  if (!chosen.empty()) return chosen;
  const std::string winuni = platform::DataFolder() + "winuni.cha";
  if (FileExists(winuni)) return winuni;
  return platform::DataFolder() + "quintra.cha";
}

int ZQPPTiff::ConvertQKtoTTF(const std::string& qkPath, std::string& ttfPath, std::string& message) {
  COstrelApp* app = OstrelApp();
  ostrel::FontInfoDefaults fallback;
  if (!app) ostrel::SetFontInfoDefaults(fallback);
  ostrel::FontInfoDefaults& info = app ? app->m_fontInfo : fallback;
  const ostrel::QkNames names = ostrel::NamesOfQk(qkPath);
  ttfPath = names.base + ".ttf";
  auto fail = [&](UINT id, const std::string& detail) {
    CString text;
    AfxFormatString2(text, id, names.name.c_str(), detail.c_str());
    message = std::string(text);
    return 1;
  };
  // One run block of the engine's own state for the whole step; the engine keeps its
  // own buffers.
  const auto state = std::make_unique<EngineState>();
  CEngineCommandFiles files("ostrel-truetype", &ostrel::TrueTypeGroupFiles());
  if (!files.Ok()) return fail(IDS_TT_NO_FOLDER, "");
  const std::string stem = WorkingStem(names.stem);
  const std::string workQk = files.Path(stem + ".qk");
  if (!CopyFile(qkPath, workQk)) return fail(IDS_TT_NO_QK, qkPath);
  const std::string bef = ostrel::WriteQkToQiCommandFile(workQk, info);
  if (bef.empty()) return fail(IDS_TT_NO_FOLDER, "");
  if (!files.Enter()) return fail(IDS_TT_NO_FOLDER, "");
  struct EngineScope {
    ~EngineScope() {
      g_progress = nullptr;
      select_engine(nullptr);
    }
  } engineScope;

  // The QK font into a QI font.
  std::string qiPath;
  {
    CProgressWindow progress(this, "processing qk->qi", FALSE);
    progress.SetText("QI Progress");
    g_progress = &progress;
    g_lastMessage.clear();
    const bool made = ostrel::RunQkToQi(files, *state, bef, &ShowEngineMessage, qiPath);
    g_progress = nullptr;
    if (progress.m_bCancelled) return fail(IDS_TT_CANCELLED, "");
    if (!made) {
      const std::string protocol = files.Read("QI Processing");
      return fail(IDS_TT_NO_QI, !g_lastMessage.empty() ? g_lastMessage : protocol);
    }
  }
  std::remove(bef.c_str());

  // The KFM file: the metrics of the key characters, the PANOSE digits, then the font
  // information of the wizard.
  {
    // A KFM file the user keeps beside the QK font (with its PCLT keys, say) is merged:
    // its lines of keys the derivation does not make stay.
    const std::string kept = names.base + ".kfm";
    if (FileExists(kept) && !CopyFile(kept, files.Path(stem + ".kfm"))) return fail(IDS_TT_NO_KFM, "");
    // The key table of the new QI font, written beside it (<stem>.kfm is the QK font's
    // <base>.kfm in the working folder); its statuses leave fewer keys, never a failed step.
    std::unique_ptr<QI_FILE> record;
    int status = 0;
    ostrel::build_kfm_record(workQk, qiPath, record, status);
    if (status != 0) std::fprintf(stderr, "ostrel: the KFM metrics of %s are incomplete (status %d)\n",
                                  names.name.c_str(), status);
    if (!record || qifile_write_kfm(record->finf, 1, files.Path(stem + ".kfm").c_str()) != 0)
      return fail(IDS_TT_NO_KFM, "");
  }
  std::string kfmPath;
  if (ostrel::WriteKfmFile(workQk, info, kfmPath, &names.stem) != 0) return fail(IDS_TT_NO_KFM, "");
  const std::string ttBef = ostrel::WriteQiToTtCommandFile(workQk, info);
  if (ttBef.empty()) return fail(IDS_TT_NO_FOLDER, "");

  // The layout file is read from the working folder: the generator's file fields are
  // narrower than a path may be.
  const std::string cha = ostrel::ChaFileOf(std::string(info.chaFile));
  if (!CopyFile(cha, files.Path("layout.cha"))) return fail(IDS_TT_NO_CHA, cha);
  // The QI font into the TrueType font.
  {
    CProgressWindow progress(this, "processing qi->ttf", FALSE);
    progress.SetText("TT Progress");
    g_progress = &progress;
    g_lastMessage.clear();
    files.StartEngine(state.get(), "TT Processing", ttBef, "layout.cha", {});
    std::fflush(stdout);
    run_truetype_commands(&ShowEngineMessage, tracing_tt_options());
    std::fflush(stdout);
    g_progress = nullptr;
    if (progress.m_bCancelled) return fail(IDS_TT_CANCELLED, "");
  }
  files.Leave();
  // The next run takes its names again from the page or the file name.
  info.info.FontFamilyName = "";
  info.info.SubfamilyName = "";
  info.info.FontName = "";
  const std::string made = files.Path(stem + ".ttf");
  if (!FileExists(made)) {
    const std::string protocol = files.Read("TT Processing");
    return fail(IDS_TT_NO_TTF, !protocol.empty() ? protocol : g_lastMessage);
  }
  if (!CopyFile(made, ttfPath)) return fail(IDS_TT_NOT_WRITTEN, ttfPath);
  return 0;
}
