// Ostrel's tracing parameter sets: one set's record, the parameter file of all sets (built
// and read back by Python's struct module as well as by the program), damaged files, the
// store at exit and the tracer's block of a set.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "brannoc.h"
#include "ostrel.h"
#include "command_output.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"


namespace {
namespace fs = std::filesystem;
using Bytes = std::string;

void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void putf(Bytes& b, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(b, v);
}
void put_name(Bytes& b, const std::string& name) {
  if (name.size() < 255) {
    b.push_back(static_cast<char>(name.size()));
  } else {
    b.push_back('\xFF');
    b.push_back(static_cast<char>(name.size() & 0xFF));
    b.push_back(static_cast<char>(name.size() >> 8));
  }
  b += name;
}

// A set whose values tell their places apart.
MEParameter make_set(const std::string& name, float base) {
  MEParameter p;
  p.Mode = static_cast<int>(base) % 3;
  p.AngleBig = base + 1, p.ElementLengthBig = base + 2, p.RadiusBig = base + 3, p.ToleranceBig = base + 4;
  p.OneToOneLimit = base + 5, p.FixedAngle = base + 6, p.FixedElementLength = base + 7;
  p.FixedMinRadius = base + 8, p.FixedTolerance = base + 9, p.Name = name, p.DustLimit = base + 10;
  p.AngleSmall = base + 11, p.ElementLengthSmall = base + 12, p.RadiusSmall = base + 13;
  p.ToleranceSmall = base + 14.5f;
  return p;
}

// The record written by hand in the file's field order.
Bytes record(const MEParameter& p) {
  Bytes b;
  put32(b, static_cast<std::uint32_t>(p.Mode));
  for (float f : {p.AngleBig, p.ElementLengthBig, p.RadiusBig, p.ToleranceBig, p.OneToOneLimit, p.FixedAngle,
                  p.FixedElementLength, p.FixedMinRadius, p.FixedTolerance})
    putf(b, f);
  put_name(b, std::string(p.Name));
  for (float f : {p.DustLimit, p.AngleSmall, p.ElementLengthSmall, p.RadiusSmall, p.ToleranceSmall}) putf(b, f);
  return b;
}

Bytes golden(const std::vector<MEParameter>& sets) {
  Bytes b;
  put32(b, static_cast<std::uint32_t>(sets.size()));
  for (const auto& s : sets) b += record(s);
  return b;
}

ostrel::ParameterSets owned(const std::vector<MEParameter>& sets) {
  ostrel::ParameterSets out;
  for (const auto& s : sets) {
    out.push_back(std::make_unique<MEParameter>());
    out.back()->CopyFrom(s);
  }
  return out;
}

void write_bytes(const std::string& path, const Bytes& b) { std::ofstream(path, std::ios::binary) << b; }

std::vector<MEParameter> table() {
  return {make_set("", 0), make_set("Automatic", 20), make_set(std::string(300, 'n'), 40), make_set("Fine", 61)};
}

TEST(OstrelParameters, TheFileIsTheCountAndTheRecordsByteForByte) {
  ScopedTempDir dir;
  const auto sets = table();
  EXPECT_EQ(record(sets[0]).size(), 61u);
  EXPECT_EQ(record(sets[2]).substr(40, 3), Bytes("\xFF\x2C\x01", 3));
  ASSERT_TRUE(ostrel::WriteParameterSets(dir / "convert.par", owned(sets)));
  EXPECT_EQ(ReadWholeFile(dir / "convert.par"), golden(sets));
  EXPECT_FALSE(fs::exists(dir / "convert.par.new"));

  ostrel::ParameterSets back;
  MEParameter current;
  ASSERT_TRUE(ostrel::ReadParameterSets(dir / "convert.par", back, &current));
  ASSERT_EQ(back.size(), sets.size());
  for (size_t i = 0; i < sets.size(); ++i) EXPECT_TRUE(*back[i] == sets[i]) << i;
  EXPECT_TRUE(current == sets[1]);

  // The class is serialisable under schema 2 and made by its name; the records carry
  // neither.
  EXPECT_EQ(RUNTIME_CLASS(MEParameter)->m_wSchema, 2u);
  std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("MEParameter"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(MEParameter)));
  EXPECT_EQ(ReadWholeFile(dir / "convert.par").find("MEParameter"), std::string::npos);

  // A shorter list over a longer file: the file is rewritten from its start.
  ASSERT_TRUE(ostrel::WriteParameterSets(dir / "convert.par", owned({sets[3]})));
  EXPECT_EQ(ReadWholeFile(dir / "convert.par"), golden({sets[3]}));
}

