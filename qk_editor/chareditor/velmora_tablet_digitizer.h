// The digitizer of the Digitization tool: the points of the contour being digitized
// (with the mouse or the tablet), the tablet context, and the reference frame of the
// tablet given by two digitized points, the left and the right side bearing.
#pragma once
#include "afx_gdi.h"
#include "global_memory.h"
#include "wintab.h"

class CharDisplay;
class ViewCharEditor;

class CTabletDigitizer {
 public:
  explicit CTabletDigitizer(ViewCharEditor* view);
  ~CTabletDigitizer();
  CTabletDigitizer(const CTabletDigitizer&) = delete;
  CTabletDigitizer& operator=(const CTabletDigitizer&) = delete;

  // 1 when a tablet is there to digitize with (a message when it has no device).
  int CheckTablet();
  // Opens the tablet context on the view's window; 0 when it cannot be opened.
  HCTX OpenTablet();
  // Reads the packet; 1 when its pressure or position changed the state.
  int ReadTabletPacket(HCTX context, UINT serial, int* pressure, int calibrating, CPoint lsb, CPoint rsb);
  // The position of a packet in the frame of the two reference points.
  static CPoint MapPacket(DWORD x, DWORD y, CPoint lsb, CPoint rsb);
  // TRUE (with the last point set onto the first) when the last point lies within the
  // tolerance of the first.
  BOOL IsContourClosed(float tolerance);
  void AddPoint(float x, float y, short kind);
  void ResetPoints();
  // The marks of every point, or of point n (inverting: twice erases them).
  void DrawPointMarks(CDC* dc);
  void DrawPointMark(CDC* dc, int n);
  // Point i (0 <= i < m_nCount).
  float X(int i) const;
  float Y(int i) const;
  short Kind(int i) const;

  HGLOBAL m_hX = nullptr;
  HGLOBAL m_hY = nullptr;
  HGLOBAL m_hKind = nullptr;
  int m_nCapacity = 100;
  int m_nCount = 0;
  CharDisplay* m_pDisplay = nullptr;
  ViewCharEditor* m_pView = nullptr;
  int m_nButton = -1;
  int m_nCalibStep = 0;
  CPoint m_ptPrevPacket{0, 0};
  CPoint m_ptTablet{0, 0};
  CPoint m_ptCrosshair{0, 0};
  CPoint m_ptLSB{0, 0};
  CPoint m_ptRSB{0, 0};
  HCTX m_hContext = nullptr;
  int m_nPressure = 0;
  CPoint m_ptPacket{0, 0};

 private:
  void Allocate();
  void Free();
  void WalkMarks(CDC* dc, int only);
};
