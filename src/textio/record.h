// Formatted records: reading and writing items under an edit-descriptor layout, the echo of
// cards to the echo log, and list-form lines for the console and diagnostics.
//
//   Writer w(io, 4, "(/,T5,'TIME=',F10.4,(T30,10F10.4))");  w << t; w.items(q, n); w.done();
//   Reader r(io, 5, "(A2,I6,1(T9,9I8))");  r >> tag >> n; r.items(ids, n); r.done();
//   read_card(io, 5, "(A2,I6,9I8)", tag, a, b, seq(&x(1), 5));   // and echo it to unit 3
//
// Items: integers, float, double, Text<N>, std::string; on output also std::string_view,
// const char* and char arrays (up to the first zero code); seq(ptr, n, stride) for slices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "state/file_units.h"
#include "state/text.h"
#include "textio/layout.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala::textio {

// n items from p, p + stride, p + 2*stride, ...
template <class T>
struct Seq {
  T* p;
  int32_t n;
  std::ptrdiff_t stride;
};
template <class T>
Seq<T> seq(T* p, int32_t n, std::ptrdiff_t stride = 1) {
  return Seq<T>{p, n, stride};
}

// What a writer makes of a value that its field cannot show as it is.
enum class Fit : uint8_t {
  cut,      // the edit rules: asterisks when too wide, rounded to the field's decimals
  grow,     // a value too wide widens its field; the rest of the record moves with it
  exact,    // as grow, and a real the field would round is written in its shortest exact form
  implied,  // as cut, but a real too wide for its F field is written rounded to the field's
            // decimals without its point where the digits fit ("101084" for 10108.4 in F6.1)
};

// A number written in full: where its field is too narrow, the field grows (Fit::grow).
template <class T>
struct Full {
  T v;
};
template <class T>
Full<T> full(T v) {
  static_assert(std::is_arithmetic_v<T>, "only numbers are written in full");
  return Full<T>{v};
}

class Writer;

namespace detail {
template <class T>
struct is_text : std::false_type {};
template <int N>
struct is_text<Text<N>> : std::true_type {};
template <class T>
struct is_seq : std::false_type {};
template <class T>
struct is_seq<Seq<T>> : std::true_type {};
template <class T>
struct is_full : std::false_type {};
template <class T>
struct is_full<Full<T>> : std::true_type {};
template <class T>
inline constexpr bool is_int_item =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;
template <class T>
inline constexpr bool always_false = false;

// Items written as text: a Text, anything that converts to a string view, a char array (up
// to its first NUL).
template <class U>
inline constexpr bool is_text_item =
    is_text<U>::value ||
    (std::is_convertible_v<const U&, std::string_view> && !std::is_array_v<U>) ||
    (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>);

template <class U>
std::string_view text_of(const U& v) {
  if constexpr (is_text<U>::value) {
    return v.view();
  } else if constexpr (std::is_array_v<U>) {
    return std::string_view(v, strnlen(v, std::extent_v<U>));
  } else {
    return std::string_view(v);
  }
}

// One run of items a reader has filled, kept so that the card can be echoed: put writes the
// item `off` elements (bytes, for text) past p.
struct EchoItem {
  void (*put)(Writer& w, const EchoItem& e, std::ptrdiff_t off);
  void* p;
  int32_t n;
  int32_t len;  // text width
  std::ptrdiff_t stride;
};
}  // namespace detail

class Writer {
 public:
  // `fit` applies to every number written (a Full item grows whatever it is).
  Writer(UnitTable& io, int unit, std::string_view fmt, Fit fit = Fit::cut);
  // Records for format_record(): appended to `out`, one string per record.
  Writer(const Layout& layout, std::vector<std::string>& out, Fit fit = Fit::cut);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // Finishes the write when done() was not called (and no exception is on its way).
  ~Writer() noexcept(false);

