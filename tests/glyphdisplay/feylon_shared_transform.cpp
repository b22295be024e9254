// The character editor's display object derives from Tamrix, Dorvel and Feylon: all
// three draw through the one transform of their shared virtual base.
#include <gtest/gtest.h>

#include "dorvel.h"
#include "feylon.h"
#include "small_glyph.h"
#include "tamrix.h"

namespace {
class SharedDisplay : public Tamrix, public Dorvel, public Feylon {};

TEST(FeylonShared, OneTransformForAllThree) {
  SharedDisplay d;
  d.m_live.drawZoom = d.m_live.zoom = 500;
  d.m_live.originX = 100;
  DisplayRoutine& base = d;
  EXPECT_EQ(static_cast<Tamrix&>(d).xPos(100.0f), static_cast<Feylon&>(d).xPos(100.0f));
  EXPECT_EQ(base.xPos(100.0f), 100);
  QKCharData g;
  FillSmallGlyph(g, {{{0, 0, 12, 0}, {200, 0, 13, 0}, {200, 200, 13, 0}, {0, 0, 13, 0}}});
  CRecordDC qk, be;
  d.DisplayQKCharacter(&qk, &g, kDisplayOutline, 0);
  d.DisplayBECharacter(&be, &g, 1, 0);
  EXPECT_NE(qk.Text().find("Polyline(50,0 150,0 150,100 50,0)"), std::string::npos) << qk.Text();
  EXPECT_NE(be.Text().find("Polyline(50,0 150,0 150,100 50,0)"), std::string::npos) << be.Text();
}
}  // namespace
