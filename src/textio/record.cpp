#include "textio/record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>

#include "textio/edit.h"
#include "textio/stop.h"
#include "textio/unit_detail.h"

namespace corvala::textio {

namespace {

// A nonzero value read into the model lies between 1.0E-15 and 1.0E+10 in magnitude: no
// length, discharge, load or time of a river is outside, and products and powers of values
// inside stay finite and nonzero in 32-bit reals (a value beyond would end as a silent NaN).
bool within_model_range(double v, const char*& why) {
  const double a = std::fabs(v);
  if (a == 0.0 || (a >= 1.0e-15 && a <= 1.0e10)) return true;
  why = a > 1.0e10 ? "magnitude above 1.0E+10" : "magnitude below 1.0E-15";
  return false;
}

const char* descriptor_name(Op op) {
  switch (op) {
    case Op::I:
      return "an I";
    case Op::F:
      return "an F";
    case Op::E:
      return "an E";
    case Op::G:
      return "a G";
    case Op::A:
      return "an A";
    default:
      return "a";
  }
}

[[noreturn]] void mismatch(const Layout& lay, Op op, const char* item) {
  fail(std::string("layout ") + lay.text() + " has " + descriptor_name(op) + " field for " + item);
}

// At the end of a group: the group runs again from its first item, or is left.
void end_group(Cursor& c) {
  if (--c.left[c.depth - 1] > 0) {
    c.pc = c.begin[c.depth - 1] + 1;
  } else {
    --c.depth;
    ++c.pc;
  }
}

// Steps through the layout up to its next field (returns true) or, when no item is left, up
// to its next field or its end (returns false). Space, tab, record and literal actions
// are the caller's; `at_stop` reports the end of the layout while items remain.
template <class Act>
bool step(const Layout& lay, Cursor& c, bool have_item, Act&& act) {
  for (;;) {
    const Ins& in = lay.at(c.pc);
    switch (in.op) {
      case Op::I:
      case Op::F:
      case Op::E:
      case Op::G:
      case Op::A:
        return have_item;
      case Op::Begin:
        if (in.w <= 0) {
          c.pc = in.a + 1;
        } else {
          c.begin[c.depth] = c.pc;
          c.left[c.depth] = in.w;
          ++c.depth;
          ++c.pc;
        }
        break;
      case Op::End:
        end_group(c);
        break;
      case Op::Stop:
        if (!have_item) return false;
        if (!lay.reversion_has_data()) {
          fail("layout " + lay.text() + " has no field for the items written or read");
        }
        act(in);
        c.depth = 0;
        c.pc = lay.reversion();
        break;
      default:
        act(in);
        ++c.pc;
        break;
    }
  }
}

}  // namespace

// ---- Writer -----------------------------------------------------------------------------

Writer::Writer(UnitTable& io, int unit, std::string_view fmt, Fit fit)
    : lay_(&io.layout(fmt)), io_(&io), fit_(fit), uncaught_(std::uncaught_exceptions()) {
  unit_ = &io.output_unit(unit);
  buf_ = &unit_->out;
  start_ = buf_->size();
}

Writer::Writer(const Layout& layout, std::vector<std::string>& out, Fit fit)
    : lay_(&layout), lines_(&out), buf_(&own_), fit_(fit), uncaught_(std::uncaught_exceptions()) {}

Writer::~Writer() noexcept(false) {
  if (!done_ && std::uncaught_exceptions() == uncaught_) done();
}

bool Writer::advance(bool have_item) {
  return step(*lay_, cur_, have_item, [this](const Ins& in) {
    switch (in.op) {
      case Op::X: {
        pos_ += in.w;
        const std::size_t need = start_ + static_cast<std::size_t>(pos_);
        if (buf_->size() < need) buf_->resize(need, ' ');
        break;
      }
      case Op::T:
        pos_ = in.w - 1 + shift_;
        break;
      case Op::Lit: {
        const std::string_view s = lay_->literal(in);
        for (int32_t k = 0; k < in.d; ++k) {
          std::memcpy(field(in.w), s.data(), s.size());
        }
        break;
      }
      case Op::Slash:
      case Op::Stop:
        end_record();
        break;
      default:
        break;
    }
  });
}

const Ins& Writer::next_field() {
  // The common cases without the general walk: a field next, or a repeated field again.
  const Ins* in = &lay_->at(cur_.pc);
  if (in->op == Op::End) {
    end_group(cur_);
    in = &lay_->at(cur_.pc);
  }
  if (in->data()) {
    ++cur_.pc;
    return *in;
  }
  if (!lay_->has_data()) fail("layout " + lay_->text() + " has no field for the items written");
  advance(true);
  return lay_->at(cur_.pc++);
}

char* Writer::field(int32_t w) {
  const std::size_t at = start_ + static_cast<std::size_t>(pos_);
  const std::size_t need = at + static_cast<std::size_t>(w);
  if (buf_->size() < need) buf_->resize(need, ' ');
  if (shift_ > 0) moved_ = true;
  pos_ += w;
  return buf_->data() + at;
}

void Writer::end_record() {
  if (lines_ != nullptr) {
    lines_->push_back(*buf_);
    buf_->clear();
  } else {
    buf_->push_back('\n');
    ++unit_->records;
    if (buf_->size() >= detail::Unit::flush_at) detail::flush_output(*unit_);
  }
  start_ = buf_->size();
  pos_ = 0;
  shift_ = 0;
}

namespace {

void real_field(const Ins& in, char* out, int32_t w, double v) {
  switch (in.op) {
    case Op::F:
      edit::f_field(out, w, in.d, v);
      break;
    case Op::E:
      edit::e_field(out, w, in.d, v);
      break;
    default:
      edit::g_field(out, w, in.d, v);
      break;
  }
}

// A field the edit filled with asterisks: the value did not fit.
bool overflowed(const char* out) { return out[0] == '*'; }

// How far a field may grow: enough for the digits of any float and any field's decimals.
constexpr int32_t kGrowBy = 330;

}  // namespace

// The field of width w just written becomes the n characters of text: right-justified when
// they fit, else the field grows to hold them and the rest of the record moves along.
void Writer::widen(int32_t w, const char* text, int32_t n) {
  const std::size_t at = start_ + static_cast<std::size_t>(pos_ - w);
  if (n <= w) {
    std::memset(buf_->data() + at, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(buf_->data() + at + (w - n), text, static_cast<std::size_t>(n));
    return;
  }
  const std::size_t need = at + static_cast<std::size_t>(n);
  if (buf_->size() < need) buf_->resize(need, ' ');
  std::memcpy(buf_->data() + at, text, static_cast<std::size_t>(n));
  pos_ += n - w;
  shift_ += n - w;
}

void Writer::put_int_fit(int64_t v, Fit fit) {
  const Ins& in = next_field();
  if (in.op != Op::I && in.op != Op::G) mismatch(*lay_, in.op, "an integer");
  char* out = field(in.w);
  edit::int_field(out, in.w, v);
  if (fit == Fit::cut || fit == Fit::implied || !overflowed(out)) return;
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  widen(in.w, buf, static_cast<int32_t>(r.ptr - buf));
}

void Writer::put_real_fit(double v, bool single, Fit fit) {
  const Ins& in = next_field();
  if (in.op != Op::F && in.op != Op::E && in.op != Op::G) mismatch(*lay_, in.op, "a real");
  char* out = field(in.w);
  real_field(in, out, in.w, v);
  if (fit == Fit::cut || !std::isfinite(v)) return;
  if (fit == Fit::implied) {
    if (!overflowed(out) || in.op != Op::F) return;
    const double scale = std::pow(10.0, in.d);
    const double r = std::nearbyint(v * scale) / scale;
    char buf[56];
    const int32_t n = edit::exact_text(buf, single ? static_cast<float>(r) : r, single, in.w, in.d);
    if (n <= in.w) widen(in.w, buf, n);
    return;
  }
  if (fit == Fit::exact &&
      !edit::reads_back(std::string_view(out, static_cast<std::size_t>(in.w)), in.d, v, single)) {
    char buf[56];
    widen(in.w, buf, edit::exact_text(buf, v, single, in.w, in.d));
    return;
  }
  if (!overflowed(out)) return;
  // The least width at which the field's own edit holds the value.
  std::string wide(static_cast<std::size_t>(in.w + kGrowBy), ' ');
  for (int32_t w = in.w + 1; w <= in.w + kGrowBy; ++w) {
    real_field(in, wide.data(), w, v);
    if (!overflowed(wide.data())) {
      widen(in.w, wide.data(), w);
      return;
    }
  }
}

void Writer::put_text(std::string_view s) {
  const Ins& in = next_field();
  if (in.op != Op::A) mismatch(*lay_, in.op, "a text");
  const int32_t n = static_cast<int32_t>(s.size());
  if (in.w == 0) {
    std::memcpy(field(n), s.data(), s.size());
  } else if (in.w <= n) {
    std::memcpy(field(in.w), s.data(), static_cast<std::size_t>(in.w));
  } else {
    char* p = field(in.w);
    std::memset(p, ' ', static_cast<std::size_t>(in.w - n));
    std::memcpy(p + (in.w - n), s.data(), s.size());
  }
}

void Writer::done() {
  if (done_) return;
  done_ = true;
  advance(false);
  end_record();
}

// ---- Reader -----------------------------------------------------------------------------

Reader::Reader(UnitTable& io, int unit, std::string_view fmt, ReadOptions opt)
    : io_(io),
      unit_(&io.input_unit(unit)),
      lay_(&io.layout(fmt)),
      opt_(opt),
      echo_(opt.echo),
      uncaught_(std::uncaught_exceptions()) {
  next_record();
}

Reader::~Reader() noexcept(false) {
  if (!done_ && std::uncaught_exceptions() == uncaught_) done();
}

bool Reader::next_record() {
  detail::Unit& u = *unit_;
  note_unread();
  if (!detail::next_line(u.in, u.in_pos, rec_)) {
    if (opt_.eof_ok) {
      eof_ = true;
      return false;
    }
    fail("end of " + detail::describe(u) + " after record " + std::to_string(u.records) +
         ": a record was expected for layout " + lay_->text());
  }
  ++u.records;
  pos_ = 0;
  far_ = 0;
  held_ = true;
  return true;
}

void Reader::note_unread() {
  if (!held_) return;
  held_ = false;
  const auto from = static_cast<std::size_t>(far_);
  if (from >= rec_.size()) return;
  const std::string_view rest = rec_.substr(from);
  const std::size_t a = rest.find_first_not_of(' ');
  if (a == std::string_view::npos) return;
  const std::size_t b = rest.find_last_not_of(' ');
  unread_.push_back(
      {unit_->records, static_cast<int32_t>(from + a + 1), static_cast<int32_t>(from + b + 1)});
}

bool Reader::absent(int32_t k) const {
  return std::find(absent_.begin(), absent_.end(), k) != absent_.end();
}

bool Reader::advance(bool have_item) {
  return step(*lay_, cur_, have_item, [this](const Ins& in) {
    if (eof_) return;
    switch (in.op) {
      case Op::X:
        pos_ += in.w;
        break;
      case Op::T:
        pos_ = in.w - 1;
        break;
      case Op::Lit:
        pos_ += in.w * in.d;
        break;
      case Op::Slash:
      case Op::Stop:
        next_record();
        break;
      default:
        break;
    }
  });
}

const Ins& Reader::next_field() {
  if (!lay_->has_data()) fail("layout " + lay_->text() + " has no field for the items read");
  advance(true);
  return lay_->at(cur_.pc++);
}

std::string_view Reader::take(int32_t w) {
  const int32_t len = static_cast<int32_t>(rec_.size());
  fcol_ = pos_;
  const int32_t a = std::min(pos_, len);
  const int32_t b = std::min(pos_ + w, len);
  if (pos_ >= len) absent_.push_back(taken_);
  ++taken_;
  pos_ += w;
  far_ = std::max(far_, pos_);
  ftext_ = rec_.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  fwidth_ = w;
  return ftext_;
}

void Reader::bad_field(std::string_view what) {
  fail(std::string(what) + " in " + detail::describe(*unit_) + ", record " +
       std::to_string(unit_->records) + ", columns " + std::to_string(fcol_ + 1) + "-" +
       std::to_string(fcol_ + fwidth_) + ": \"" + std::string(ftext_) + "\" (layout " +
       lay_->text() + ")");
}

void Reader::get_int(int64_t& v) {
  const Ins& in = next_field();
  if (eof_) return;
  if (in.op != Op::I && in.op != Op::G) mismatch(*lay_, in.op, "an integer");
  const char* why = "";
  if (!edit::parse_int(take(in.w), v, why))
    bad_field(std::string("bad integer field (") + why + ")");
}

void Reader::get_real(float& v) {
  const Ins& in = next_field();
  if (eof_) return;
  if (in.op != Op::F && in.op != Op::E && in.op != Op::G) mismatch(*lay_, in.op, "a real");
  const char* why = "";
  if (!edit::parse_real(take(in.w), in.d, v, why) || !within_model_range(v, why))
    bad_field(std::string("bad real field (") + why + ")");
}

void Reader::get_real(double& v) {
  const Ins& in = next_field();
  if (eof_) return;
  if (in.op != Op::F && in.op != Op::E && in.op != Op::G) mismatch(*lay_, in.op, "a real");
  const char* why = "";
  if (!edit::parse_real(take(in.w), in.d, v, why) || !within_model_range(v, why))
    bad_field(std::string("bad real field (") + why + ")");
}

void Reader::get_text(char* p, int32_t n) {
  const Ins& in = next_field();
  if (eof_) return;
  if (in.op != Op::A) mismatch(*lay_, in.op, "a text");
  const int32_t w = in.w == 0 ? n : in.w;
  const std::string_view f = take(w);  // may be short: the rest reads as blanks
  const int32_t flen = static_cast<int32_t>(f.size());
  // w >= n keeps the rightmost n columns; w < n fills the first w and pads with blanks.
  const int32_t from = w >= n ? w - n : 0;
  const int32_t count = w >= n ? n : w;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t col = from + k;
    p[k] = (k < count && col < flen) ? f[static_cast<std::size_t>(col)] : ' ';
  }
}

void Reader::get_string(std::string& s) {
  const Ins& in = next_field();
  if (eof_) return;
  if (in.op != Op::A) mismatch(*lay_, in.op, "a text");
  if (in.w == 0) {
    // A alone: the rest of the record.
    s.assign(take(std::max<int32_t>(0, static_cast<int32_t>(rec_.size()) - pos_)));
    return;
  }
  const std::string_view f = take(in.w);
  s.assign(f);
  s.resize(static_cast<std::size_t>(in.w), ' ');
}

bool Reader::done() {
  if (done_) return !eof_;
  done_ = true;
  if (!eof_) advance(false);
  if (!eof_) note_unread();
  if (!eof_ && echo_) write_echo();
  return !eof_;
}

void Reader::echo_items(Writer& w) const {
  for (const detail::EchoItem& e : echo_items_)
    for (int32_t k = 0; k < e.n; ++k) e.put(w, e, k * e.stride);
  w.done();
}

// The echo under its own layout; where a value too wide for its echo field would move the
// fields after it out of their columns, the card's echo takes the layout it was read with,
// whose fields held every value.
void Reader::write_echo() {
  if (opt_.echo_fmt.empty() || opt_.echo_fmt == lay_->text()) {
    Writer w(io_, opt_.echo_to, lay_->text(), Fit::exact);
    echo_items(w);
    return;
  }
  std::vector<std::string> lines;
  bool moved = false;
  {
    Writer w(io_.layout(opt_.echo_fmt), lines, Fit::exact);
    echo_items(w);
    moved = w.moved();
  }
  if (moved) {
    lines.clear();
    Writer w(*lay_, lines, Fit::exact);
    echo_items(w);
  }
  Writer out(io_, opt_.echo_to, "(A)");
  for (const std::string& line : lines) out.put_text(line);
  out.done();
}

void skip_comment(UnitTable& io, int unit) {
  Reader r(io, unit, "(1X)");
  r.done();
}

std::string read_comment(UnitTable& io, int unit) {
  std::string text;
  {
    Reader r(io, unit, "(A)", ReadOptions{.eof_ok = true});
    r >> text;
    if (r.done()) return text;
  }
  skip_comment(io, unit);  // at the end of the file: the stop names the comment's layout
  return text;
}

std::string peek_record(UnitTable& io, int unit, int32_t ahead) {
  const detail::Unit& u = io.input_unit(unit);
  std::size_t at = u.in_pos;
  std::string_view line;
  for (int32_t k = 1; k <= ahead; ++k)
    if (!detail::next_line(u.in, at, line)) return std::string();
  return std::string(line);
}

bool at_end(UnitTable& io, int unit) {
  const detail::Unit& u = io.input_unit(unit);
  std::size_t at = u.in_pos;
  std::string_view line;
  return !detail::next_line(u.in, at, line);
}

// ---- list-form lines --------------------------------------------------------------------

namespace {
void right(std::string& s, const char* p, std::size_t n, std::size_t w) {
  s.push_back(' ');
  if (n < w) s.append(w - n, ' ');
  s.append(p, n);
}
}  // namespace

void ListLine::put_int(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  right(s_, buf, static_cast<std::size_t>(r.ptr - buf), 11);
}

void ListLine::put_float(float v) {
  char buf[48];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  right(s_, buf, static_cast<std::size_t>(r.ptr - buf), 15);
}

void ListLine::put_double(double v) {
  char buf[48];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  right(s_, buf, static_cast<std::size_t>(r.ptr - buf), 15);
}

void ListLine::put_text(std::string_view t) {
  s_.push_back(' ');
  s_.append(t);
}

}  // namespace corvala::textio
