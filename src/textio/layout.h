// A parsed edit-descriptor layout such as (A2,I6,1(T9,9I8)): a flat list of instructions with
// counted groups, and the point where a list that outlasts the layout starts again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvala::textio {

enum class Op : uint8_t {
  I,      // Iw
  F,      // Fw.d
  E,      // Ew.d
  G,      // Gw.d
  A,      // Aw (w = 0: A alone)
  X,      // nX: n = w
  T,      // Tn: column n = w
  Slash,  // /
  Lit,    // literal: text at lit[a, a + w), written d times
  Begin,  // group repeated w times; a = index of its End
  End,    // end of a group; a = index of its Begin
  Stop,   // the layout's closing parenthesis
};

struct Ins {
  Op op;
  int32_t w = 0;
  int32_t d = 0;
  int32_t a = 0;
  bool data() const { return op <= Op::A; }
};

class Layout {
 public:
  // Parses `fmt`; a malformed layout ends the run through fail() naming the layout.
  static Layout parse(std::string_view fmt);

  const std::string& text() const { return text_; }
  const Ins& at(int32_t pc) const { return code_[pc]; }
  std::string_view literal(const Ins& in) const {
    return std::string_view(lit_).substr(in.a, in.w);
  }
  // Where a list continues once the layout is used up: its last parenthesised group
  // (the Begin instruction, so its repeat count applies again), else its beginning.
  int32_t reversion() const { return reversion_; }
  bool has_data() const { return has_data_; }
  bool reversion_has_data() const { return reversion_has_data_; }

 private:
  std::string text_;
  std::string lit_;
  std::vector<Ins> code_;
  int32_t reversion_ = 0;
  bool has_data_ = false;
  bool reversion_has_data_ = false;
};

// Position of a reader or writer inside a layout.
struct Cursor {
  static constexpr int max_depth = 8;
  int32_t pc = 0;
  int32_t depth = 0;
  int32_t begin[max_depth] = {};  // Begin instruction of each open group
  int32_t left[max_depth] = {};   // repetitions still to run
};

}  // namespace corvala::textio
