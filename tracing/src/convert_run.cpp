// One tracing run as the programs call it: their work areas (or areas of its own) and a
// block of run words for the call.
#include "brannoc.h"
#include "locked_blocks.h"

namespace brannoc {
namespace {
constexpr SIZE_T kRunWordBytes = 2000000;
constexpr SIZE_T kRecordBytes = 2000000, kWorkBytes = 600000, kPointBytes = 120000, kKindBytes = 60000;
}  // namespace

int ConvertSCtoQK(const char* scPath, const char* qkPath, const TraceParams& params, int selection, int overwrite,
                  int first, int last, const TraceAreas& areas, Tracer tracer) {
  const heptal::LockedBlocks runWords({kRunWordBytes});
  if (!runWords.ok() || !tracer) return 1;
  int status = 0;
  tracer(scPath, qkPath, "Tracer", selection, overwrite, first, last, &params, areas.records, areas.points,
         areas.work, areas.x, areas.y, areas.kinds, runWords.at<std::int16_t>(0), &status);
  return status;
}

int ConvertSCtoQK(const char* scPath, const char* qkPath, const TraceParams& params, int selection, int overwrite,
                  int first, int last, Tracer tracer) {
  const heptal::LockedBlocks b({kRecordBytes, kRecordBytes, kWorkBytes, kPointBytes, kPointBytes, kKindBytes});
  if (!b.ok()) return 1;
  const TraceAreas areas{b.at<std::int16_t>(0), b.at<std::int16_t>(1), b.at<std::int16_t>(2),
                         b.at<float>(3),        b.at<float>(4),        b.at<std::int16_t>(5)};
  return ConvertSCtoQK(scPath, qkPath, params, selection, overwrite, first, last, areas, tracer);
}
}  // namespace brannoc
