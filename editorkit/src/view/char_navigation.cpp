/*
 * Supports moving from character to character: finding the neighbour, making the shown backgrounds
 * follow, and wording a measurement between two places. FollowBackgrounds treats its three layers
 * alike: it opens the layer's font, looks the number up in the index, reads the character and only
 * then replaces the layer's own. A layer whose font lacks the number keeps its old character.
 * RefreshBackgroundsAfterSave brings the background taken from the document's own font up to date
 * after a save.
 */
#include "char_navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "corvex_selection.h"
#include "gorsel.h"
#include "heptal.h"
#include "kerbol.h"
#include "lodrix.h"

namespace editorkit {

namespace {
// The ending counts in all capitals or all small letters. The answer picks the container kind for
// the QK layer.
bool NamesQI(const std::string& path) {
  return path.find(".QI") != std::string::npos || path.find(".qi") != std::string::npos;
}

// A background font opened read-only on unit 18 (the document's own font is open on
// another unit) for one look-up.
struct BackgroundFont {
  KorrinFileAccessParam access;
  BackgroundFont(const std::string& path, int kind) {
    access.m_nContainerKind = kind;
    // A longer path is cut here, so callers must ask PathFits before they open the font.
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_strFileName = path.c_str();
    access.m_nUnit = 18;
    access.m_nCommandCode = 4;
    // Copies five characters, the blank included, and no ending zero.
    std::memcpy(access.m_szCommand, "read ", 5);
    access.m_nStatus = 0;
    access.AllocIOBuffer();
  }
  // A path longer than the access record's name field is never cut to another file.
  bool PathFits(const std::string& path) const { return path.size() < sizeof access.m_szFileName; }
};

void NoteFailure(std::string* failed, const std::string& path) {
  // The list is optional; paths in it are separated by line breaks.
  if (!failed) return;
  if (!failed->empty()) *failed += "\n";
  *failed += path;
}

// Words are 16 bits and read as unsigned, so a stored -25536 counts as 40000.
int WordOf(const QKFontHeader& h, int word) { return static_cast<std::uint16_t>(h.Word(word)); }
}  // namespace

// Stays in place at both ends: with 5 characters, next from 4 gives 4 and back from 0 gives 0. An
// empty font leaves position 0 unchanged.
int StepTarget(int position, int count, bool next) {
  if (next) return position < count - 1 ? position + 1 : position;
  return position > 0 ? position - 1 : position;
}

int FindInIndex(HGLOBAL index, int count, int number) {
  if (!index || count <= 0) return -1;
  // An entry is three 16-bit words with the number in the first. The block's real size limits the
  // search as well as the count, so 20 bytes give at most 3 entries.
  const int room = static_cast<int>(GlobalSize(index) / 6);
  HandleClass lock(index, 1);
  const auto* w = static_cast<const std::uint16_t*>(lock.Lock());
  // A failed lock gives no pointer, which ends the loop at once and reports the number as not
  // found.
  for (int i = 0; w && i < std::min(count, room); ++i)
    if (w[3 * i] == number) return i;
  return -1;
}

int FollowBackgrounds(SCBackgroundRecord& sc, OutlineBackgroundRecord& qk, OutlineBackgroundRecord& be, int number,
                      int fontBody, std::string* failed) {
  // The document's body size is the numerator of the scales below, as in TakeChosenBackground.
  const float body = static_cast<float>(BackgroundBody(static_cast<std::uint16_t>(fontBody)));
  int taken = 0;
  // The BE background.
  if (be.m_bShown && static_cast<std::uint16_t>(be.m_glyph.m_header[3]) != number) {
    // A layer that is hidden or already holds this number is not opened at all.
    BackgroundFont f(be.m_strFontPath, 2);
    QKFontHeader header{};
    // A background font is only read: a missing one is never made.
    if (f.PathFits(be.m_strFontPath)) Kerbol_OpenExistingFont(&f.access, &header);
    else f.access.m_nStatus = -1;
    if (f.access.m_nStatus == 0) {
      HGLOBAL index = nullptr;
      Kerbol_GetRecIndex(&f.access, &header, &index);
      // A number that is not in the index is no failure: the layer stays as it was and the path is
      // not reported.
      const int at = FindInIndex(index, WordOf(header, QKFontHeader::kCharCount), number);
      FreeHandle(&index);
      if (at >= 0) {
        QKCharData glyph;
        Kerbol_GetCharKXY(&f.access, number, &glyph);
        // The character is read into a local one and checked first, so a failed read leaves the
        // layer's character in place.
        if (f.access.m_nStatus == 0 && glyph.m_hX) {
          be.m_glyph.CopyFrom(glyph);
          // The scale is set again from this font's header, so that it matches the character just
          // copied.
          be.m_fXScale = be.m_fYScale = body / static_cast<float>(BackgroundBody(WordOf(header, QKFontHeader::kBodySize)));
          Corvex_SelectAllPoints(&be.m_glyph);
          ++taken;
        }
      }
    } else {
      NoteFailure(failed, be.m_strFontPath);
    }
    // Closing depends on the I/O buffer and not on the status, so an open that failed but left its
    // buffer is closed too.
    if (f.PathFits(be.m_strFontPath) && f.access.m_hIOBuffer) Kerbol_CloseFont(&f.access);
  }
  // Done for a shown layer even if no new character was taken; a mode of 12 becomes 2, and one
  // below 10 stays.
  if (be.m_bShown && be.m_nMode >= 10) be.m_nMode -= 10;
  // The SC background.
  if (sc.m_bShown && static_cast<std::uint16_t>(sc.m_glyph.m_header[3]) != number) {
    BackgroundFont f(sc.m_strFontPath, 0);
    SCFontHeader header{};
    if (f.PathFits(sc.m_strFontPath)) Gorsel_OpenFont(&f.access, header);
    else f.access.m_nStatus = -1;
    if (f.access.m_nStatus == 0) {
      HGLOBAL index = nullptr;
      Gorsel_GetRecIndex(&f.access, header, &index);
      const int at = FindInIndex(index, static_cast<std::uint16_t>(header[58]), number);
      FreeHandle(&index);
      if (at >= 0) {
        SCCharData scan;
        Gorsel_GetChar(&f.access, number, &scan);
        // No status is looked at here. The character counts only if it has contents and carries
        // the number asked for.
        if (scan.HoldsCharacter() && static_cast<std::uint16_t>(scan.m_header[3]) == number) {
          sc.m_glyph.FreeBlocks();
          sc.m_glyph.CopyFrom(scan);
          ++taken;
        }
      }
    } else {
      NoteFailure(failed, sc.m_strFontPath);
    }
    if (f.PathFits(sc.m_strFontPath) && f.access.m_hIOBuffer) Gorsel_CloseFont(&f.access);
  }
  // The QK background (a QK record file or a QI typeface).
  if (qk.m_bShown && static_cast<std::uint16_t>(qk.m_glyph.m_header[3]) != number) {
    BackgroundFont f(qk.m_strFontPath, NamesQI(qk.m_strFontPath) ? 1 : 0);
    QKFontHeader header{};
    if (f.PathFits(qk.m_strFontPath)) Lodrix_OpenExistingFont(&f.access, &header);
    else f.access.m_nStatus = -1;
    if (f.access.m_nStatus == 0) {
      HGLOBAL index = nullptr;
      Lodrix_GetRecIndex(&f.access, &header, &index);
      const int at = FindInIndex(index, WordOf(header, QKFontHeader::kCharCount), number);
      FreeHandle(&index);
      if (at >= 0) {
        QKCharData glyph;
        // This reader returns its status directly, and 0 is the only result that replaces the
        // layer's character.
        if (Lodrix_GetCharKXYStatus(&f.access, number, &glyph) == 0) {
          qk.m_glyph.CopyFrom(glyph);
          qk.m_fXScale = qk.m_fYScale = body / static_cast<float>(BackgroundBody(WordOf(header, QKFontHeader::kBodySize)));
          Corvex_SelectAllPoints(&qk.m_glyph);
          ++taken;
        }
      }
      Lodrix_CloseFont(&f.access);
    } else {
      NoteFailure(failed, qk.m_strFontPath);
    }
  }
  if (qk.m_bShown && qk.m_nMode >= 10) qk.m_nMode -= 10;
  // The number of layers that took a new character, from 0 to 3.
  return taken;
}

std::string MeasurementText(const MeasuredPlace& previous, const MeasuredPlace& latest) {
  // Long names are cut by snprintf at the end of this buffer.
  char text[400];
  const double x1 = previous.x, y1 = previous.y, x2 = latest.x, y2 = latest.y;
  const std::string& n1 = previous.name;
  const std::string& n2 = latest.name;
  // The pair -1, -1 marks that there is no earlier place, so only the latest one is given, without
  // distance or angle.
  if (previous.x == -1.0f && previous.y == -1.0f) {
    if (!n2.empty()) std::snprintf(text, sizeof text, "%s  x: %6.0f  y: %6.0f", n2.c_str(), x2, y2);
    else std::snprintf(text, sizeof text, "x: %6.0f  y: %6.0f", x2, y2);
    return text;
  }
  const float dxf = latest.x - previous.x, dyf = latest.y - previous.y;
  const double dx = dxf, dy = dyf;
  const double distance = std::sqrt(dxf * dxf + dyf * dyf);
  // The factor turns radians into degrees, and atan2 also handles a horizontal distance of 0. From
  // (100, 100) to (400, 500) the text shows distance 500.00, horizontal 300.00, vertical 400.00
  // and angle 53.13.
  const double angle = std::atan2(dy, dx) * 57.2957795;
  // The four forms differ in which of the two names is present, so that an empty name leaves no
  // gap.
  if (n1.empty() && n2.empty())
    std::snprintf(text, sizeof text,
                  "x: %6.0f y: %6.0f  | x:%6.0f y: %6.0f  | distance:%8.2f  horizontal:%8.2f  vertical:%8.2f  "
                  "Angle:%6.2f",
                  x1, y1, x2, y2, distance, dx, dy, angle);
  else if (n1.empty())
    std::snprintf(text, sizeof text,
                  "x:%6.0f y:%6.0f  |  %s x:%6.0f y:%6.0f  | distance:%8.2f  horizontal:%8.2f  vertical:%8.2f  "
                  "Angle:%8.2f",
                  x1, y1, n2.c_str(), x2, y2, distance, dx, dy, angle);
  else if (n2.empty())
    std::snprintf(text, sizeof text,
                  "%s x:%6.0f y:%6.0f  |  x:%6.0f y:%6.0f  |  distance:%8.2f  horizontal:%8.2f  vertical:%8.2f  "
                  "Angle:%8.2f",
                  n1.c_str(), x1, y1, x2, y2, distance, dx, dy, angle);
  else
    std::snprintf(text, sizeof text,
                  "%s x:%6.0f y:%6.0f  |  %s x:%6.0f y:%6.0f  |  distance:%8.2f  horizontal:%8.2f  vertical:%8.2f  "
                  "Angle:%8.2f",
                  n1.c_str(), x1, y1, n2.c_str(), x2, y2, distance, dx, dy, angle);
  return text;
}

}  // namespace editorkit

void editorkit::RefreshBackgroundsAfterSave(SCBackgroundRecord& sc, OutlineBackgroundRecord& qk,
                                            OutlineBackgroundRecord& be, OutlineBackgroundRecord& ownFont,
                                            const QKCharData& saved, const std::string& fontPath) {
  // All three modes are lowered, whether their layer is shown or not, which differs from
  // FollowBackgrounds.
  for (int* mode : {&be.m_nMode, &qk.m_nMode, &sc.m_nMode})
    if (*mode >= 10) *mode -= 10;
  // Both the number and the font path must match: the same number in another font is a different
  // character and must not be overwritten.
  if (ownFont.m_glyph.m_header[3] == saved.m_header[3] && ownFont.m_strFontPath == fontPath)
    ownFont.m_glyph.CopyFrom(saved);
}