  template <class T>
  Writer& operator<<(const T& v) {
    using U = std::remove_cv_t<T>;
    if constexpr (detail::is_int_item<U>) {
      put_int(static_cast<int64_t>(v));
    } else if constexpr (std::is_same_v<U, float>) {
      put_float(v);
    } else if constexpr (std::is_floating_point_v<U>) {
      put_real(static_cast<double>(v));
    } else if constexpr (detail::is_text_item<U>) {
      put_text(detail::text_of(v));
    } else if constexpr (detail::is_seq<U>::value) {
      items(v.p, v.n, v.stride);
    } else if constexpr (detail::is_full<U>::value) {
      const Fit fit = fit_ == Fit::exact ? Fit::exact : Fit::grow;
      if constexpr (detail::is_int_item<decltype(v.v)>) {
        put_int_fit(static_cast<int64_t>(v.v), fit);
      } else {
        put_real_fit(static_cast<double>(v.v), std::is_same_v<decltype(v.v), float>, fit);
      }
    } else {
      static_assert(detail::always_false<U>, "not an item a record can hold");
    }
    return *this;
  }
  template <class T>
  Writer& items(const T* p, int32_t n, std::ptrdiff_t stride = 1) {
    for (int32_t k = 0; k < n; ++k) *this << p[k * stride];
    return *this;
  }
  // Ends the write: the layout runs on to its next field or its end (writing literals,
  // spacing and record breaks on the way) and the last record is written.
  void done();

  void put_int(int64_t v) { put_int_fit(v, fit_); }
  void put_real(double v) { put_real_fit(v, false, fit_); }
  void put_float(float v) { put_real_fit(v, true, fit_); }
  void put_text(std::string_view s);
  // Whether a field or text was placed after a grown field of its record, so out of the
  // columns its layout gives it.
  bool moved() const { return moved_; }

 private:
  const Ins& next_field();
  bool advance(bool have_item);
  void end_record();
  char* field(int32_t w);
  void put_int_fit(int64_t v, Fit fit);
  void put_real_fit(double v, bool single, Fit fit);
  void widen(int32_t w, const char* text, int32_t n);

  const Layout* lay_;
  UnitTable* io_ = nullptr;
  detail::Unit* unit_ = nullptr;
  std::vector<std::string>* lines_ = nullptr;
  std::string* buf_;
  std::string own_;
  std::size_t start_ = 0;  // where the current record begins in *buf_
  int32_t pos_ = 0;        // current column, 0-based
  int32_t shift_ = 0;      // columns the grown fields of this record added: T moves by them
  Cursor cur_;
  Fit fit_ = Fit::cut;
  bool done_ = false;
  bool moved_ = false;
  int uncaught_;
};

// Text a read left after the last field it took on one of its records: the record's number in
// its file and the first and last columns (1-based) of that text, blanks around it excluded.
struct Unread {
  int64_t record;
  int32_t first, last;
};

struct ReadOptions {
  bool eof_ok = false;             // end of file is a status (eof()) instead of a stop
  bool echo = false;               // write the items to the echo log at done()
  std::string_view echo_fmt = {};  // the echo layout; empty: the layout read with
  int echo_to = kEchoLog;
};

namespace detail {
// The writers of echoed items, one for each kind a reader fills.
template <class U>
void echo_int(Writer& w, const EchoItem& e, std::ptrdiff_t off) {
  w.put_int(static_cast<const U*>(e.p)[off]);
}
template <class U>
void echo_real(Writer& w, const EchoItem& e, std::ptrdiff_t off) {
  w << static_cast<const U*>(e.p)[off];
}
inline void echo_text(Writer& w, const EchoItem& e, std::ptrdiff_t off) {
  w.put_text(
      std::string_view(static_cast<const char*>(e.p) + off, static_cast<std::size_t>(e.len)));
}
inline void echo_str(Writer& w, const EchoItem& e, std::ptrdiff_t off) {
  w.put_text(static_cast<const std::string*>(e.p)[off]);
}
}  // namespace detail

class Reader {
 public:
  // Reads the first record at once. At end of file: a stop naming the file, unless
  // opt.eof_ok, when eof() is true and nothing was consumed.
  Reader(UnitTable& io, int unit, std::string_view fmt, ReadOptions opt = {});
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() noexcept(false);

  template <class T>
  Reader& operator>>(T&& v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (detail::is_seq<U>::value) {
      items(v.p, v.n, v.stride);
    } else {
      static_assert(std::is_lvalue_reference_v<T>, "read into a variable");
      get_one(v, 1);
    }
    return *this;
  }
  template <class T>
  Reader& items(T* p, int32_t n, std::ptrdiff_t stride = 1) {
    if (n <= 0) return *this;
    if (echo_) note(p, n, stride);
    for (int32_t k = 0; k < n && !eof_; ++k) get_value(p[k * stride]);
    return *this;
  }
  // Ends the read (the rest of the record is ignored) and writes the echo when asked for.
  // Returns false when the end of file was met (eof_ok only).
  bool done();
  bool eof() const { return eof_; }
  // After done(): each record of the read that holds text beyond the last field taken on it.
  const std::vector<Unread>& unread() const { return unread_; }
  // Whether field `k` of the read (0 the first field taken) lay wholly beyond the end of its
  // record's text: nothing was given there, and it read as blank.
  bool absent(int32_t k) const;

