// TrueType instruction streams: the push encoder and opcode writer with which every
// instruction stream of the generator is assembled (glyph programs, font program,
// control value program), and the glyph program of one glyph from its hints.
//
// A stream is built as two lists joined at the end: the opcode stream (instruction bytes
// in execution order, no pushes) and the argument list (the 16-bit values the
// instructions pop, in the order they are consumed). The finished stream pushes the whole
// argument list (last value first, so the first value to be consumed lies on top) and
// then holds the opcodes.
#pragma once
#include <cstdint>
#include <vector>

#include "control_values.h"
#include "glyph_conversion.h"
#include "glyph_map.h"
#include "stem_analysis.h"

// Status codes of the instruction builders.
constexpr int kArgumentListFull = 3000;
constexpr int kOpcodeStreamFull = 3010;
constexpr int kInstructionNoMemory = 7002;

// Opcodes the generator writes.
namespace tt_op {
constexpr std::uint8_t SVTCA_Y = 0x00, SVTCA_X = 0x01, SRP0 = 0x10, SRP1 = 0x11, SRP2 = 0x12,
                       SZP0 = 0x13, SZP1 = 0x14, SZPS = 0x16, SLOOP = 0x17, SMD = 0x1A,
                       SCVTCI = 0x1D, SSWCI = 0x1E, SSW = 0x1F, LOOPCALL = 0x2A, CALL = 0x2B,
                       FDEF = 0x2C, ENDF = 0x2D, MDAP = 0x2E, MDAP_RND = 0x2F, IUP_Y = 0x30,
                       IUP_X = 0x31, IP = 0x39, ALIGNRP = 0x3C, MIAP_RND = 0x3F, NPUSHB = 0x40,
                       NPUSHW = 0x41, PUSHB = 0xB0, PUSHW = 0xB8, MDRP = 0xC0, MIRP = 0xE0;
}

// Appends push instructions for `count` values to `output` at `length` (advanced).
// 0, or 3010 when the output stream is full (nothing is written past `output_end`).
int encode_push_list(const std::int16_t* values, int count, std::uint8_t* output,
                     const std::uint8_t* output_end, int& length);
// Copies `count` opcode bytes to `output` at `length` (advanced); 3010 when they do not fit.
int append_opcodes(const std::uint8_t* opcodes, int count, std::uint8_t* output,
                   const std::uint8_t* output_end, int& length);

// The two lists of a stream being built, each with its fixed capacity.
struct InstructionStreams {
  std::vector<std::uint8_t> opcodes;  // capacity = size
  int opcode_count = 0;
  std::vector<std::int16_t> arguments;  // capacity = size
  int argument_count = 0;
  // Set when a write found its list full: the write was dropped and the stream is unusable
  // (overflow_status() gives the status the builder returns).
  bool arguments_overflowed = false;
  bool opcodes_overflowed = false;

  InstructionStreams() = default;
  InstructionStreams(int opcode_capacity, int argument_capacity);
  int free_opcodes() const { return int(opcodes.size()) - opcode_count; }
  int free_arguments() const { return int(arguments.size()) - argument_count; }
  // The emitters check room for a whole group first; a write that still finds its list
  // full writes nothing and marks the stream as overflowed, never past the list's end.
  void op(std::uint8_t b) {
    if (free_opcodes() <= 0) {
      opcodes_overflowed = true;
      return;
    }
    opcodes[std::size_t(opcode_count++)] = b;
  }
  void arg(int v) {
    if (free_arguments() <= 0) {
      arguments_overflowed = true;
      return;
    }
    arguments[std::size_t(argument_count++)] = static_cast<std::int16_t>(v);
  }
  // 0, or 3000 / 3010 when a write was dropped.
  int overflow_status() const {
    return arguments_overflowed ? kArgumentListFull : opcodes_overflowed ? kOpcodeStreamFull : 0;
  }
  // The finished stream: the pushes followed by the opcodes, within `capacity` bytes.
  int finish(int capacity, std::vector<std::uint8_t>& out) const;
};

// The emitters: each writes the entries of its work list into the streams and returns 0,
// 3000 (argument list full) or 3010 (opcode stream full). The temporary marks they set on
// written entries are cleared before they return, also on failure. An emitter given no
// entries writes nothing. Reference numbers are resolved through the zone, edge and stem
// lists of `work`.
int emit_zone_anchors(HintWorkLists& work, InstructionStreams& s);
int emit_edge_groups(HintWorkLists& work, InstructionStreams& s);
int emit_stem_links(HintWorkLists& work, InstructionStreams& s, int single_width, int cut_in);
int emit_points_below(HintWorkLists& work, InstructionStreams& s);
int emit_points_above(HintWorkLists& work, InstructionStreams& s);
int emit_interpolations(HintWorkLists& work, InstructionStreams& s);
int emit_pair_links(HintWorkLists& work, InstructionStreams& s);
int emit_touched_points(HintWorkLists& work, InstructionStreams& s);
int emit_cvt_anchors(HintWorkLists& work, InstructionStreams& s);
int emit_dist_links(HintWorkLists& work, InstructionStreams& s, int single_width, int cut_in);

// The ten selection and emission steps of one axis.
int build_axis_instructions(HintOutline& outline, HintAxis axis, const HintCounts& counts,
                            int single_width, int cut_in, HintWorkLists& work,
                            InstructionStreams& s);

// The glyph program of one glyph. On success `instructions` holds the bytes (nothing for
// a glyph without hints: a program shorter than 4 bytes is dropped) and the entry their
// length and the pushed-value count; on failure (3000, 3010, 7002) the instructions are
// empty and nothing is stored. The point marks of the outline are cleared on every exit.
int build_glyph_program(const ControlValueRecord& cv, HintOutline& outline,
                        std::vector<std::uint8_t>& instructions, GlyphEntry& entry);
