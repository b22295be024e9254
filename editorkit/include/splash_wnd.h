// The splash window of the editors: shown over the main frame at start (unless the
// command line runs the program embedded), hidden by the first key or mouse-button
// message, which it takes; and its picture, drawn for the running program.
#pragma once
#include <vector>

#include "afx_gdi.h"
#include "afx_win.h"

class CRasterDC;

namespace editorkit {
// The size of the splash picture.
constexpr int kSplashWidth = 381, kSplashHeight = 319;
// Registers the running program's splash picture (its model's bitmap and texts).
void RegisterSplashPicture();
struct SplashTexts;
// Registers a splash picture with these texts as bitmap id (for a program without a
// font model).
void RegisterSplashPicture(UINT id, const SplashTexts& texts);
// The pixels of a drawn picture, each reduced to the picture's colours by reduce (the
// pixel's colour and place).
std::vector<COLORREF> PicturePixels(CRasterDC& dc, int w, int h, COLORREF (*reduce)(COLORREF, int, int));
// Registers the light bulb of the Tip of the Day.
void RegisterTipBulbPicture();
}  // namespace editorkit

// The splash window: shown over the main frame at start (unless the command line runs
// the program embedded), hidden by the first key or mouse-button message, which it
// takes.
class CSplashWnd : public CWnd {
  DECLARE_DYNAMIC(CSplashWnd)
 public:
  static void EnableSplashScreen(BOOL enable = TRUE);
  static void ShowSplashScreen(CWnd* parent = nullptr);
  // TRUE when the splash window took the message.
  static BOOL PreTranslateAppMessage(MSG* msg);
  static CSplashWnd* Current() { return c_pSplashWnd; }
  static BOOL IsEnabled() { return c_bShowSplashWnd; }
  // The bitmap resource the splash window shows; 0 (at first) takes the running font
  // model's.
  static void SetSplashBitmap(UINT id) { c_nBitmap = id; }
  // The owner is itself a modal window (a program whose main window is a modal sheet):
  // the first key or click then goes to the splash window even though a modal window
  // is active; the splash is centred on the owner at its first paint, and a click
  // beside the splash picture reaches the owner's control as well.
  static void SetOwnerModal(BOOL modal) { c_bOwnerModal = modal; }
  // Destroys a splash window (at the end of the program).
  static void ReleaseSplashScreen();
  // Centres the splash window on its owner again and raises it (once the frame has its
  // place on the screen).
  static void PlaceOverOwner();
  BOOL Create(CWnd* parent);
  void HideSplashScreen();
  void OnPaint(CDC* dc) override;

 private:
  static BOOL c_bShowSplashWnd;
  static CSplashWnd* c_pSplashWnd;
  static UINT c_nBitmap;
  static BOOL c_bOwnerModal;
  CWnd* m_pParent = nullptr;
  bool m_bPlaced = false;  // centred on its modal owner once that has its place
  CBitmap m_bitmap;  // the splash picture
};