  void get_int(int64_t& v);
  void get_real(float& v);
  void get_real(double& v);
  void get_text(char* p, int32_t n);  // a fixed-width text of n characters
  void get_string(std::string& s);

 private:
  template <class T>
  void get_one(T& v, int32_t) {
    if (echo_) note(&v, 1, 1);
    get_value(v);
  }
  template <class T>
  void get_value(T& v) {
    using U = std::remove_cv_t<T>;
    if (eof_) return;
    if constexpr (detail::is_int_item<U>) {
      int64_t x = 0;
      get_int(x);
      if (!eof_) v = narrow<U>(x);
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
      get_real(v);
    } else if constexpr (detail::is_text<U>::value) {
      get_text(v.c, U::width);
    } else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_extent_t<U>, char>) {
      get_text(v, static_cast<int32_t>(std::extent_v<U>));
    } else if constexpr (std::is_same_v<U, std::string>) {
      get_string(v);
    } else {
      static_assert(detail::always_false<U>, "not an item a record can fill");
    }
  }
  template <class U>
  U narrow(int64_t x) {
    if (x < static_cast<int64_t>(std::numeric_limits<U>::min()) ||
        x > static_cast<int64_t>(std::numeric_limits<U>::max()))
      bad_field("integer out of range");
    return static_cast<U>(x);
  }
  template <class T>
  void note(T* p, int32_t n, std::ptrdiff_t stride) {
    using U = std::remove_cv_t<T>;
    detail::EchoItem e{};
    e.p = const_cast<U*>(p);
    e.n = n;
    e.stride = stride;
    if constexpr (detail::is_int_item<U>) {
      e.put = &detail::echo_int<std::make_signed_t<U>>;
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
      e.put = &detail::echo_real<U>;
    } else if constexpr (detail::is_text<U>::value) {
      e.put = &detail::echo_text;
      e.len = U::width;
      e.stride = stride * static_cast<std::ptrdiff_t>(sizeof(U));
    } else if constexpr (std::is_array_v<U>) {
      e.put = &detail::echo_text;
      e.len = static_cast<int32_t>(std::extent_v<U>);
      e.stride = stride * static_cast<std::ptrdiff_t>(sizeof(U));
    } else {
      e.put = &detail::echo_str;
    }
    echo_items_.push_back(e);
  }
  const Ins& next_field();
  bool advance(bool have_item);
  bool next_record();
  [[noreturn]] void bad_field(std::string_view what);
  std::string_view take(int32_t w);
  void write_echo();
  void echo_items(Writer& w) const;

  UnitTable& io_;
  detail::Unit* unit_;
  const Layout* lay_;
  ReadOptions opt_;
  std::string_view rec_;  // the current record
  int32_t pos_ = 0;       // current column, 0-based
  int32_t fcol_ = 0;      // first column (0-based) and width of the last field taken
  int32_t fwidth_ = 0;
  std::string_view ftext_;  // the last field taken
  int32_t far_ = 0;         // end column (0-based, exclusive) of the fields taken on the record
  int32_t taken_ = 0;       // fields taken so far in the read
  bool held_ = false;       // a record is current
  std::vector<int32_t> absent_;
  std::vector<Unread> unread_;
  void note_unread();
  Cursor cur_;
  bool eof_ = false;
  bool echo_ = false;
  bool done_ = false;
  int uncaught_;
  std::vector<detail::EchoItem> echo_items_;
};

// ---- one-call forms -------------------------------------------------------------------

template <class... T>
void write(UnitTable& io, int unit, std::string_view fmt, const T&... items) {
  Writer w(io, unit, fmt);
  ((void)(w << items), ...);
  w.done();
}
// As write, with `fit` for every number written.
template <class... T>
void write_fit(UnitTable& io, int unit, std::string_view fmt, Fit fit, const T&... items) {
  Writer w(io, unit, fmt, fit);
  ((void)(w << items), ...);
  w.done();
}

// Writes the items of a card as its echo: every number so that it reads back as the value
// written (Fit::exact).
template <class... T>
void write_echo(UnitTable& io, int unit, std::string_view fmt, const T&... items) {
  Writer w(io, unit, fmt, Fit::exact);
  ((void)(w << items), ...);
  w.done();
}

// Reads one record (and its continuations); end of file ends the run with a message.
template <class... T>
void read(UnitTable& io, int unit, std::string_view fmt, T&&... items) {
  Reader r(io, unit, fmt);
  ((void)(r >> std::forward<T>(items)), ...);
  r.done();
}

