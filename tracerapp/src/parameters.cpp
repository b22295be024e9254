// Tracing parameter sets: one set's sixteen values in the archive, the parameter file of
// all sets, and the tracer's block of the current set.
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "brannoc.h"
#include "ostrel.h"

IMPLEMENT_SERIAL(MEParameter, CObject, 2)

void MEParameter::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int>(Mode) << AngleBig << ElementLengthBig << RadiusBig << ToleranceBig << OneToOneLimit
       << FixedAngle << FixedElementLength << FixedMinRadius << FixedTolerance << Name << DustLimit << AngleSmall
       << ElementLengthSmall << RadiusSmall << ToleranceSmall;
  } else {
    int mode = 0;
    ar >> mode >> AngleBig >> ElementLengthBig >> RadiusBig >> ToleranceBig >> OneToOneLimit >> FixedAngle >>
        FixedElementLength >> FixedMinRadius >> FixedTolerance >> Name >> DustLimit >> AngleSmall >>
        ElementLengthSmall >> RadiusSmall >> ToleranceSmall;
    Mode = mode;
  }
}

void MEParameter::CopyFrom(const MEParameter& other) {
  if (this == &other) return;
  Mode = other.Mode;
  AngleBig = other.AngleBig;
  ElementLengthBig = other.ElementLengthBig;
  RadiusBig = other.RadiusBig;
  ToleranceBig = other.ToleranceBig;
  OneToOneLimit = other.OneToOneLimit;
  FixedAngle = other.FixedAngle;
  FixedElementLength = other.FixedElementLength;
  FixedMinRadius = other.FixedMinRadius;
  FixedTolerance = other.FixedTolerance;
  Name = other.Name;
  DustLimit = other.DustLimit;
  AngleSmall = other.AngleSmall;
  ElementLengthSmall = other.ElementLengthSmall;
  RadiusSmall = other.RadiusSmall;
  ToleranceSmall = other.ToleranceSmall;
}

bool MEParameter::operator==(const MEParameter& o) const {
  return Mode == o.Mode && AngleBig == o.AngleBig && ElementLengthBig == o.ElementLengthBig &&
         RadiusBig == o.RadiusBig && ToleranceBig == o.ToleranceBig && OneToOneLimit == o.OneToOneLimit &&
         FixedAngle == o.FixedAngle && FixedElementLength == o.FixedElementLength &&
         FixedMinRadius == o.FixedMinRadius && FixedTolerance == o.FixedTolerance &&
         std::string(Name) == std::string(o.Name) && DustLimit == o.DustLimit && AngleSmall == o.AngleSmall &&
         ElementLengthSmall == o.ElementLengthSmall && RadiusSmall == o.RadiusSmall &&
         ToleranceSmall == o.ToleranceSmall;
}

bool ostrel::ReadParameterSets(const std::string& path, ParameterSets& sets, MEParameter* current) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary)) return false;
  bool whole = true;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    int count = 0;
    ar >> count;
    // A negative count cannot be the file's: it is damaged.
    if (count < 0) whole = false;
    // Each record is read before it joins the list, so a count larger than the file
    // ends at the file's end with the sets read so far.
    for (int i = 0; whole && i < count; ++i) {
      // The record carries no class name: each set is made from the class and reads
      // its own values.
      std::unique_ptr<MEParameter> set(static_cast<MEParameter*>(RUNTIME_CLASS(MEParameter)->CreateObject()));
      set->Serialize(ar);
      if (current && std::string(set->Name) == kAutomaticSet) current->CopyFrom(*set);
      sets.push_back(std::move(set));
    }
    ar.Abort();
  } catch (const CException&) {
    whole = false;
  }
  file.Abort();
  return whole;
}

bool ostrel::WriteParameterSets(const std::string& path, const ParameterSets& sets) {
  const std::string temp = path + ".new";
  try {
    CFile file(temp.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    try {
      CArchive ar(&file, CArchive::store, 4096);
      ar << static_cast<int>(sets.size());
      for (const auto& set : sets) set->Serialize(ar);
      ar.Close();
      file.Close();
    } catch (const CException&) {
      file.Abort();
      throw;
    }
    CFile::Rename(temp.c_str(), path.c_str());
  } catch (const CException&) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

TraceParams ostrel::TraceBlockOf(const MEParameter& set) {
  TraceParams b;
  auto whole = [](float v) {
    // Truncated towards zero; values beyond the int32 range (or not numbers) give 0.
    return std::isfinite(v) && std::fabs(v) < 2.0e9f ? static_cast<std::int32_t>(v) : 0;
  };
  b.dust_limit = whole(set.DustLimit);
  b.one_to_one_limit = whole(set.OneToOneLimit);
  b.tolerance_mode = static_cast<std::int16_t>(set.Mode);
  if (set.Mode == 1) {
    b.ranges[0] = set.ToleranceSmall / 10.0;
    b.ranges[1] = set.ToleranceBig / 10.0;
    b.ranges[2] = set.RadiusSmall;
    b.ranges[3] = set.RadiusBig;
    b.ranges[4] = set.ElementLengthSmall / 50.0;
    b.ranges[5] = set.ElementLengthBig / 50.0;
    b.ranges[6] = set.AngleSmall;
    b.ranges[7] = set.AngleBig;
  } else if (set.Mode == 2) {
    b.fixed[0] = set.FixedTolerance;
    b.fixed[1] = set.FixedMinRadius;
    b.fixed[2] = set.FixedElementLength;
    b.fixed[3] = set.FixedAngle;
  }
  return b;
}
