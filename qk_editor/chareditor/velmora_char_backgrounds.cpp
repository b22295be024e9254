// The background characters of the character editor: defining them through the
// Background dialog, choosing which are shown, copying the edited character into the
// QK background and back, drawing them behind the character, and the tools that place
// them (with Adjust Baseline and Change Sense of Rotation, the other single-press tools).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "background_commands.h"
#include "background_dlg.h"
#include "velmora_char_editor.h"
#include "editor_shapes.h"
#include "velmora_char_gesture.h"
#include "corvex_find.h"
#include "corvex_merge.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "editor_backgrounds.h"
#include "velmora_dialogs.h"
#include "velmora_app.h"

namespace {
// The body size of a font header; a header that gives 0 is read as 15000, as everywhere
// else in the system, so that a scale between two bodies is always defined.
int BodyOf(std::uint16_t word) { return word == 0 ? 15000 : word; }
int BodyOf(const QKFontHeader& h) { return BodyOf(static_cast<std::uint16_t>(h.Word(QKFontHeader::kBodySize))); }

// The half size in pixels of the point marks of a BE background.
constexpr long kBackgroundMarkSize = 3;

// Copies a file name into a remembered field of 256 characters; a longer one is not
// kept (never cut).
void Remember(char (&field)[256], const CString& name) {
  if (name.GetLength() < 256) std::snprintf(field, sizeof field, "%s", name.GetString());
}
}  // namespace

void ViewCharEditor::MapBackgroundCommands() {
  MapCommand(ID_VIEW_DEFINEBACKGROUND, 0, [this] { OnViewDefineBackgroundChar(); });
  MapCommand(ID_VIEW_SETBACKGROUND, 0, [this] { OnViewSetBackgroundChar(); });
  MapCommand(ID_EDIT_COPYINTOBG, 0, [this] { OnEditCopyIntoBackground(); });
  MapCommand(ID_EDIT_PASTEFROMBG, 0, [this] { OnEditPasteFromBackground(); });
  MapCommand(ID_EDIT_REPLACEBYBG, 0, [this] { OnEditReplaceByBackground(); });
}

// ------------------------------------------------------------------ commands

void ViewCharEditor::OnViewDefineBackgroundChar() {
  CVelmoraApp* app = VelmoraApp();
  CVelmoraDoc* doc = GetDocument();
  editorkit::BackgroundLayers layers{m_bgSC, m_bgQK, m_bgBE, m_nCurrentBackground, m_bSCWithOther};
  CString fileName;
  const int format = editorkit::ChooseBackground(layers, &m_strTempFont, app ? app->m_backgrounds.CurrentFormat : 0,
                                                 doc ? BodyOf(doc->m_header) : 15000, fileName);
  if (format < 0) return;
  if (app && format >= kBgQK && format <= kBgBE) {
    Remember(format == kBgBE   ? app->m_backgrounds.BEFileName
             : format == kBgSC ? app->m_backgrounds.SCFileName
                               : app->m_backgrounds.QKFileName,
             fileName);
  }
  if (app) app->m_backgrounds.CurrentFormat = format;
  OnViewSetBackgroundChar();
}

void ViewCharEditor::OnViewSetBackgroundChar() {
  editorkit::BackgroundLayers layers{m_bgSC, m_bgQK, m_bgBE, m_nCurrentBackground, m_bSCWithOther};
  if (!editorkit::RunShowBackground(layers, this, false)) {
    Invalidate(TRUE);  // a position chosen in the dialog holds all the same
    return;
  }
  if (!m_bgBE.m_bShown && !m_bgQK.m_bShown && !m_bgSC.m_bShown) {
    m_tracker.m_rect.SetRectEmpty();
    SetCurrentTool(ID_TOOLS_ARROW);
  }
  Invalidate(TRUE);
}

void ViewCharEditor::OnEditCopyIntoBackground() {
  if (m_CharData.PointCount() <= 0) return;
  m_bgQK.m_glyph.CopyFrom(m_CharData);
  if (CVelmoraDoc* doc = GetDocument()) {
    m_bgQK.m_header = doc->m_header;
    m_bgQK.m_strFontPath = doc->GetPathName().str();
  }
  m_bgQK.m_bShown = 1;
  m_nCurrentBackground = 0;
  Invalidate(TRUE);
}

void ViewCharEditor::OnEditPasteFromBackground() {
  if (m_bgQK.m_glyph.PointCount() <= 0) return;
  SaveUndoState();
  Corvex_MergeChar(&m_CharData, &m_bgQK.m_glyph, 0, 0, 0, 0, 0);
  Invalidate(TRUE);
  UpdateCoordinateList();
  UpdateCharInfo();
}

void ViewCharEditor::OnEditReplaceByBackground() {
  if (m_bgQK.m_glyph.PointCount() <= 0) return;
  SaveUndoState();
  editorkit::ReplaceByBackground(m_CharData, m_bgQK.m_glyph);
  Invalidate(TRUE);
  UpdateCoordinateList();
  UpdateCharInfo();
}

// ------------------------------------------------------------------ drawing

