// The one walker of Type 1 charstrings: it reads the tokens, keeps the operand stack, the
// subroutine calls, the other-subroutine results and the parts of seac, turns the path
// commands into absolute points and hands every drawing, hint and metric command to a
// sink. The import's Bezier builder, the metrics library's outline builder and its
// counting pass are such sinks; what differs between them (limits, statuses, real or
// integer operands, how far an end reaches) is the walk's Rules.
//
// A sink provides (every method but the lookups returns 0 or a status that ends the walk;
// WalkSink gives the ones a sink has no use for):
//   before_command(code)            every command, before it runs
//   unknown_command(code)           a command code Type 1 does not define
//   hsbw(pen, a, part), sbw(...)    a[0..1] sbx wx / a[0..3] sbx sby wx wy; pen may be set
//   moveto(to), lineto(from, to), curveto(from, c1, c2, to), closepath()
//   stem(horizontal, a), stem3(horizontal, a)   a[0..1] / a[0..5] position and width
//   callsubr(number)                a subroutine number as it is called (before the lookup)
//   subr(number, length)            the subroutine's bytes, nullptr when there is none
//   component(code, data, length)   a seac part by its StandardEncoding code; false: none
//   seac(pen, a)                    a[0..4] asb adx ady bchar achar, pen where seac stands
//   endchar(part), accent_begins(pen)
//   hint_replacement(), flex_begin(), flex_end(pen)   the standard othersubrs 3, 1 and 0
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "type1_charstring_tokens.h"