// Python's struct module writes a file the program reads, and reads the one it writes.
TEST(OstrelParameters, PythonStructReadsAndWritesTheSameFile) {
  ScopedTempDir dir;
  const std::string script = R"PY(
import struct, sys
def name(n):
    b = n.encode('latin-1')
    return (bytes([len(b)]) if len(b) < 255 else b'\xff' + struct.pack('<H', len(b))) + b
def rec(mode, base, n):
    f = [base + k for k in range(1, 10)]
    tail = [base + 10, base + 11, base + 12, base + 13, base + 14.5]
    return struct.pack('<i9f', mode, *f) + name(n) + struct.pack('<5f', *tail)
def parse(data):
    count, = struct.unpack_from('<i', data, 0); at = 4; out = []
    for _ in range(count):
        mode, *f = struct.unpack_from('<i9f', data, at); at += 40
        n = data[at]; at += 1
        if n == 255:
            n, = struct.unpack_from('<H', data, at); at += 2
        nm = data[at:at + n].decode('latin-1'); at += n
        tail = struct.unpack_from('<5f', data, at); at += 20
        out.append((mode, nm, f[0], tail[4]))
    return out, at == len(data)
if sys.argv[1] == 'write':
    sets = [(0, 0.0, ''), (2, 20.0, 'Automatic'), (1, 40.0, 'n' * 300)]
    open(sys.argv[2], 'wb').write(struct.pack('<i', len(sets)) + b''.join(rec(*s) for s in sets))
else:
    print(parse(open(sys.argv[2], 'rb').read()))
)PY";
  write_bytes(dir / "par.py", script);
  CommandOutput("/usr/bin/python3 " + (dir / "par.py") + " write " + (dir / "in.par"));
  ostrel::ParameterSets sets;
  MEParameter current;
  ASSERT_TRUE(ostrel::ReadParameterSets(dir / "in.par", sets, &current));
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(std::string(sets[2]->Name), std::string(300, 'n'));
  EXPECT_FLOAT_EQ(sets[2]->ToleranceSmall, 54.5f);
  EXPECT_EQ(std::string(current.Name), "Automatic");
  EXPECT_EQ(current.Mode, 2);
  EXPECT_FLOAT_EQ(current.FixedTolerance, 29.0f);

  ASSERT_TRUE(ostrel::WriteParameterSets(dir / "out.par", sets));
  EXPECT_EQ(ReadWholeFile(dir / "out.par"), ReadWholeFile(dir / "in.par"));
  EXPECT_EQ(CommandOutput("/usr/bin/python3 " + (dir / "par.py") + " read " + (dir / "out.par")),
            "([(0, '', 1.0, 14.5), (2, 'Automatic', 21.0, 34.5), (1, '" + std::string(300, 'n') +
                "', 41.0, 54.5)], True)\n");
}

// Files that are not whole: the sets read completely stay, the current set is the last
// "Automatic" among them, and nothing is sized by the file's numbers.
TEST(OstrelParameters, DamagedFilesKeepTheSetsReadBeforeTheDamage) {
  const auto sets = table();
  Bytes past_end = golden({sets[1]});
  past_end.replace(0, 4, Bytes("\x02\0\0\0", 4));
  Bytes lying = record(sets[3]).substr(0, 40) + Bytes("\xFF\xFF\xFF\xF0\xFF\xFF\x7F", 7);
  past_end += lying;
  Bytes huge = golden({sets[1], sets[0]});
  huge.replace(0, 4, Bytes("\xFF\xFF\xFF\x7F", 4));
  Bytes lower = golden({make_set("automatic", 3)});
  Bytes twice = golden({sets[1], make_set("Automatic", 7), sets[0]});
  struct Case {
    const char* what;
    Bytes file;
    bool whole;
    size_t count;
    std::string current;
    float currentAngle;
  } cases[] = {
      {"no sets", Bytes(4, '\0'), true, 0, "", 0},
      {"other case is not current", lower, true, 1, "", 0},
      {"the later Automatic is current", twice, true, 3, "Automatic", 8},
      {"truncated in the second record", golden({sets[1], sets[3]}).substr(0, 4 + 61 + 9 + 30), false, 1,
       "Automatic", 21},
      {"count 2^31-1", huge, false, 2, "Automatic", 21},
      {"a name past the end", past_end, false, 1, "Automatic", 21},
      {"negative count", Bytes("\xFE\xFF\xFF\xFF", 4), false, 0, "", 0},
      {"shorter than the count", Bytes("\x01\0", 2), false, 0, "", 0},
  };
  ScopedTempDir dir;
  for (const Case& c : cases) {
    write_bytes(dir / "convert.par", c.file);
    ostrel::ParameterSets read;
    MEParameter current;
    EXPECT_EQ(ostrel::ReadParameterSets(dir / "convert.par", read, &current), c.whole) << c.what;
    EXPECT_EQ(read.size(), c.count) << c.what;
    EXPECT_EQ(std::string(current.Name), c.current) << c.what;
    EXPECT_FLOAT_EQ(current.AngleBig, c.currentAngle) << c.what;
  }
  ostrel::ParameterSets none;
  EXPECT_FALSE(ostrel::ReadParameterSets(dir / "missing.par", none, nullptr));
}

