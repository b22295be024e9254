// Fuzz target: Ostrel's parameter file "convert.par" read as the program reads it at
// every start. Every run must end with the sets read so far (a damaged file keeps those
// read before the damage), the current set a copy of the last one named "Automatic" or
// left as it was, the tracer's block of every set made, and the sets written out and read
// back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "brannoc.h"
#include "fuzz_support.h"
#include "ostrel.h"

namespace {
std::string read_all(const std::string& path) {
  std::string out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}
// The same values bit for bit (a value that is not a number never equals itself).
bool same(const MEParameter& a, const MEParameter& b) {
  const float fa[] = {a.AngleBig, a.ElementLengthBig, a.RadiusBig, a.ToleranceBig, a.OneToOneLimit,
                      a.FixedAngle, a.FixedElementLength, a.FixedMinRadius, a.FixedTolerance, a.DustLimit,
                      a.AngleSmall, a.ElementLengthSmall, a.RadiusSmall, a.ToleranceSmall};
  const float fb[] = {b.AngleBig, b.ElementLengthBig, b.RadiusBig, b.ToleranceBig, b.OneToOneLimit,
                      b.FixedAngle, b.FixedElementLength, b.FixedMinRadius, b.FixedTolerance, b.DustLimit,
                      b.AngleSmall, b.ElementLengthSmall, b.RadiusSmall, b.ToleranceSmall};
  return a.Mode == b.Mode && std::string(a.Name) == std::string(b.Name) && std::memcmp(fa, fb, sizeof fa) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = fuzz_support::scratch_path("convert.par");
  static const std::string copy = fuzz_support::scratch_path("copy.par");
  if (!fuzz_support::write_file(path, data, size)) return 0;
  ostrel::ParameterSets sets;
  MEParameter current;
  current.Name = "untouched";
  ostrel::ReadParameterSets(path, sets, &current);
  const MEParameter* automatic = nullptr;
  for (const auto& set : sets) {
    if (!set) __builtin_trap();
    if (std::string(set->Name) == ostrel::kAutomaticSet) automatic = set.get();
    const TraceParams block = ostrel::TraceBlockOf(*set);
    (void)block;
  }
  if (automatic ? !same(current, *automatic) : std::string(current.Name) != "untouched") __builtin_trap();
  // What was read is stored as the program stores it at exit, and reads back the same.
  if (!ostrel::WriteParameterSets(copy, sets)) __builtin_trap();
  ostrel::ParameterSets again;
  if (!ostrel::ReadParameterSets(copy, again, nullptr)) __builtin_trap();
  if (again.size() != sets.size()) __builtin_trap();
  // Compared as stored: a value that is not a number never equals itself.
  static const std::string second = fuzz_support::scratch_path("second.par");
  if (!ostrel::WriteParameterSets(second, again)) __builtin_trap();
  if (read_all(copy) != read_all(second)) __builtin_trap();
  return 0;
}