namespace type1_walk {

// Command codes, escaped ones as 32 plus their second byte.
enum Command : int {
  kHstem = 1, kVstem = 3, kVmoveto = 4, kRlineto = 5, kHlineto = 6, kVlineto = 7, kRrcurveto = 8,
  kClosepath = 9, kCallsubr = 10, kReturn = 11, kHsbw = 13, kEndchar = 14, kRmoveto = 21, kHmoveto = 22,
  kVhcurveto = 30, kHvcurveto = 31, kDotsection = 32 + 0, kVstem3 = 32 + 1, kHstem3 = 32 + 2, kSeac = 32 + 6,
  kSbw = 32 + 7, kDiv = 32 + 12, kCallothersubr = 32 + 16, kPop = 32 + 17, kSetcurrentpoint = 32 + 33,
};

inline bool defined_command(int code) {
  switch (code) {
    case kHstem: case kVstem: case kVmoveto: case kRlineto: case kHlineto: case kVlineto: case kRrcurveto:
    case kClosepath: case kCallsubr: case kReturn: case kHsbw: case kEndchar: case kRmoveto: case kHmoveto:
    case kVhcurveto: case kHvcurveto: case kDotsection: case kVstem3: case kHstem3: case kSeac: case kSbw:
    case kDiv: case kCallothersubr: case kPop: case kSetcurrentpoint:
      return true;
    default:
      return false;
  }
}

struct Point {
  std::int32_t x = 0, y = 0;
};

// The charstring being drawn, seen from seac: the glyph itself, seac's base or its accent.
enum class Part : int { kGlyph = 0, kBase = 1, kAccent = 2 };

// What callothersubr and pop do.
enum class OtherSubrs : int {
  // The arguments move to a PostScript stack (othersubr 0 adds the current point) and pop
  // takes them back; results left unpopped are dropped at the next command, and hsbw
  // empties the stack. No othersubr draws anything.
  kPostScriptStack,
  // The standard othersubrs with their argument counts: 1 starts a flex, 2 adds a point,
  // 0 (three arguments) ends it and leaves the current point, 3 (one) replaces the hints
  // and leaves its argument. Pop gives those results, 0 when none are left; any other
  // call empties the operand stack and the results.
  kStandard,
  // As the standard ones whatever the argument count, their results put on the operand
  // stack at once (othersubr 0 two zeros, 3 its first argument or 3); pop does nothing.
  kCounted,
};

// Where the parts of seac run.
enum class Seac : int {
  // In the composite's place, in the charstring that called seac (its subroutine calls
  // stay open); after the accent's endchar the composite goes on behind seac.
  kInPlace,
  // Each part as a charstring of its own with subroutine calls counted afresh; the glyph
  // ends with the accent.
  kNested,
  // As calls one level below the charstring that called seac; the end of the accent ends
  // that charstring as well.
  kCalled,
};

// What a program makes of a charstring. The limits are held to kMaxOperands and kMaxCalls.
struct Rules {
  int operand_limit = 24;
  int call_limit = 10;  // subroutine calls in one another
  // Statuses; 0 where the case is no fault.
  int cut_token = 0;            // a number or escape cut off by the end (0: the walk ends there)
  int operand_overflow = 0;
  int operand_missing = 0;
  int subr_missing = 0;
  int call_too_deep = 0;
  int return_outside_call = 0;  // 0: such a return is passed over
  int division_by_zero = 0;     // 0: the dividend stays
  int seac_nested = 0;
  int component_missing = 0;
  int component_empty = 0;      // 0: an empty part is drawn as nothing
  int results_missing = 0;      // the PostScript stack lacks results still owed
  int postscript_overflow = 0;
  int pop_without_results = 0;
  int postscript_limit = 256;
  // Every command checks its operand count; false: only callsubr, callothersubr and seac
  // do, the others take what the stack holds.
  bool check_operands = true;
  // The drawing, hint and metric commands read their operands from the bottom of the
  // stack and empty it; otherwise they take their operands off its top.
  bool clear_after_command = true;
  bool drop_null_segments = false;  // a line or curve of no delta draws nothing
  bool skip_negative_subrs = true;  // callsubr of a negative number is passed over
  bool divides = true;              // false: div drops its divisor
  // The end of a subroutine's bytes returns; otherwise it ends the glyph.
  bool end_of_subr_returns = true;
  // endchar, return and the end of the bytes end only the charstring they stand in.
  bool charstring_endings = false;
  bool single_seac = true;           // a second seac in the glyph is nested too
  bool accent_checked_first = true;  // both parts are looked up at seac (else the accent at its start)
  bool accent_starts_empty = false;  // the operand stack is emptied for the accent
  OtherSubrs othersubrs = OtherSubrs::kStandard;
  Seac seac = Seac::kNested;
};

// Real operands: points rounded half away from zero and kept well inside 32 bits.
inline std::int32_t round_away(double v) {
  constexpr double kLimit = 1.0e9;
  if (!(v == v)) return 0;
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  return static_cast<std::int32_t>(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
}

template <class Number>
struct Arithmetic;
template <>
struct Arithmetic<double> {
  static std::int32_t integer(double v) { return round_away(v); }
  static std::int32_t advance(std::int32_t p, double d) { return round_away(static_cast<double>(p) + round_away(d)); }
  static double divide(double a, double b) { return a / b; }
};

// A 64-bit value as the 32-bit word it ends in: integer charstring arithmetic wraps around.
inline std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Integer operands: sums wrap around as 32-bit words, the one quotient that does not fit
// (the most negative number by -1) as well.
template <>
struct Arithmetic<std::int32_t> {
  static std::int32_t integer(std::int32_t v) { return v; }
  static std::int32_t advance(std::int32_t p, std::int32_t d) { return wrap32(std::int64_t{p} + d); }
  static std::int32_t divide(std::int32_t a, std::int32_t b) { return wrap32(std::int64_t{a} / b); }
};

// The methods a sink may leave out.
template <class Number>
struct WalkSink {
  int before_command(int) { return 0; }
  int unknown_command(int) { return 0; }
  int hsbw(Point&, const Number*, Part) { return 0; }
  int sbw(Point&, const Number*, Part) { return 0; }
  int moveto(Point) { return 0; }
  int lineto(Point, Point) { return 0; }
  int curveto(Point, Point, Point, Point) { return 0; }
  int closepath() { return 0; }
  int stem(bool, const Number*) { return 0; }
  int stem3(bool, const Number*) { return 0; }
  void callsubr(int) {}
  int seac(Point, const Number*) { return 0; }
  int endchar(Part) { return 0; }
  int accent_begins(Point&) { return 0; }
  int hint_replacement() { return 0; }
  int flex_begin() { return 0; }
  int flex_end(Point&) { return 0; }
};

constexpr int kMaxOperands = 256;
constexpr int kMaxCalls = 20;

template <class Number, class Sink>
class Walker {
 public:
  Walker(const Rules& rules, Sink& sink) : rules_(rules), sink_(sink) {}

  // Walks the charstring; 0 at its end, or the status that stopped it.
  int run(const unsigned char* data, int length) {
    frames_[0] = Frame{data, data ? length : 0, 0, false};
    top_ = 0;
    for (;;) {
      Frame& f = frames_[top_];
      if (f.at >= f.length) {
        const int s = end_of_bytes();
        if (s != kGoOn) return s;
        continue;
      }
      int kind = 0;
      std::int32_t value = 0;
      if (!type1_tokens::next_token(f.data, f.length, f.at, kind, value)) return rules_.cut_token;
      if (kind == type1_tokens::kNumber) {
        if (sp_ >= operand_limit_) return rules_.operand_overflow;
        stack_[sp_++] = static_cast<Number>(value);
        continue;
      }
      const int s = command(value);
      if (s != kGoOn) return s;
    }
  }

  Point pen;

 private:
  using A = Arithmetic<Number>;
  static constexpr int kGoOn = -1;  // the walk goes on (statuses are 0 or positive)
  static constexpr int kMaxFrames = 2 * kMaxCalls + 3;

  struct Frame {
    const unsigned char* data;
    int length, at;
    bool call;  // a subroutine's
  };

  static int go_on(int status) { return status ? status : kGoOn; }

  // The operands of a command of n: from the bottom when the stack is emptied after it,
  // else taken off the top. Null when they are missing and that is checked.
  const Number* take(int n) {
    if (sp_ < n && rules_.check_operands) return nullptr;
    if (rules_.clear_after_command) return stack_;
    sp_ = sp_ >= n ? sp_ - n : 0;
    return stack_ + sp_;
  }
  void push(Number v) { stack_[sp_++] = v; }

  int command(int code) {
    if (rules_.othersubrs == OtherSubrs::kPostScriptStack && pending_ && code != kPop) {
      if (ps_depth_ < owed_) return rules_.results_missing;
      ps_depth_ -= owed_;  // results nobody popped
      pending_ = false;
      owed_ = 0;
    }
    if (const int s = sink_.before_command(code)) return s;
    if (!defined_command(code)) {
      if (const int s = sink_.unknown_command(code)) return s;
      return done();
    }
    switch (code) {
      case kCallsubr: return callsubr();
      case kReturn: return ret();
      case kEndchar: {
        if (const int s = sink_.endchar(part_)) return s;
        return rules_.charstring_endings ? end_charstring() : end_part();
      }
      case kDiv: return div();
      case kCallothersubr: return callothersubr();
      case kPop: return pop();
      case kSeac: return seac();
      default: break;
    }
    const int n = operand_count(code);
    const Number* a = take(n);
    if (!a) return rules_.operand_missing;
    if (const int s = draw(code, a)) return s;
    return done();
  }

  static int operand_count(int code) {
    switch (code) {
      case kHstem: case kVstem: case kRlineto: case kHsbw: case kRmoveto: case kSetcurrentpoint: return 2;
      case kVmoveto: case kHmoveto: case kHlineto: case kVlineto: return 1;
      case kRrcurveto: case kVstem3: case kHstem3: return 6;
      case kVhcurveto: case kHvcurveto: case kSbw: return 4;
      default: return 0;
    }
  }

  int done() {
    if (rules_.clear_after_command) sp_ = 0;
    return kGoOn;
  }

  int draw(int code, const Number* a) {
    switch (code) {
      case kHstem: case kVstem: return sink_.stem(code == kHstem, a);
      case kHstem3: case kVstem3: return sink_.stem3(code == kHstem3, a);
      case kHsbw:
        if (rules_.othersubrs == OtherSubrs::kPostScriptStack) ps_depth_ = 0;
        return sink_.hsbw(pen, a, part_);
      case kSbw: return sink_.sbw(pen, a, part_);
      case kRmoveto: return move(a[0], a[1]);
      case kHmoveto: return move(a[0], Number(0));
      case kVmoveto: return move(Number(0), a[0]);
      case kRlineto: return line(a[0], a[1]);
      case kHlineto: return line(a[0], Number(0));
      case kVlineto: return line(Number(0), a[0]);
      case kRrcurveto: return curve(a[0], a[1], a[2], a[3], a[4], a[5]);
      case kVhcurveto: return curve(Number(0), a[0], a[1], a[2], a[3], Number(0));
      case kHvcurveto: return curve(a[0], Number(0), a[1], a[2], Number(0), a[3]);
      case kClosepath: return sink_.closepath();
      case kSetcurrentpoint:
        pen = Point{A::integer(a[0]), A::integer(a[1])};
        return 0;
      default: return 0;  // dotsection
    }
  }

  Point moved(Point p, Number dx, Number dy) const { return Point{A::advance(p.x, dx), A::advance(p.y, dy)}; }
  int move(Number dx, Number dy) {
    pen = moved(pen, dx, dy);
    return sink_.moveto(pen);
  }
  int line(Number dx, Number dy) {
    if (rules_.drop_null_segments && dx == 0 && dy == 0) return 0;
    const Point from = pen;
    pen = moved(pen, dx, dy);
    return sink_.lineto(from, pen);
  }
  int curve(Number dx1, Number dy1, Number dx2, Number dy2, Number dx3, Number dy3) {
    if (rules_.drop_null_segments && dx1 == 0 && dy1 == 0 && dx2 == 0 && dy2 == 0 && dx3 == 0 && dy3 == 0) return 0;
    const Point from = pen;
    const Point c1 = moved(from, dx1, dy1);
    const Point c2 = moved(c1, dx2, dy2);
    pen = moved(c2, dx3, dy3);
    return sink_.curveto(from, c1, c2, pen);
  }

  // A call one level deeper than the current charstring: false beyond the limit.
  bool level_allowed(int base) const { return top_ + 1 - base <= std::min(rules_.call_limit, kMaxCalls); }

  int callsubr() {
    if (sp_ < 1) return rules_.operand_missing;
    const std::int32_t number = A::integer(stack_[--sp_]);
    sink_.callsubr(number);
    if (number < 0 && rules_.skip_negative_subrs) return kGoOn;
    int length = 0;
    const unsigned char* data = sink_.subr(number, length);
    if (!data) return rules_.subr_missing;
    if (!level_allowed(part_frame_)) return rules_.call_too_deep;
    frames_[++top_] = Frame{data, length, 0, true};
    return kGoOn;
  }

  int ret() {
    if (frames_[top_].call) {
      --top_;
      return kGoOn;
    }
    if (rules_.charstring_endings) return end_part();
    return rules_.return_outside_call ? rules_.return_outside_call : kGoOn;
  }

  int end_of_bytes() {
    if (frames_[top_].call && (rules_.end_of_subr_returns || rules_.charstring_endings)) {
      --top_;
      return kGoOn;
    }
    if (rules_.charstring_endings) return end_part();
    return 0;
  }

  // endchar where it ends only its own charstring.
  int end_charstring() {
    if (frames_[top_].call) {
      --top_;
      return kGoOn;
    }
    return end_part();
  }

  int div() {
    if (sp_ < 2) return rules_.check_operands ? rules_.operand_missing : kGoOn;
    if (!rules_.divides) {
      --sp_;
      return kGoOn;
    }
    const Number b = stack_[sp_ - 1], a = stack_[sp_ - 2];
    if (b == 0) {
      if (rules_.division_by_zero) return rules_.division_by_zero;
      --sp_;
      return kGoOn;
    }
    stack_[sp_ - 2] = A::divide(a, b);
    --sp_;
    return kGoOn;
  }

  int callothersubr() {
    if (sp_ < 2) return rules_.operand_missing;
    const std::int32_t which = A::integer(stack_[--sp_]);
    const std::int32_t count = A::integer(stack_[--sp_]);
    if (count < 0 || count > sp_) return rules_.operand_missing;
    switch (rules_.othersubrs) {
      case OtherSubrs::kPostScriptStack:
        for (int i = 0; i < count; ++i) {
          if (ps_depth_ >= postscript_limit_) return rules_.postscript_overflow;
          ps_[ps_depth_++] = stack_[--sp_];
        }
        if (which == 0) {
          if (ps_depth_ + 2 > postscript_limit_ - 1) return rules_.postscript_overflow;
          ps_[ps_depth_++] = static_cast<Number>(pen.y);
          ps_[ps_depth_++] = static_cast<Number>(pen.x);
        }
        pending_ = true;
        owed_ = count;
        return kGoOn;
      case OtherSubrs::kStandard:
        if (which == 3 && count == 1) {
          ps_[0] = stack_[--sp_];
          ps_depth_ = 1;
          return go_on(sink_.hint_replacement());
        }
        if (which == 1 && count == 0) return go_on(sink_.flex_begin());
        if (which == 2 && count == 0) return kGoOn;
        if (which == 0 && count == 3) {
          sp_ -= 3;
          if (const int s = sink_.flex_end(pen)) return s;
          ps_[0] = static_cast<Number>(pen.y);
          ps_[1] = static_cast<Number>(pen.x);
          ps_depth_ = 2;
          return kGoOn;
        }
        sp_ = 0;
        ps_depth_ = 0;
        return kGoOn;
      case OtherSubrs::kCounted:
        if (which == 3) {
          const int s = sink_.hint_replacement();
          const Number argument = count >= 1 ? stack_[sp_ - count] : Number(3);
          sp_ -= count;
          push(argument);
          return go_on(s);
        }
        if (which == 1) {
          sp_ = 0;
          return go_on(sink_.flex_begin());
        }
        if (which == 0) {
          const int s = sink_.flex_end(pen);
          sp_ -= count;
          push(0);
          push(0);
          return go_on(s);
        }
        if (which != 2) sp_ = 0;
        return kGoOn;
    }
    return kGoOn;
  }

  int pop() {
    switch (rules_.othersubrs) {
      case OtherSubrs::kPostScriptStack:
        if (!pending_ || owed_ < 1) return rules_.pop_without_results;
        --owed_;
        if (ps_depth_ <= 0) return rules_.results_missing;
        if (sp_ >= operand_limit_) return rules_.operand_overflow;
        push(ps_[--ps_depth_]);
        return kGoOn;
      case OtherSubrs::kStandard:
        if (sp_ >= operand_limit_) return rules_.operand_overflow;
        push(ps_depth_ > 0 ? ps_[--ps_depth_] : Number(0));
        return kGoOn;
      case OtherSubrs::kCounted:
        return kGoOn;
    }
    return kGoOn;
  }

  int seac() {
    if (sp_ < 5) return rules_.operand_missing;
    const Number* a = rules_.clear_after_command ? stack_ : stack_ + (sp_ -= 5);
    if (part_ != Part::kGlyph || (rules_.single_seac && seac_seen_)) return rules_.seac_nested;
    const unsigned char* base = nullptr;
    int base_length = 0;
    const bool has_base = sink_.component(A::integer(a[3]), base, base_length);
    if (!has_base && !rules_.accent_checked_first) return rules_.component_missing;
    has_accent_ = sink_.component(A::integer(a[4]), accent_, accent_length_);
    if (!has_base || (!has_accent_ && rules_.accent_checked_first)) return rules_.component_missing;
    if (const int s = sink_.seac(pen, a)) return s;
    seac_seen_ = true;
    part_ = Part::kBase;
    if (rules_.clear_after_command) sp_ = 0;
    if (rules_.component_empty && (!base || base_length <= 0)) return rules_.component_empty;
    const Frame part{base, base_length, 0, false};
    switch (rules_.seac) {
      case Seac::kInPlace:
        composite_ = frames_[top_];
        frames_[top_] = Frame{base, base_length, 0, composite_.call};
        break;
      case Seac::kNested:
        frames_[++top_] = part;
        part_frame_ = top_;
        break;
      case Seac::kCalled:
        if (!level_allowed(0)) return rules_.call_too_deep;
        frames_[top_].at = frames_[top_].length;  // the rest of it is not drawn
        frames_[++top_] = part;
        break;
    }
    return kGoOn;
  }

  // The end of the glyph, of seac's base or of its accent.
  int end_part() {
    switch (part_) {
      case Part::kGlyph:
        return 0;
      case Part::kBase: {
        if (const int s = sink_.accent_begins(pen)) return s;
        if (!has_accent_) return rules_.component_missing;
        if (rules_.accent_starts_empty) sp_ = 0;
        if (rules_.component_empty && (!accent_ || accent_length_ <= 0)) return rules_.component_empty;
        part_ = Part::kAccent;
        if (rules_.seac == Seac::kInPlace) {
          frames_[top_] = Frame{accent_, accent_length_, 0, frames_[top_].call};
        } else {
          if (rules_.seac == Seac::kNested) top_ = part_frame_;
          frames_[top_] = Frame{accent_, accent_length_, 0, false};
        }
        return kGoOn;
      }
      case Part::kAccent:
        part_ = Part::kGlyph;
        if (rules_.seac == Seac::kNested) return 0;
        if (rules_.seac == Seac::kInPlace) {
          frames_[top_] = Frame{composite_.data, composite_.length, composite_.at, frames_[top_].call};
        } else {
          --top_;  // to the charstring that called seac, which ends as well
          part_frame_ = 0;
        }
        return kGoOn;
    }
    return 0;
  }

  const Rules& rules_;
  Sink& sink_;
  const int operand_limit_ = std::min(rules_.operand_limit, kMaxOperands);
  const int postscript_limit_ = std::min(rules_.postscript_limit, kMaxOperands);
  Number stack_[kMaxOperands] = {};
  int sp_ = 0;
  Frame frames_[kMaxFrames] = {};
  int top_ = 0;
  int part_frame_ = 0;  // the frame whose calls count towards the limit
  // other-subroutine results
  Number ps_[kMaxOperands] = {};
  int ps_depth_ = 0;
  bool pending_ = false;
  int owed_ = 0;
  // seac
  Part part_ = Part::kGlyph;
  bool seac_seen_ = false;
  Frame composite_ = {};
  const unsigned char* accent_ = nullptr;
  int accent_length_ = 0;
  bool has_accent_ = false;
};

// Walks a charstring into a sink. pen (when given) is where the walk starts and receives
// the current point where it stopped.
template <class Number, class Sink>
int walk_charstring(const unsigned char* data, int length, const Rules& rules, Sink& sink, Point* pen = nullptr) {
  Walker<Number, Sink> walker(rules, sink);
  if (pen) walker.pen = *pen;
  const int status = walker.run(data, length);
  if (pen) *pen = walker.pen;
  return status;
}

}  // namespace type1_walk
