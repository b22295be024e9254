// The preview's raster records: scan pictures, the contour transition store, the logo
// store and the palette raster.
#pragma once
#include <cstdint>
#include <vector>

#include "ustral.h"

namespace ustral {

constexpr std::int16_t kLineEnd = 32000;

// A picture of scan lines: per line the ascending positions at which the colour
// changes, pairs (a, b) covering pixels a - 1 .. b - 2 (0-based).
struct ScanPicture {
  std::int16_t number = 0;
  float width = 0;
  std::vector<std::vector<std::int16_t>> lines;  // positions, without the end mark
};

// Per-point work record of the scan conversion.
struct WorkPoint {
  double x = 0, y = 0;
  double tx = 1, ty = 0;   // unit tangent (curve runs)
  double cx = 1, cy = 0;   // unit chord to the next point
  double length = 0;       // chord length
};

// Contour transition store: one contour's transitions, toggled.
short ini_sckont(int lines);
short add_sckont(int line, int position);
short reo_sckont();
short que_sckont(ScanPicture& picture);
short cls_sckont();

// Logo store: the picture being painted.
short ini_sclogo(int lines);
short add_sclogo(const ScanPicture& contour, const ScanPicture& pattern);
short adl_sclogo(int line, const std::vector<std::int16_t>& positions);
short reo_sclogo();
void que_sclogo(ScanPicture& picture);
void cls_sclogo();

short ScanPictureExtents(const ScanPicture& p, int& first, int& last, int& lowest, int& highest);
short PaintBitRow(std::vector<std::int16_t>& line, int offset, unsigned char* row);
short PackBitsEncode(const unsigned char* bytes, int length, unsigned char* out, int& out_length);

// Scan conversion of one contour into the transition store.
void set_current_point(double x, double y);
short gerads(double x, double y);
short kreiss(double ex, double ey, double cx, double cy, double r);
short saursc(std::vector<WorkPoint>& w, int first, int last);
short buchsc(const short* kinds, std::vector<WorkPoint>& w, int count);
int TurnTangentTowards(double n, double a, double b, double c, double d, double& vx, double& vy);
void RefineCurveRuns(const short* kinds, std::vector<WorkPoint>& w, int count);
void TurnPointsQuarter(QKInternalChar& g, double& max_x, double& min_x, double& max_y,
                       double& min_y, double ymin, double ymax);
short getrast(int width, int selector, int raster, int parity, ScanPicture& out);

// The palette raster and the TIFF builder.
void SetPreviewPaletteMode(bool on);
short tp_Init(int colors, int rows, int width, int background);
short tp_Paint(int row, int first, int last, int number);
short tp_PaintPicture(const ScanPicture& p, int number);
short tp_SetColor(int number, std::uint16_t r, std::uint16_t g, std::uint16_t b);
void tp_End();
short sctiff(ScanPicture& picture, int xres, int yres, int compression, long& size);

short ilsc2(QKInternalChar& g, int colors, int resolution, double max_width, double max_height,
            int width_selector, ScanPicture& picture);
short ilsck(std::vector<WorkPoint>& w, const short* kinds, int count, int lines, int color,
            int raster, int level, int resolution, int height);

}  // namespace ustral
