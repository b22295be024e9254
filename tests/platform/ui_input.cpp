// The input services of the window layer: the key state from the toolkit's key events,
// the mouse capture, cursor resources (an empty one invisible), inverting a band of
// pixels, posted and mapped window messages, and the tablet interface, absent without a
// device and packet by packet with one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "afx_frame.h"
#include "afx_input.h"
#include "afx_win.h"
#include "raster_dc.h"
#include "wintab.h"

namespace {

// These tests exercise state that outlives a single window: the key table, the mouse capture, the
// current cursor and the tablet device setting. The fixture clears the keys before and after each
// test, and afterwards also sets the devices to -1 and drops the capture, so nothing leaks into
// the next test. Handlers mapped on small pop-up windows collect what arrives in local vectors. A
// tablet packet travels as a message carrying its serial number and context, with which the
// handler fetches the data through WTPacket.
struct InputTest : ::testing::Test {
  void SetUp() override {
    platform::EnsureGuiApplication();
    platform::ClearKeyState();
  }
  void TearDown() override {
    platform::ClearKeyState();
    platform::SetTabletDevices(-1);
    ReleaseCapture();
  }
};

TEST_F(InputTest, KeyStateFollowsKeyEventsAndTheTestSwitch) {
  // The high bit, 0x8000, says that a key is down, so the checks mask out the rest.
  EXPECT_EQ(GetKeyState(VK_SPACE) & 0x8000, 0);
  CWinApp app("InputTest");  // the key events pass the application's filter
  CWnd wnd;
  ASSERT_TRUE(wnd.Create("Probe", "probe", WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40}, nullptr, 0));
  auto* w = reinterpret_cast<QWidget*>(wnd.m_hWnd);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  // sendEvent delivers before it returns, so the key state can be read on the next line without
  // pumping.
  QApplication::sendEvent(w, &press);
  EXPECT_NE(GetKeyState(VK_SPACE) & 0x8000, 0);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(w, &release);
  EXPECT_EQ(GetKeyState(VK_SPACE) & 0x8000, 0);
  // The switch of the tests, read back through the whole keyboard state.
  platform::SetKeyDown(VK_MENU, true);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  // The array has one byte per virtual key, and there the down bit is 0x80 instead of 0x8000.
  EXPECT_EQ(keys[VK_MENU], 0x80);
  EXPECT_EQ(keys[VK_CONTROL], 0);
  // The state is a signed value, so a set high bit makes it negative.
  EXPECT_LT(GetKeyState(VK_MENU), 0);
  EXPECT_FALSE(GetKeyboardState(nullptr));
  // Codes outside the 256 keys, below or above, read as a key that is up.
  EXPECT_EQ(GetKeyState(-1), 0);
  EXPECT_EQ(GetKeyState(300), 0);
}