// The application object reads the sets at start and stores them at exit.
TEST(OstrelParameters, TheProgramReportsADamagedFileOnceAndStoresAtExit) {
  ScopedConfigHome home;
  const std::string path = COstrelApp::ParameterFilePath();
  EXPECT_EQ(path, home.korrin() + "convert.par");
  const auto sets = table();
  {
    // A first start: no file, no message; the file is made at exit.
    ScriptedUi ui;
    COstrelApp app;
    EXPECT_TRUE(app.m_sets.empty());
    EXPECT_TRUE(app.m_currentSet == MEParameter());
    app.m_sets = owned(sets);
    app.ExitInstance();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(app.m_sets.empty());
  }
  EXPECT_EQ(ReadWholeFile(path), golden(sets));
  {
    ScriptedUi ui;
    COstrelApp app;
    ASSERT_EQ(app.m_sets.size(), sets.size());
    EXPECT_TRUE(app.m_currentSet == sets[1]);
    EXPECT_TRUE(ui.shown.empty());
  }
  // Cut in the third record: one message naming the file; the first two sets are kept.
  const Bytes whole = golden(sets);
  write_bytes(path, whole.substr(0, 4 + 61 + 70 + 100));
  {
    ScriptedUi ui;
    COstrelApp app;
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "File " + path + " can not be found");
    EXPECT_EQ(app.m_sets.size(), 2u);
    EXPECT_TRUE(app.m_currentSet == sets[1]);
  }
  // The folder cannot take the new file: a message, and the old file as it was.
  write_bytes(path, whole);
  fs::create_directory(path + ".new");
  {
    ScriptedUi ui;
    COstrelApp app;
    app.m_sets.pop_back();
    app.ExitInstance();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find(path), std::string::npos);
    EXPECT_NE(ui.shown[0].text.find("can not be written"), std::string::npos);
  }
  EXPECT_EQ(ReadWholeFile(path), whole);
}

// The program's start-up path: Exit stores the sets it read, and the next start reads them.
TEST(OstrelParameters, StartUpPathStoresTheSetsAtExit) {
  ScopedConfigHome home;
  const auto sets = table();
  ASSERT_TRUE(ostrel::WriteParameterSets(COstrelApp::ParameterFilePath(), owned({sets[1], sets[2]})));
  const Bytes before = ReadWholeFile(COstrelApp::ParameterFilePath());
  platform::EnsureGuiApplication();
  bool ran = false;
  QTimer::singleShot(0, [&] {
    COstrelApp* app = OstrelApp();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(app->m_pSheet, nullptr);
    EXPECT_EQ(app->m_sets.size(), 2u);
    app->m_sets.push_back(std::make_unique<MEParameter>());
    app->m_sets.back()->CopyFrom(sets[0]);
    ran = true;
    app->m_pSheet->PressButton(PSBTN_OK);
  });
  EXPECT_EQ(ostrel::RunProgram(0, nullptr), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ReadWholeFile(COstrelApp::ParameterFilePath()), golden({sets[1], sets[2], sets[0]}));
  EXPECT_NE(ReadWholeFile(COstrelApp::ParameterFilePath()), before);
}

// Each value of a set goes into the tracer's field of its meaning, in the tracer's units.
TEST(OstrelParameters, TheTracerBlockTakesEachValueByMeaning) {
  MEParameter p = make_set("x", 0);
  p.DustLimit = 7.9f, p.OneToOneLimit = -3.7f;
  struct Case {
    int mode;
    double ranges[8];
    double fixed[4];
  } cases[] = {
      {0, {}, {}},
      {1, {14.5 / 10, 4.0 / 10, 13, 3, 12.0 / 50, 2.0 / 50, 11, 1}, {}},
      {2, {}, {9, 8, 7, 6}},
  };
  for (const Case& c : cases) {
    p.Mode = c.mode;
    const TraceParams b = ostrel::TraceBlockOf(p);
    EXPECT_EQ(b.tolerance_mode, c.mode);
    EXPECT_EQ(b.dust_limit, 7);
    EXPECT_EQ(b.one_to_one_limit, -3);
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(b.ranges[i], c.ranges[i]) << c.mode << " " << i;
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(b.fixed[i], c.fixed[i]) << c.mode << " " << i;
  }
  p.DustLimit = 1e30f;
  EXPECT_EQ(ostrel::TraceBlockOf(p).dust_limit, 0);
}
}  // namespace