// As read(), but returns false at end of file (the items then keep their values).
template <class... T>
bool try_read(UnitTable& io, int unit, std::string_view fmt, T&&... items) {
  Reader r(io, unit, fmt, ReadOptions{.eof_ok = true});
  ((void)(r >> std::forward<T>(items)), ...);
  return r.done();
}

// Reads a card and writes the same items to the echo log under the same layout.
template <class... T>
void read_card(UnitTable& io, int unit, std::string_view fmt, T&&... items) {
  Reader r(io, unit, fmt, ReadOptions{.echo = true});
  ((void)(r >> std::forward<T>(items)), ...);
  r.done();
}

// Reads a card and echoes it under another layout.
template <class... T>
void read_card_echo(UnitTable& io, int unit, std::string_view fmt, std::string_view echo_fmt,
                    T&&... items) {
  Reader r(io, unit, fmt, ReadOptions{.echo = true, .echo_fmt = echo_fmt});
  ((void)(r >> std::forward<T>(items)), ...);
  r.done();
}

// As read_card(), but returns false (and echoes nothing) at end of file.
template <class... T>
bool try_read_card(UnitTable& io, int unit, std::string_view fmt, T&&... items) {
  Reader r(io, unit, fmt, ReadOptions{.eof_ok = true, .echo = true});
  ((void)(r >> std::forward<T>(items)), ...);
  return r.done();
}

// Reads one comment line under (1X); nothing is echoed.
void skip_comment(UnitTable& io, int unit);
// The same, returning the text of the line.
std::string read_comment(UnitTable& io, int unit);

// The next record of `unit` (the `ahead`-th next), left unread (empty past the end of the
// file).
std::string peek_record(UnitTable& io, int unit, int32_t ahead = 1);
// Whether every record of the input `unit` has been read.
bool at_end(UnitTable& io, int unit);

// ---- list-form lines --------------------------------------------------------------------

// Builds one list-form line: a leading blank, then the items separated by blanks; texts as
// they stand, integers right-justified in 11 columns, reals in their shortest exact form
// (float or double precision) right-justified in 15 columns.
class ListLine {
 public:
  template <class T>
  ListLine& operator<<(const T& v) {
    using U = std::remove_cv_t<T>;
    if constexpr (detail::is_int_item<U>) {
      put_int(static_cast<int64_t>(v));
    } else if constexpr (std::is_same_v<U, float>) {
      put_float(v);
    } else if constexpr (std::is_floating_point_v<U>) {
      put_double(static_cast<double>(v));
    } else if constexpr (detail::is_text_item<U>) {
      put_text(detail::text_of(v));
    } else if constexpr (detail::is_seq<U>::value) {
      for (int32_t k = 0; k < v.n; ++k) *this << v.p[k * v.stride];
    } else {
      static_assert(detail::always_false<U>, "not an item a line can hold");
    }
    return *this;
  }
  void put_int(int64_t v);
  void put_float(float v);
  void put_double(double v);
  void put_text(std::string_view s);
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// A list-form line on the console.
template <class... T>
void console(UnitTable& io, const T&... items) {
  ListLine l;
  ((void)(l << items), ...);
  io.console() << l.str() << '\n';
}

// A list-form line as a record of a file unit.
template <class... T>
void list_line(UnitTable& io, int unit, const T&... items) {
  ListLine l;
  ((void)(l << items), ...);
  io.write_record(unit, l.str());
}

// Reads the items from `record`, one record given as text, as a card of a deck is read under
// `fmt`; false when a field is malformed or the layout runs past the record.
template <class... T>
bool parse_record(std::string_view record, std::string_view fmt, T&&... items) {
  UnitTable scratch;
  scratch.open_string(0, record);
  try {
    read(scratch, 0, fmt, std::forward<T>(items)...);
  } catch (const StopRun&) {
    return false;
  }
  return true;
}

// The records that `fmt` makes of the items (for tests and for text built before writing),
// with `fit` for every number written.
template <class... T>
std::vector<std::string> format_record_fit(std::string_view fmt, Fit fit, const T&... items) {
  std::vector<std::string> out;
  const Layout lay = Layout::parse(fmt);
  Writer w(lay, out, fit);
  ((void)(w << items), ...);
  w.done();
  return out;
}

template <class... T>
std::vector<std::string> format_record(std::string_view fmt, const T&... items) {
  return format_record_fit(fmt, Fit::cut, items...);
}

}  // namespace corvala::textio
