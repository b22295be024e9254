// The check that every button of a tool bar shows a picture of its own, as a user sees
// the bar: an icon, not the letters drawn where a picture is missing, sharp at device
// pixel ratio 2 (drawn anew, not the single picture enlarged) and with something on it;
// its text as the tool tip.
#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QToolBar>
#include <QWidget>

#include "afx_frame.h"

namespace toolbar_pictures {

// The buttons of the bar checked; their number.
inline int ExpectPictures(const CToolBar& bar) {
  auto* tb = qobject_cast<QToolBar*>(reinterpret_cast<QWidget*>(bar.m_hWnd));
  EXPECT_NE(tb, nullptr);
  if (!tb) return 0;
  EXPECT_EQ(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
  int buttons = 0;
  // A bar in rows (the palette) holds its buttons in the rows' widget.
  QList<QAction*> actions = tb->actions();
  for (QWidget* rows : tb->findChildren<QWidget*>("korrin_button_rows")) actions += rows->actions();
  const QSize size = tb->iconSize();
  for (QAction* a : actions) {
    if (a->isSeparator() || a->property("korrin_rows").toBool()) continue;
    ++buttons;
    SCOPED_TRACE(a->toolTip().toStdString());
    EXPECT_FALSE(a->icon().isNull());
    EXPECT_FALSE(a->toolTip().isEmpty());
    EXPECT_FALSE(a->property("korrin_letters_icon").toBool()) << "an image, not letters";
    const QImage one = a->icon().pixmap(size, 1.0).toImage(), two = a->icon().pixmap(size, 2.0).toImage();
    EXPECT_EQ(two.size(), size * 2);
    if (two.size() != size * 2) continue;
    EXPECT_NE(two, one.scaled(size * 2)) << "sharp at ratio 2";
    int ink = 0;
    for (int y = 0; y < two.height(); ++y)
      for (int x = 0; x < two.width(); ++x) ink += qAlpha(two.pixel(x, y)) > 0 && (two.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(ink, 20) << "the image shows something";
  }
  return buttons;
}

}  // namespace toolbar_pictures
