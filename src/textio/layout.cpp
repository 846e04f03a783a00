/*
 * Compiles a layout text into Layout's flat instruction list and literal pool by recursive
 * descent. list reads the items up to a closing parenthesis, item dispatches on the descriptor
 * letter, group and repeated emit Begin/End pairs whose a fields point at each other, and literal
 * appends decoded text to the pool. A malformed layout is reported through fail() with the 1-based
 * character position. After parsing, Layout::parse marks whether any data field exists and whether
 * one lies at or after the reversion point.
 */
#include "textio/layout.h"

#include <cctype>
#include <string>

#include "textio/stop.h"

namespace corvala::textio {

namespace {

constexpr int32_t max_width = 256;  // widest field or repeat a layout may give

class Parser {
 public:
  Parser(std::string_view fmt, std::string& lit, std::vector<Ins>& code)
      : s_(fmt), lit_(lit), code_(code) {}

  // Parses the whole layout; returns the reversion point.
  int32_t run() {
    skip();
    if (!eat('(')) error("it does not begin with '('");
    list(1);
    skip();
    if (i_ != s_.size()) error("text after the closing ')'");
    // The closing Stop marks the end of the list, so a walker meets it instead of running past the
    // last instruction.
    code_.push_back(Ins{Op::Stop});
    // Stays 0 when no parenthesised group stands at the top level, so the whole layout starts
    // again.
    return reversion_;
  }