int ViewCharEditor::SCBackgroundShift() {
  CVelmoraDoc* doc = GetDocument();
  const int docBody = doc ? BodyOf(doc->m_header) : 15000;
  const int scBody = BodyOf(static_cast<std::uint16_t>(m_bgSC.m_header[60]));
  const float r = static_cast<float>(static_cast<double>(docBody) / static_cast<double>(scBody));
  return editorkit::ScanBackgroundShift(m_bgSC.m_nMode, m_bgSC.m_glyph.m_header, m_CharData.m_header, r);
}

void ViewCharEditor::SettleOutlineBackground(OutlineBackgroundRecord& bg) {
  editorkit::SettleOutlineBackground(bg, m_CharData);
}

void ViewCharEditor::DrawBackgrounds(CDC* dc) {
  CVelmoraDoc* doc = GetDocument();
  editorkit::BackgroundStyle style;
  style.scan = m_colBackgroundSC, style.outline = m_colBackgroundQK;
  style.start = m_colStart, style.qkCorner = style.corner = m_colCorner, style.curve = m_colCurve;
  style.tangent = m_colTangent;
  style.beMarkSize = kBackgroundMarkSize, style.beHideControlPoints = 0;
  style.mode = m_DisplayMode;
  editorkit::DrawBackgrounds(*m_pDisplay, dc, m_bgSC, m_bgQK, m_bgBE, m_CharData, doc ? BodyOf(doc->m_header) : 15000,
                             style);
}

// The tracker box of the SC background in character units (left, top, right, bottom).
void ViewCharEditor::SCBackgroundBox(float box[4]) {
  CVelmoraDoc* doc = GetDocument();
  editorkit::ScanBackgroundBox(m_bgSC, doc ? BodyOf(doc->m_header) : 15000, box);
}

// ------------------------------------------------------------------ tools

void ViewCharEditor::SetSCBackgroundPress(Gesture& g) {
  editorkit::TrackedScaleShift t;
  if (!TrackBackground(g, t)) return;
  if (!t.changed) {
    m_tracker.m_rect.SetRectEmpty();
    SetCurrentTool(ID_TOOLS_ARROW);
    Invalidate(TRUE);
    return;
  }
  m_bgSC.m_fXOffset += t.dx;
  m_bgSC.m_fYOffset += t.dy;
  m_bgSC.m_fXScale *= t.sx;
  m_bgSC.m_fYScale *= t.sy;
  Invalidate(TRUE);
}

void ViewCharEditor::SetQKBackgroundPress(Gesture& g) {
  OutlineBackgroundRecord& bg = m_bgQK.m_bShown ? m_bgQK : m_bgBE;
  editorkit::TrackedScaleShift t;
  if (!TrackBackground(g, t)) return;
  if (!t.changed) {
    m_tracker.m_rect.SetRectEmpty();
    Corvex_DeSelectAllPoints(&bg.m_glyph);
    SetCurrentTool(ID_TOOLS_ARROW);
    Invalidate(TRUE);
    return;
  }
  Corvex_ScaleShiftSelection(&bg.m_glyph, t.sx, t.sy, t.dx, t.dy, t.before.left, t.before.top, t.before.right,
                             t.before.bottom);
  if (bg.m_nMode < 10) bg.m_nMode += 10;  // moved by hand: not aligned again
  Invalidate(TRUE);
}

bool ViewCharEditor::TrackBackground(Gesture& g, editorkit::TrackedScaleShift& t) {
  return editorkit::TrackScaleShift(
      m_tracker, this, g.point, [this](CRect r) { return ClientRectToChar(r.left, r.top, r.right, r.bottom); }, false,
      t);
}

void ViewCharEditor::AdjustBaselinePress(Gesture& g) {
  int contour = 0, point = 0;
  if (!Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, static_cast<float>(g.P.x), static_cast<float>(g.P.y),
                             &contour, &point))
    return;
  Corvex_SelectPoint(&m_CharData, point);
  if (g.dc) m_pDisplay->DrawSelectedPoint(g.dc, &m_CharData, point, m_colPointSel);
  if (m_nFirstPick == -1) {
    m_nFirstPick = point;
    return;
  }
  Corvex_DeSelectAllPoints(&m_CharData);
  SaveUndoState();
  m_nSecondPick = point;
  Corvex_AdjustBaseLine(&m_CharData, m_nFirstPick, m_nSecondPick);
  m_nFirstPick = m_nSecondPick = -1;
  Invalidate(TRUE);
}

void ViewCharEditor::ChangeSenseRelease(Gesture& g) {
  int contour = 0, point = 0;
  if (!Corvex_IsClickOnPoint(&m_fHitTolerance, &m_CharData, static_cast<float>(g.P.x), static_cast<float>(g.P.y),
                             &contour, &point))
    return;
  SaveUndoState();
  if (g.dc) RedrawContour(g.dc, contour);  // erased (not-xor)
  Corvex_ChangeSenseOfRotation(&m_CharData, contour);
  if (g.dc) RedrawContour(g.dc, contour);
  // The filling depends on the senses of all contours.
  if (m_DisplayMode == kDisplayFilled) Invalidate(TRUE);
}
