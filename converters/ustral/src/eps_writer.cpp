// The EPS file frame: header comments, the procset prolog, the collected body and the
// trailer, behind a binary header and a TIFF image when a preview is asked for.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "ustral_state.h"

namespace {
using ustral::state;

// Collects the EPS body in memory and writes the finished file in one go, since the header needs a
// bounding box known only once the body is complete. OpenEPSFile starts a replacement file and
// empties the buffer, the append functions fill it, WriteEPSFile puts header, prolog and any
// preview before it, and CloseEPSFile commits or discards the result. They share state.eps and
// must run in that order.
constexpr char kProlog[] =
    "%%BeginProlog\r\n"
    "%%BeginResource: procset morak_4.0 0 1\r\n"
    "/morak_4.0 dup 21 dict def load begin\r\n"
    "% group operators for Adobe Illustrator\r\n"
    "/u {} def\r\n"
    "/U {} def\r\n"
    "% color operators\r\n"
    "/g {setgray} def\r\n"
    "/rgb {setrgbcolor} def\r\n"
    "/spotfunction1 {180 mul cos exch 180 mul cos add 2 div} def\r\n"
    "/spotfunction2 {dup mul exch dup mul add sqrt 2 div -1 mul} def\r\n"
    "%% graphic state operators\r\n"
    "/w {setlinewidth} def\r\n"
    "%% path construction operators\r\n"
    "/c {curveto} def\r\n"
    "/l {lineto} def\r\n"
    "/m {moveto} def\r\n"
    "% path painting operators\r\n"
    "/h {closepath} def\r\n"
    "/n {newpath} def\r\n"
    "/F {eofill} def\r\n"
    "/f {h F} def\r\n"
    "end\r\n"
    "%%EndResource\r\n"
    "%%EndProlog\r\n"
    "%%BeginSetup\r\n"
    "morak_4.0 begin\r\n"
    "n\r\n"
    "%%EndSetup\r\n"
    "0 w\r\n";

// The trailer; AppendEPSLine adds one more CR LF, so the file ends with an empty line.
constexpr char kTrailer[] = "%%Trailer\r\nend\r\nshowpage\r\n%%EOF\r\n";
// Needed for the PostScript length, which is worked out before the trailer joins the body: 33
// characters plus the added CR LF.
constexpr long kTrailerBytes = sizeof kTrailer - 1 + 2;  // 35

void append(const void* bytes, long count) {
  auto& e = state.eps;
  if (count <= 0) return;
  // Lifts a capacity of 0 as well, which doubling alone would never leave. From 100, a block of
  // 250 for an empty body gives 250, then 500, since the capacity must exceed the total.
  if (count > e.capacity) e.capacity = count;
  while (static_cast<long>(e.body.size()) + count >= e.capacity) e.capacity *= 2;
  if (static_cast<long>(e.body.capacity()) < e.capacity)
    e.body.reserve(static_cast<std::size_t>(e.capacity));
  const char* p = static_cast<const char*>(bytes);
  e.body.insert(e.body.end(), p, p + count);
}

bool write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // One call may write only part of the data, so the rest is tried again; a result of 0 counts
    // as failure and keeps the loop from running forever.
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void put32(unsigned char* p, std::uint32_t v) {
  // Low byte first whatever the machine, as the binary EPS header requires.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Lower left rounded down (negative extents stay inside the box), upper right one
// above the value rounded down.
int box_low(double v) { return static_cast<int>(std::floor(v)); }
// 12.4 and 12.0 both give 13, so the upper edge lies above the value even for whole numbers.
int box_high(double v) { return static_cast<int>(std::floor(v + 1.0)); }
}  // namespace

short OpenEPSFile(int& fd, int allow_overwrite, const char* path) {
  auto& e = state.eps;
  fd = -1;
  if (!path) return 1;
  struct stat st;
  // Tested before the replacement is created, so a refusal touches neither the disk nor the shared
  // state.
  if (!allow_overwrite && ::stat(path, &st) == 0) return 20;
  auto file = std::make_shared<whole_file::Replacement>(path);
  if (!file->ok()) return 1;
  const int h = file->fd();
  // A copy of the number for writing; the replacement object keeps the descriptor, so it must not
  // be closed through this field.
  e.fd = h;
  e.path = path;
  e.file = std::move(file);
  // Stays false until WriteEPSFile has written everything, so closing earlier discards the file.
  e.complete = false;
  e.body.clear();
  e.body.reserve(static_cast<std::size_t>(e.capacity));
  fd = h;
  return 0;
}

short AppendEPSLine(const char* text) {
  if (!text) return 0;
  append(text, static_cast<long>(std::strlen(text)));
  append("\r\n", 2);
  return 0;
}

short AppendEPSBytes(const void* bytes, int count) {
  if (bytes && count > 0) append(bytes, count);
  return 0;
}

short WriteEPSFile(const char* title, double llx, double lly, double urx, double ury,
                   long tiff_size, int resolution, int compression) {
  auto& e = state.eps;
  if (e.fd < 0) return 2;
  std::string header;
  char line[8192];
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  header += "%!PS-Adobe-2.0 EPSF-3.0\r\n";
  std::snprintf(line, sizeof line, "%%%%BoundingBox:  %d  %d  %d  %d\r\n", box_low(llx),
                box_low(lly), box_high(urx), box_high(ury));
  header += line;
  header += "%%Creator: MORAK-W\r\n";
  header += "%%Title: ";
  // Added directly rather than through the fixed line buffer, so a long path is not cut.
  header += title ? title : "";
  header += "\r\n";
  std::snprintf(line, sizeof line, "%%%%CreationDate: %d.%d.%d %d:%02d Uhr\r\n", t.tm_mday,
                t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min);
  header += line;
  header += "%%DocumentProcessColors: Black\r\n";
  header += "%%DocumentSuppliedResources: procset morak_4.0 0 1\r\n";
  header += "%%EndComments\r\n";
  header += kProlog;
  if (tiff_size > 0) {
    unsigned char bin[32] = {0xC5, 0xD0, 0xD3, 0xC6};
    const long ps_length = static_cast<long>(header.size()) + static_cast<long>(e.body.size()) +
                           kTrailerBytes;
    // The TIFF follows the 32 header bytes and the PostScript follows the TIFF: an image of 1000
    // bytes puts it at 1032. WriteTIFFPreview must therefore write exactly tiff_size bytes.
    put32(bin + 4, static_cast<std::uint32_t>(32 + tiff_size));
    put32(bin + 8, static_cast<std::uint32_t>(ps_length));
    put32(bin + 20, 32);
    put32(bin + 24, static_cast<std::uint32_t>(tiff_size));
    // In this header format, FFFF in the checksum field means there is no checksum to test.
    bin[28] = 0xFF;
    bin[29] = 0xFF;
    if (!write_all(e.fd, bin, sizeof bin)) return 2;
    const short s = ustral::WriteTIFFPreview(e.fd, resolution, resolution, compression);
    if (s != 0) return s;
  }
  if (!write_all(e.fd, header.data(), header.size())) return 2;
  // Goes into the body buffer itself, so a second call for the same open file would add it twice.
  AppendEPSLine(kTrailer);
  if (!write_all(e.fd, e.body.data(), e.body.size())) return 2;
  e.complete = true;
  return 0;
}

short CloseEPSFile() {
  auto& e = state.eps;
  short status = 0;
  if (e.file) {
    // Synced, closed and renamed over the target when complete; else removed.
    if (e.complete && !e.file->commit()) status = 3;
    // Releases the replacement in both cases; without a commit this gives up the new file and
    // keeps the old target.
    e.file.reset();
  }
  e.fd = -1;
  e.complete = false;
  e.path.clear();
  e.body.clear();
  // Gives the memory back, but the capacity figure stays, so the next open reserves as much as
  // this file came to need.
  e.body.shrink_to_fit();
  state.glyph = QKInternalChar();
  return status;
}

long EPSBodyCapacity() { return state.eps.capacity; }
std::string EPSBodyText() { return std::string(state.eps.body.begin(), state.eps.body.end()); }
