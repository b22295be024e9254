// The hinting engine's interface to the conversion front end: the common work arrays
// that the format converter allocates for every engine and generator run, the four
// capacity values stored with them, and the engine's point capacities. One set for the
// process; the engine reads them, the converters own them.
#pragma once
#include <cstdint>

struct EngineCommonData {
  unsigned char* work = nullptr;     // 600,000 bytes: the engine work buffer
  std::int16_t* words1 = nullptr;    // 1,000,000 words
  std::int16_t* words2 = nullptr;    // 1,000,000 words
  std::int16_t* contours = nullptr;  // 15,600 words of contour headers
  float* x = nullptr;                // 30,000 x coordinates of the current character
  float* y = nullptr;                // 30,000 y coordinates
  std::int16_t* kinds = nullptr;     // 30,000 words, one a point
  float* x2 = nullptr;               // 30,000 floats
  float* y2 = nullptr;               // 30,000 floats
  std::int16_t* kinds2 = nullptr;    // 30,000 words
  // Capacities, in the order the engine keeps them: words of words1, 600, words of
  // contours, words of words2.
  long capacity[4] = {0, 0, 0, 0};
  // Converters that hold the arrays; the last one frees them.
  int owners = 0;
};

// The one set of the process.
EngineCommonData& engine_common_data();

// Point capacities of the engine's QK/QI and BE characters.
struct EnginePointCapacity {
  int qk = 0;
  int be = 0;
};
EnginePointCapacity& engine_point_capacity();
// Set both to 30,000 points.
void init_qk_point_capacity_();
void init_be_point_capacity_();