TEST_F(InputTest, CaptureIsHeldByOneWindowAndEndsWithTheWindow) {
  auto* a = new CWnd;
  ASSERT_TRUE(a->Create("A", "a", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  CWnd b;
  ASSERT_TRUE(b.Create("B", "b", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_EQ(GetCapture(), nullptr);
  // SetCapture returns the previous holder: null for the first call, then a when b takes over.
  EXPECT_EQ(a->SetCapture(), nullptr);
  EXPECT_EQ(GetCapture(), a);
  EXPECT_EQ(b.SetCapture(), a);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // The capture is taken again so that the window ends while holding it. The object is deleted
  // only after the check, so it is DestroyWindow that must release the capture.
  a->SetCapture();
  a->DestroyWindow();
  EXPECT_EQ(GetCapture(), nullptr) << "a window that is gone holds no capture";
  delete a;
}

TEST_F(InputTest, CursorResourcesKeepTheirPixelsAndAnEmptyOneIsInvisible) {
  // Each string is a row of pixels: X is black, a point white and a space transparent. Row 1 is "
  // X.", so (1, 1) reads 0, (2, 1) reads 0xFFFFFF and (0, 0) reads -1, as does a position outside
  // the picture.
  platform::RegisterCursor({"TESTDOT", {"   ", " X.", "   "}, 1, 1});
  platform::RegisterCursor({"TESTEMPTY", {"    ", "    "}, 0, 0});
  HCURSOR dot = LoadCursor("TESTDOT");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(LoadCursor("TESTDOT"), dot) << "loaded once";
  EXPECT_EQ(platform::CursorPixel(dot, 1, 1), 0);
  EXPECT_EQ(platform::CursorPixel(dot, 2, 1), 0xFFFFFF);
  EXPECT_EQ(platform::CursorPixel(dot, 0, 0), -1);
  EXPECT_EQ(platform::CursorPixel(dot, 9, 9), -1);
  EXPECT_FALSE(platform::IsInvisibleCursor(dot));
  EXPECT_TRUE(platform::IsInvisibleCursor(LoadCursor("TESTEMPTY")));
  // An unknown name gives null, which differs from a registered cursor whose pixels are all
  // transparent.
  EXPECT_EQ(LoadCursor("NOSUCHCURSOR"), nullptr);
  EXPECT_EQ(LoadCursor(nullptr), nullptr);
  EXPECT_NE(LoadStockCursor(IDC_ARROW), nullptr);
  // The previous cursor is kept and put back, because the fixture does not reset it.
  HCURSOR before = SetCursor(dot);
  EXPECT_EQ(GetCursor(), dot);
  SetCursor(before);
}

TEST_F(InputTest, PatBltInvertsABandAndTwiceRestoresIt) {
  CRasterDC dc(20, 10);
  dc.SetPixel(5, 5, RGB(10, 20, 30));
  ASSERT_TRUE(dc.PatBlt(0, 5, 20, 1, DSTINVERT));
  // Each channel becomes 255 minus itself: 10, 20, 30 turn into 245, 235, 225. The untouched
  // pixels start white and so turn black.
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(245, 235, 225));
  EXPECT_EQ(dc.GetPixel(0, 5), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(0, 4), RGB(255, 255, 255)) << "outside the band";
  dc.PatBlt(0, 5, 20, 1, DSTINVERT);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(10, 20, 30));
  EXPECT_FALSE(dc.PatBlt(0, 0, 5, 5, SRCCOPY)) << "not a pattern operation";
  EXPECT_TRUE(dc.PatBlt(-50, -50, 10, 10, DSTINVERT)) << "outside the device: nothing to do";
}

TEST_F(InputTest, MappedMessagesAreSentAndPostedOnes) {
  CWnd wnd;
  ASSERT_TRUE(wnd.Create("M", "m", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  std::vector<std::pair<WPARAM, LPARAM>> got;
  wnd.MapMessage(0x7FF0, [&](WPARAM w, LPARAM l) {
    got.emplace_back(w, l);
    return LRESULT{7};
  });
  // A sent message runs its handler at once and passes back the handler's result, here 7.
  EXPECT_EQ(wnd.SendMessage(0x7FF0, 1, 2), 7);
  EXPECT_EQ(wnd.SendMessage(0x7FF1, 1, 2), 0) << "an unmapped message";
  EXPECT_TRUE(wnd.PostMessage(0x7FF0, 3, 4));
  EXPECT_EQ(got.size(), 1u) << "a posted message waits for the event loop";
  QApplication::processEvents();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], (std::pair<WPARAM, LPARAM>(3, 4)));
}

TEST_F(InputTest, TabletIsAbsentWithoutADeviceAndDeliversPacketsWithOne) {
  platform::SetTabletDevices(0);
  EXPECT_EQ(WTInfoA(0, 0, nullptr), 0u);
  CWnd wnd;
  ASSERT_TRUE(wnd.Create("T", "t", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  LOGCONTEXTA ctx{};
  EXPECT_EQ(WTOpenA(wnd.m_hWnd, &ctx, TRUE), nullptr);

  platform::SetTabletDevices(1);
  EXPECT_NE(WTInfoA(0, 0, nullptr), 0u);
  UINT devices = 0;
  // The return value is the number of bytes written, so it is compared with the size of the
  // answer.
  EXPECT_EQ(WTInfoA(WTI_INTERFACE, IFC_NDEVICES, &devices), sizeof(UINT));
  EXPECT_EQ(devices, 1u);
  ASSERT_EQ(WTInfoA(WTI_DEFCONTEXT, 0, &ctx), sizeof(LOGCONTEXTA));
  // The default context is fetched first and then adjusted. This message number must equal the one
  // mapped below, or the packets would reach no handler.
  ctx.lcMsgBase = 0x7FF0;
  ctx.lcPktData = PK_BUTTONS | PK_X | PK_Y | PK_NORMAL_PRESSURE;
  // The four flags add up as 0x40 + 0x80 + 0x100 + 0x400.
  EXPECT_EQ(ctx.lcPktData, 0x5C0u);
  HCTX h = WTOpenA(wnd.m_hWnd, &ctx, TRUE);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(platform::TabletContextOf(wnd.m_hWnd), h);
  std::vector<PACKET> read;
  wnd.MapMessage(0x7FF0, [&](WPARAM serial, LPARAM context) {
    PACKET p{};
    if (WTPacket(reinterpret_cast<HCTX>(context), static_cast<UINT>(serial), &p)) read.push_back(p);
    return LRESULT{0};
  });
  // The high word of the buttons holds the action and the low word the button number, here 2. Both
  // packets are read without pumping events, so posting one runs the handler before it returns.
  EXPECT_TRUE(platform::PostTabletPacket(h, PACKET{(TBN_DOWN << 16) | 2u, 100, 200, 512}));
  // The largest unsigned x must come through unchanged, neither clipped nor taken as an error.
  EXPECT_TRUE(platform::PostTabletPacket(h, PACKET{0, 0xFFFFFFFFu, 5, 0}));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(HIWORD(read[0].pkButtons), TBN_DOWN);
  EXPECT_EQ(LOWORD(read[0].pkButtons), 2);
  EXPECT_EQ(read[0].pkX, 100u);
  EXPECT_EQ(read[1].pkX, 0xFFFFFFFFu);
  PACKET p{};
  EXPECT_FALSE(WTPacket(h, 1, &p)) << "a packet is read once";
  EXPECT_FALSE(WTPacket(nullptr, 1, &p));
  EXPECT_TRUE(WTClose(h));
  // Closing succeeds once; the same handle is refused afterwards.
  EXPECT_FALSE(WTClose(h));
  EXPECT_FALSE(platform::PostTabletPacket(h, PACKET{})) << "a closed context takes no packets";
  EXPECT_EQ(platform::OpenTabletContexts(), 0);
}

}  // namespace
