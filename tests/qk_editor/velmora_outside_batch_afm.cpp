// Batch>Metrics of the font administration window writing the AFM file of a real font
// imported through File>Import Font (DejaVu Sans, TeX Gyre Heros): fontTools' afmLib
// reads it, and every width and glyph box lies within one unit of the source font's
// advance and outline bounds (BoundsPen, without contours of no length) at 1000 units to
// the em.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "command_output.h"
#include "velmora_batch_fixture.h"

namespace {
using namespace velmora_test;

// Takes the AFM file and the source font as arguments and prints two lines that the test reads by
// field position and by fixed phrases, so both must change together. Names the source lacks are
// counted as unknown and skipped; a glyph without outline must have a box of four zeros. "inside"
// means FontBBox encloses every box compared, "within" that it exceeds the union of all source
// glyph bounds by at most one unit.
const char* const kCheck = R"PY(
import sys
from fontTools import afmLib
from fontTools.ttLib import TTFont
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
afm, source = sys.argv[1], sys.argv[2]
a = afmLib.AFM(afm)
font = TTFont(source)
glyphs = font.getGlyphSet()
scale = 1000.0 / font['head'].unitsPerEm
advances = font['hmtx']
def bounds(name):
    # The import leaves out (and lists) contours of no length, as the stray one-point
    # contour of DejaVu Sans' u: they draw nothing, so the box is that of the others.
    rec = DecomposingRecordingPen(glyphs)
    glyphs[name].draw(rec)
    pen = BoundsPen(glyphs)
    contour = []
    for op, args in rec.value:
        contour.append((op, args))
        if op in ('closePath', 'endPath'):
            if len({pt for _, a in contour for pt in a}) > 1:
                for o, a in contour:
                    getattr(pen, o)(*a)
            contour = []
    return pen.bounds
union = None
checked, blank, unknown, bad = 0, 0, 0, []
boxes = []
for name in a.chars():
    code, wx, box = a[name]
    if name not in glyphs:
        unknown += 1
        continue
    checked += 1
    if abs(wx - advances[name][0] * scale) > 1:
        bad.append(('WX', name, wx, advances[name][0] * scale))
    b = bounds(name)
    if b is None:
        blank += 1
        if tuple(box) != (0, 0, 0, 0):
            bad.append(('blank', name, box))
        continue
    boxes.append(box)
    for k in range(4):
        if abs(box[k] - b[k] * scale) > 1:
            bad.append(('B', name, tuple(box), tuple(round(v * scale, 1) for v in b)))
            break
for name in glyphs.keys():
    b = bounds(name)
    if b is None:
        continue
    union = list(b) if union is None else [min(union[0], b[0]), min(union[1], b[1]), max(union[2], b[2]), max(union[3], b[3])]
fb = a.FontBBox
inside = all(fb[0] <= x[0] and fb[1] <= x[1] and fb[2] >= x[2] and fb[3] >= x[3] for x in boxes)
within = all(fb[k] >= union[k] * scale - 1 for k in (0, 1)) and all(fb[k] <= union[k] * scale + 1 for k in (2, 3))
count = int(open(afm).read().split('StartCharMetrics ')[1].split()[0])
print('checked', checked, 'blank', blank, 'unknown', unknown, 'count', count, len(a.chars()),
      'box', 'inside' if inside else 'outside', 'within' if within else 'beyond', list(fb),
      [round(v * scale, 1) for v in union])
print('bad', len(bad), bad[:8])
)PY";

// Import can be called several times in one test: the program is started once, and frame then
// points to the administration window of the font imported last.
struct BatchAfmOutside : BatchTest {
  void SetUp() override {
    BatchTest::SetUp();
    // Comes after the base SetUp so that this folder is the one in force when the program starts.
    platform::SetDataFolder(KORRIN_SOURCE_DIR "/conversion/data/");
  }
  // File>Import Font of the source into a QK font, then View>Font Administration.
  void Import(const std::string& source, const std::string& qk) {
    if (!app) Start();
    ScriptedUi ui;
    // Queues more answers than the import should need, so that its messages are cancelled and do
    // not hold up the test. The file answers are given in the order the source, then the QK font
    // to write.
    ui.answers.assign(20, IDCANCEL);
    ui.fileAnswers.push_back(FileDialogAnswer{{source}, 1});
    ui.fileAnswers.push_back(FileDialogAnswer{{dir / qk}, 1});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_IMPORT_FONT));
    platform::PumpFor(30);
    CVelmoraView* v = ActiveView();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(main->ExecuteCommand(ID_VIEW_FONT_ADMINISTRATION));
    platform::PumpFor(20);
    // Taken from the view that is active after the import, so the export works on the new font and
    // not on that of the previous case.
    frame = v->m_pFontAdminFrm;
    ASSERT_NE(frame, nullptr);
  }
};

// Both cases run in one program session, a TrueType and an OpenType source, and each goes through
// import, export and the Python comparison.
TEST_F(BatchAfmOutside, WidthsAndBoxesOfTheWholeFontAgainstTheSource) {
  struct Case {
    const char* source;
    const char* qk;
    size_t least;  // characters the check must reach
  } cases[] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "dejavu.qk", 200},
      {"/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf", "heros.qk", 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Import(c.source, c.qk);
    // A failed ASSERT in Import leaves only that helper. Without this return the next statement
    // would use a frame that is null or belongs to the case before.
    if (HasFatalFailure()) return;
    // No selection: the whole font, in index order.
    std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
    // Named after the QK font, as in dejavu.qk.afm, so the existence check cannot be met by the
    // file of the previous case.
    const std::string afm = dir / (std::string(c.qk) + ".afm");
    EXPECT_TRUE(ExportMetrics(afm).empty());
    ASSERT_TRUE(std::filesystem::exists(afm));
    const std::string script = dir / "check_afm.py";
    std::ofstream(script) << kCheck;
    // The order matters: the script takes the AFM file as its first argument and the source as its
    // second.
    const std::string out = CommandOutput("/usr/bin/python3 " + script + " " + afm + " " + c.source);
    std::istringstream in(out);
    std::string word;
    // word swallows the labels between the numbers. If the script fails, the first number cannot
    // be read, checked stays 0 and the next check fails with the script's output.
    size_t checked = 0, blank = 0, unknown = 0, count = 0, chars = 0;
    in >> word >> checked >> word >> blank >> word >> unknown >> word >> count >> chars;
    // Keeps the test from passing when most names are unknown to the source and so go uncompared.
    EXPECT_GE(checked, c.least) << out;
    EXPECT_GE(blank, 1u) << out;  // the space at least
    // The number announced after StartCharMetrics must equal the number of characters afmLib
    // found.
    EXPECT_EQ(count, chars) << out;
    EXPECT_NE(out.find("box inside within"), std::string::npos) << out;
    // The script itself applies the one-unit tolerance, so an empty list means that no width or
    // box was further off; otherwise the output names the first eight.
    EXPECT_NE(out.find("bad 0 []"), std::string::npos) << out;
  }
}
}  // namespace
