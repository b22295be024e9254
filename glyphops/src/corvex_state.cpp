// Process-wide state of the library, declared in this one place.
#include <cstring>

#include "corvex_frame.h"
#include "offset_settings.h"
#include "outline_toolbox.h"

CorvexMessageProcedure p_msg_procedure = nullptr;
std::uint32_t* adrtab = nullptr;
OffsetSettings offset_settings = {};

// Words count from 1, so word 16 lies 60 bytes into the block. This needs four-byte fields without
// gaps, and inserting or moving a field changes the numbers behind it.
std::int32_t* offset_settings_word(int w) {
  return reinterpret_cast<std::int32_t*>(&offset_settings) + (w - 1);
}

void reset_offset_settings(int mode) {
  OffsetSettings& s = offset_settings;
  // The mode packs two decimal digits: 23 gives corner mode 3 and overlap mode 2, and higher
  // digits are dropped.
  s.corner_mode = mode % 10;
  s.overlap_mode = (mode / 10) % 10;
  s.fixed_cut = 0;
  s.cut_angle = 0;
  s.min_contour_area = 2000.0f;
  s.join_margin = 0.1f;
  s.merge_corner_tolerance = 2.0f;
  s.merge_smooth_tolerance = 2.0f;
  s.straight_tolerance = 5.0f;
  s.parallel_offset = 0.1f;
  s.parallel_slope = 0.00001f;
  s.box_tolerance = 50.0f;
  s.box_margin = 0.1f;
}

extern "C" void conv_cnpar_for_c(const std::int32_t* w1, const std::int32_t* w2,
                                 const std::int32_t* w3, const std::int32_t* w4,
                                 const std::int32_t* w5, const std::int32_t* w6,
                                 const std::int32_t* w7, const std::int32_t* w8,
                                 const std::int32_t* w9, const std::int32_t* w10,
                                 const std::int32_t* w11, const std::int32_t* w12,
                                 const std::int32_t* w13, const std::int32_t* w14,
                                 const std::int32_t* w15, const float* w16,
                                 const float* w17to60) {
  const std::int32_t* words[15] = {w1, w2, w3, w4, w5, w6, w7, w8,
                                   w9, w10, w11, w12, w13, w14, w15};
  // Raw bytes are copied, not converted, so a float field such as join_margin (word 9) keeps its
  // value though it comes through an integer pointer. The three steps fill 15 + 1 + 44 = 60 words.
  for (int k = 0; k < 15; ++k) std::memcpy(offset_settings_word(k + 1), words[k], 4);
  std::memcpy(offset_settings_word(16), w16, 4);
  std::memcpy(offset_settings_word(17), w17to60, 44 * 4);
}

#include "protocol_writer.h"
ProtocolWriter corvex_protocol;

#include "be_contouring.h"
BeAnchorList be_anchor_list = {};