 private:
  [[noreturn]] void error(const std::string& why) {
    fail("malformed layout \"" + std::string(s_) + "\" at character " + std::to_string(i_ + 1) +
         ": " + why);
  }
  void skip() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool eat(char c) {
    skip();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  char peek() {
    skip();
    // Uppercasing makes descriptor letters case-insensitive; 0 stands for the end of the text.
    return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))) : 0;
  }
  // An unsigned number, or -1 when none stands here.
  int32_t number() {
    skip();
    if (i_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[i_]))) return -1;
    int32_t v = 0;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      v = v * 10 + (s_[i_] - '0');
      // The cap keeps v * 10 plus a digit well inside int32: at most 1000009.
      if (v > 100000) error("number too large");
      ++i_;
    }
    return v;
  }
  // Only A passes required false; it may then get -1 for no width, and a width over max_width is
  // rejected either way.
  int32_t width(bool required) {
    const int32_t w = number();
    if (w < 0 && required) error("a field width is missing");
    if (w == 0 && required) error("a field width of 0");
    if (w > max_width) error("a field wider than " + std::to_string(max_width));
    return w;
  }

  // Items up to the matching ')' (consumed). depth counts open groups, the outer one is 1.
  void list(int depth) {
    // An empty list "()" yields no instructions.
    if (eat(')')) return;
    for (;;) {
      const bool loose = item(depth);
      skip();
      if (eat(')')) return;
      if (eat(',')) continue;
      // A slash (or a literal) needs no comma before or after it.
      const char c = peek();
      if (loose || c == '/' || c == '\'' || c == '"') continue;
      // Reaching the end of the text here means the group was never closed.
      if (i_ >= s_.size()) error("a ')' is missing");
      error("',' expected");
    }
  }

  // One item; true for a slash or a literal, which need no comma around them.
  bool item(int depth) {
    const int32_t rep = number();
    if (rep == 0) error("a repeat count of 0");
    const int32_t r = rep < 0 ? 1 : rep;
    const char c = peek();
    if (c == '(') {
      ++i_;
      group(depth, r, true);
      return false;
    }
    if (c == '\'' || c == '"') {
      literal(r);
      return true;
    }
    if (c == '/') {
      ++i_;
      // A count before a slash gives that many Slash instructions rather than a group.
      for (int32_t k = 0; k < r; ++k) code_.push_back(Ins{Op::Slash});
      return true;
    }
    ++i_;
    switch (c) {
      case 'X':
        code_.push_back(Ins{Op::X, r});
        return false;
      case 'T': {
        // rep is -1 only when no count was written, so even an explicit 1 before T is rejected.
        if (rep >= 0) error("a repeat count before T");
        const int32_t n = number();
        if (n < 1) error("T needs a column of 1 or more");
        code_.push_back(Ins{Op::T, n});
        return false;
      }
      case 'I':
      case 'A': {
        Ins in{c == 'I' ? Op::I : Op::A};
        in.w = width(c == 'I');
        // A without a width is stored as w 0, which the reader and writer take as the item's own
        // length.
        if (in.w < 0) in.w = 0;
        if (c == 'I' && peek() == '.') error("I with a minimum digit count is not supported");
        repeated(depth, r, in);
        return false;
      }
      case 'F':
      case 'E':
      case 'G': {
        Ins in{c == 'F' ? Op::F : c == 'E' ? Op::E : Op::G};
        in.w = width(true);
        if (!eat('.')) error("a real field needs w.d");
        in.d = number();
        if (in.d < 0) error("the digit count d is missing");
        // F alone may have d 0, as in F6.0.
        if (c != 'F' && in.d == 0) error("E and G fields need d of 1 or more");
        if (peek() == 'E') error("exponent widths are not supported");
        repeated(depth, r, in);
        return false;
      }
      default:
        // Stepping back makes the reported position point at the unknown letter itself.
        --i_;
        error("unknown edit descriptor");
    }
  }

  // A repeated field becomes a counted group that is no place to continue from.
  void repeated(int depth, int32_t r, const Ins& in) {
    if (r == 1) {
      code_.push_back(in);
      return;
    }
    // The wrapper opens one more level, and Cursor's arrays hold at most max_depth.
    if (depth + 1 > Cursor::max_depth) error("groups nested too deep");
    const int32_t b = static_cast<int32_t>(code_.size());
    code_.push_back(Ins{Op::Begin, r});
    code_.push_back(in);
    code_.push_back(Ins{Op::End, 0, 0, b});
    // Begin's a names its End two slots on: 3I5 starting at index 4 gives Begin(w 3, a 6), I5,
    // End(a 4).
    code_[b].a = b + 2;
  }

  void group(int depth, int32_t r, bool explicit_group) {
    if (depth + 1 > Cursor::max_depth) error("groups nested too deep");
    const int32_t b = static_cast<int32_t>(code_.size());
    code_.push_back(Ins{Op::Begin, r});
    list(depth + 1);
    const int32_t e = static_cast<int32_t>(code_.size());
    code_.push_back(Ins{Op::End, 0, 0, b});
    code_[b].a = e;
    // Only a group directly inside the outer parentheses sets the reversion point, and a later one
    // overwrites an earlier. For (A2,I6,1(T9,9I8)) the code is A, I, Begin, T, Begin, I, End, End,
    // Stop, and reversion is 2.
    if (explicit_group && depth == 1) reversion_ = b;
  }

  // 'text' or "text"; a doubled quote stands for one.
  void literal(int32_t r) {
    // i_ is on the opening quote; whichever quote it is must also close the literal.
    const char q = s_[i_++];
    const int32_t at = static_cast<int32_t>(lit_.size());
    for (;;) {
      if (i_ >= s_.size()) error("a literal is not closed");
      const char c = s_[i_++];
      if (c == q) {
        if (i_ < s_.size() && s_[i_] == q) {
          lit_.push_back(q);
          ++i_;
          continue;
        }
        break;
      }
      lit_.push_back(c);
    }
    // w is the decoded length, d the repeat count, a the offset into the pool: 'It''s' gives w 4.
    code_.push_back(Ins{Op::Lit, static_cast<int32_t>(lit_.size()) - at, r, at});
  }

  std::string_view s_;
  std::size_t i_ = 0;
  std::string& lit_;
  std::vector<Ins>& code_;
  // Begin index of the last top-level group, 0 when there is none.
  int32_t reversion_ = 0;
};

}  // namespace

Layout Layout::parse(std::string_view fmt) {
  Layout l;
  l.text_ = std::string(fmt);
  l.reversion_ = Parser(fmt, l.lit_, l.code_).run();
  for (std::size_t k = 0; k < l.code_.size(); ++k) {
    // These flags let the reader and writer stop with an error, rather than cycle through the
    // reversion point forever, when no field would take an item.
    if (!l.code_[k].data()) continue;
    l.has_data_ = true;
    if (static_cast<int32_t>(k) >= l.reversion_) l.reversion_has_data_ = true;
  }
  return l;
}

}  // namespace corvala::textio
