// Quintra's character editor and the desktop clipboard through the shipped start-up,
// with the toolkit's own key events: Paste offers what the clipboard holds now. Another
// editor's copy of its own kind (Velmora's QK contours, put by the same routine)
// replaces an earlier Quintra copy, so Paste is then disabled and pastes nothing.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <cstdint>
#include <string>

#include "afx_clipboard.h"
#include "be_fonts.h"
#include "clipboard_contours.h"
#include "quintra_app.h"
#include "quintra_char_editor.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

struct QuintraClipboard : QuintraStart {
  ScopedTempDir dir;
};

bool PasteEnabled() {
  QAction* paste = Entry({"Edit", "Paste"});
  return paste && paste->isEnabled();
}

TEST_F(QuintraClipboard, PasteOffersOnlyWhatTheClipboardHoldsNow) {
  const std::string a = dir / "a.be";
  ASSERT_TRUE(be_fonts::Make(a, {{65, be_fonts::Shape(65)}}));
  Driver d;
  d.Then([&] {
    QGuiApplication::clipboard()->clear();
    quintra::ViewCharEditor* editor = OpenEditorByMouse(a, 65);
    ASSERT_NE(editor, nullptr);
    QWidget* w = Widget(*editor);
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    platform::PumpFor(10);
    EXPECT_TRUE(PasteEnabled()) << "the editor's own copy";
    // Velmora's Edit>Copy: one QK contour under its own format.
    const UINT qk = RegisterClipboardFormat("QKCharacter");
    editorkit::PutContoursOnClipboard(nullptr, qk, 0, [](CArchive& ar) {
      ar << 1 << 3;
      for (auto [x, y, k] : {std::tuple{0.f, 0.f, 12}, {100.f, 0.f, 13}, {0.f, 0.f, 13}}) {
        ar.Write(&x, 4), ar.Write(&y, 4);
        const std::int16_t kind = static_cast<std::int16_t>(k);
        ar.Write(&kind, 2);
      }
    });
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->formats().size(), 1) << "only the last copy: " << now->formats().join(", ").toStdString();
    EXPECT_FALSE(PasteEnabled()) << "the clipboard holds no BE contours now";
    const int points = editor->m_CharData.PointCount();
    editor->m_bModified = 0;
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    platform::PumpFor(10);
    EXPECT_EQ(editor->m_CharData.PointCount(), points) << "nothing pasted";
    EXPECT_EQ(editor->m_bModified, 0);
    Quit();
  });
  EXPECT_EQ(RunShipped({}, d), 0);
  EXPECT_FALSE(d.unexpected);
}

}  // namespace
