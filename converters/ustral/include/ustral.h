// Ustral: the characters of a QK font as Encapsulated PostScript drawings, one file a
// character or all selected characters in one file, optionally with a TIFF screen
// preview behind a binary EPS header.
//
// The entry points report problems in message boxes (the library's own string table)
// and return a status. All working state lives in library-wide records: one export runs
// at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The seven floats the export dialogs fill: 0 maximum width (mm), 1 maximum height (mm),
// 2 preview resolution (dpi), 3 size mode (0 own size, else fit into 0 and 1), 4 preview
// (0 none, 1 TIFF), 5 preview compression (0 none, else PackBits), 6 transparent (0, 1).
using EPSParamBlock = float[7];

// The output options of one file, set from the parameter block.
struct EPSOutputOptions {
  double max_width = -1.0;      // millimetres, -1 for the glyph's own size
  double max_height = -1.0;
  std::int16_t work = 0;        // reset to 0 by the body at the start of each file
  std::int16_t resolution = 0;  // preview dpi, 0 = no preview
  std::uint16_t compression = 1;  // TIFF code: 1 none, 32773 PackBits
  std::int16_t width_selector = 0;
};

// The character being written (in one-file mode all characters collected).
struct QKInternalPoint {
  float x = 0, y = 0;
  std::int16_t kind = 0;
};
struct QKInternalChar {
  std::int16_t number = 0;
  std::int32_t point_count = 0;
  float total_width = 0, left_side_bearing = 0, width = 0, right_side_bearing = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  std::int16_t scale = 0;
  // Six words a contour: start position pair (2s + 1 for first point s, counted from 1),
  // sense, nesting level, colour and raster word, point count.
  std::vector<std::int16_t> contours;
  std::vector<QKInternalPoint> points;
  int contour_count() const { return static_cast<int>(contours.size() / 6); }
};

// The driver: opens the QK font, selects characters (0 all, 1 one, 2 a range) and writes
// one file a character (output path + "_" + "%05d" + ".eps") or all of them in one file
// (output path + ".eps"). work holds the nine 120,000-byte buffers, work60 the 60,000-byte
// one. Status: 0, 5 read error, 6 character missing, 1000 buffer missing, 1001 font not
// opened, 1005 font not closed.
void qktoeps_interface(const char* qk_path, int selection, int one_file, int first, int last,
                       int overwrite, const char* out_path, const float* params,
                       std::int16_t* io_buffer, std::int16_t* point_buffer, float* x, float* y,
                       short* kinds, void* w1, void* w2, void* w3, void* w4, void* w5,
                       void* w6, void* w7, void* w8, void* w9, void* w60, int point_model,
                       int* status);

// The EPS files of the driver's last run that could not be written, each already told by
// its message box (the driver's status stays 0 for them).
int Ustral_FilesNotWritten();

// One EPS file of the character the driver has prepared in the internal character.
// 0, or the opening status (20 exists, 1 not created, 4 no memory).
int Ustral_Convert_ZQ(const float* params, std::string eps_path, int overwrite,
                      std::string raster_table, std::string color_table, float* x, float* y,
                      short* kinds, void* w1, void* w2, void* w3, void* w4, void* w5, void* w6,
                      void* w7, void* w8, void* w9, void* w60, int point_model);

// One EPS file of a character passed in arrays (contour area with its length pair, 17
// header floats); always overwrites; returns 0.
int Ustral_Convert(float* x, float* y, short* kinds, void* w1, void* w2, void* w3, void* w4,
                   void* w5, void* w6, void* w7, void* w8, void* w9, void* w60,
                   const float* params, const std::int16_t* contour_area, const float* header,
                   const char* eps_path, const char* raster_table, const char* color_table,
                   int point_model);

// A whole QK font as a new BE font: every character's contours approximated by Bezier
// pieces (within 5 units) and stored under the same number with the QK character's
// header. The BE font is built in a temporary file beside be_path and replaces it only
// when complete: on any failure an existing BE font is left as it was. The caller owns
// every buffer: qk_io, qk_points, be_io and be_points 1,000,000 words each; x, y, kinds,
// source, bx, by and bkinds 30,000 entries; w1 .. w6 120,000 bytes each. Status: 0, 1001
// a font not opened or created, 1005 the QK font not closed or the BE font not put in place,
// 5 a read error in the QK font, 8 a write error in the BE font (each with a message).
int QKtoBE(const char* qk_path, const char* be_path, std::int16_t* qk_io,
           std::int16_t* qk_points, float* x, float* y, short* kinds, std::int16_t* be_io,
           std::int16_t* be_points, void* w1, void* w2, void* w3, void* w4, void* w5, void* w6,
           int* source, float* bx, float* by, short* bkinds);

// The library's record of the current character.
QKInternalChar& UstralInternalChar();

// ---- EPS file frame -----------------------------------------------------------------
// The file is written to a temporary file beside the path and renamed over it when
// CloseEPSFile follows a complete WriteEPSFile; a failed file leaves nothing (and any
// old file untouched).
short OpenEPSFile(int& fd, int allow_overwrite, const char* path);
short AppendEPSLine(const char* text);  // text + CR LF
short AppendEPSBytes(const void* bytes, int count);
short WriteEPSFile(const char* title, double llx, double lly, double urx, double ury,
                   long tiff_size, int resolution, int compression);
short CloseEPSFile();
// The body's current capacity (kept from file to file) and its bytes so far.
long EPSBodyCapacity();
std::string EPSBodyText();

// ---- Palette --------------------------------------------------------------------------
// The table paths the export reads ("RasterColor.Tab", "Raster.Tab").
void SetUstralTablePaths(const std::string& raster_table, const std::string& color_table);
short LoadColorTables();
void ResetPaletteForFile();
void FreeColorTables();
short GetContourColor(int color_index, int raster_index, float& red, float& green, float& blue);
void FindPaletteNumber(int color_index, int raster_index, std::int16_t& number);
void GetPaletteColor16(int number, std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue);
void GetPaletteCount(std::int16_t& count);
// Loads "Raster.Tab" (112 not opened, 113 short, 100 no memory); released by the body
// and the preview.
short rast_in();
void FreeRasterTable();

// ---- Preview ----------------------------------------------------------------------
// Renders the preview of the internal character and prepares its TIFF (size in bytes).
// 135 when the preview would be too large.
short RenderEPSPreview(const EPSOutputOptions& options, long& tiff_size);

// ---- Body -----------------------------------------------------------------------------
short WriteEPSBody(EPSOutputOptions& options, double& llx, double& lly, double& urx,
                   double& ury, int point_model, int transparent);
short QKToPS(QKInternalChar& glyph, int filled, double scale, double& llx, double& lly,
             double& urx, double& ury, int point_model, int transparent);
short PSLine(int mode, double x, double y);
short PSCurve(double x1, double y1, double x2, double y2, double x3, double y3);
short PSFill(int closed);
short PSWhite();
short PSColor(int color_word);
void ScaleInternalChar(double sx, double sy);
struct PathRecord {
  double x = 0, y = 0;
  std::int16_t kind = 0;
};
void PathExtents(const PathRecord* records, int count, double& xmin, double& ymin, double& xmax,
                 double& ymax);
