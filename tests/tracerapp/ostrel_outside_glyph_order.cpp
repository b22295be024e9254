// The TrueType font Ostrel's Convert road makes of a few traced characters: the
// characters and the glyphs a TrueType font needs, each named once. A font of the seven
// capitals A to G had 226 glyphs, 218 of them empty and all named ".notdef" in `post`:
// the glyphs took the places of the standard Macintosh order. Checked with ots-sanitize
// (by the road) and fontTools.
#include "ostrel_traced_road.h"

#include <sstream>

namespace {
using ostrel_test::Glyph;

struct OstrelGlyphOrder : ostrel_test::TracedRoad {};

TEST_F(OstrelGlyphOrder, SevenTracedCapitalsMakeAFontOfTheirGlyphs) {
  std::vector<Glyph> gs;
  for (int i = 0; i < 7; ++i) gs.push_back({std::string(1, char('A' + i)), 101 + i, 'A' + i});
  Scan(gs);
  const std::string ttf = TracedTrueType();
  ASSERT_FALSE(ttf.empty());
  const std::string py = "from fontTools.ttLib import TTFont; f = TTFont('" + ttf +
                         "'); order = f.getGlyphOrder(); print(f['maxp'].numGlyphs, len(set(order)), "
                         "sum('#' in n for n in order)); print(' '.join(order)); "
                         "print(' '.join(sorted(f.getBestCmap()[c] for c in range(65, 72))))";
  std::istringstream out(CommandOutput("/usr/bin/python3 -c \"" + py + "\""));
  int glyphs = 0, distinct = 0, renamed = -1;
  out >> glyphs >> distinct >> renamed;
  std::string order, mapped;
  std::getline(out, order);
  std::getline(out, order);
  std::getline(out, mapped);
  // .notdef, .null, nonmarkingreturn and space, then the seven capitals.
  EXPECT_EQ(glyphs, 11) << order;
  EXPECT_EQ(distinct, glyphs) << order;
  EXPECT_EQ(renamed, 0) << "names the post table gives twice: " << order;
  EXPECT_EQ(mapped, "A B C D E F G");
}
}  // namespace
