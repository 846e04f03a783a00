#include "textio/edit.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace corvala::textio::edit {

namespace {

// 10^n, exact up to 10^22 (the common widths) without calling pow for every field.
double pow10(int32_t n) {
  static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return n <= 22 ? exact[n] : std::pow(10.0, n);
}

void stars(char* out, int32_t w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Right-justifies s (of length n) in w columns, or w asterisks when it is longer.
void justify(char* out, int32_t w, const char* s, int32_t n) {
  if (n > w) {
    stars(out, w);
    return;
  }
  std::memset(out, ' ', static_cast<std::size_t>(w - n));
  std::memcpy(out + (w - n), s, static_cast<std::size_t>(n));
}

// NaN and infinities, as the fixed and exponent forms write them.
void special(char* out, int32_t w, double v) {
  if (std::isnan(v)) {
    justify(out, w, "NaN", 3);
  } else if (v > 0) {
    if (w >= 8) {
      justify(out, w, "Infinity", 8);
    } else {
      justify(out, w, "Inf", 3);
    }
  } else {
    if (w >= 9) {
      justify(out, w, "-Infinity", 9);
    } else {
      justify(out, w, "-Inf", 4);
    }
  }
}

// Writes s, which holds a zero before its decimal point when `opt_zero` is set: the zero is
// dropped when only that makes the text fit.
void fit(char* out, int32_t w, char* s, int32_t n, int32_t zero_at, bool opt_zero) {
  if (n > w && opt_zero) {
    std::memmove(s + zero_at, s + zero_at + 1, static_cast<std::size_t>(n - zero_at - 1));
    --n;
  }
  justify(out, w, s, n);
}

// Sign, decimal digits and exponent of v != 0 rounded to d significant digits:
// v ~ 0.D1..Dd x 10^k.
struct Sci {
  bool neg;
  char digits[64];
  int32_t k;
};
// The digits and exponent in double arithmetic where the rounding is certain; false when
// to_chars must decide. The exponent k is guessed from the binary exponent and the scaled
// value x = |v| x 10^(d-k) taken with one correct rounding (10^|d-k| is exact up to 10^22).
// Below 2^52 every bound used is a double: 10^(d-1), 10^d and every half q + 1/2. Rounding
// never passes a double, so x < 10^d means the exact value is below 10^d, x > 10^(d-1) means
// it is above 10^(d-1) (k is right), and x lies on the same side of every half as the exact
// value or on the half itself (a tie, or one made by the scaling: to_chars decides). When
// x = 10^(d-1) the exact value is within 2^-7 of it: either k is right and it rounds to
// 10^(d-1), or k is one too high and ten times it rounds up to 10^d; both give 0.10..0 x 10^k.
bool scientific_fast(double v, int32_t d, Sci& s) {
  if (d > 15) return false;
  const auto bits = std::bit_cast<uint64_t>(v);
  const int32_t biased = static_cast<int32_t>(bits >> 52 & 0x7ff);
  if (biased == 0) return false;  // subnormal
  // floor(e2 log10 2) for the binary exponent e2; a wrong guess only sends v to to_chars.
  const int32_t t = ((biased - 1023) * 78913) >> 18;
  const double a = std::fabs(v);
  const auto scale = [&](int32_t p) { return p >= 0 ? a * pow10(p) : a / pow10(-p); };
  int32_t k = t + 1;
  if (d - k > 22 || k - d > 21) return false;
  double x = scale(d - k);
  const double top = pow10(d);
  if (x >= top) {
    ++k;
    x = scale(d - k);
  }
  if (!(x >= pow10(d - 1) && x < top)) return false;
  auto q = static_cast<uint64_t>(x);
  const double frac = x - static_cast<double>(q);  // exact
  if (frac == 0.5) return false;
  if (frac > 0.5) ++q;
  if (static_cast<double>(q) == top) {  // rounded up to the next decade
    q /= 10;
    ++k;
  }
  s.neg = std::signbit(v);
  for (int32_t i = d - 1; i >= 0; --i) {
    s.digits[i] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  s.k = k;
  return true;
}

void scientific(double v, int32_t d, Sci& s) {
  if (scientific_fast(v, d, s)) return;
  char buf[128];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, d - 1);
  const char* p = buf;
  s.neg = *p == '-';
  if (s.neg) ++p;
  int32_t n = 0;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') s.digits[n++] = *p;
  }
  ++p;  // 'e'
  int32_t e = 0;
  std::from_chars(*p == '+' ? p + 1 : p, r.ptr, e);
  s.k = e + 1;
}

// The fixed form of v to d decimals (what to_chars writes: sign, digits, point unless d is 0)
// into buf, in double arithmetic for the common case. |v| x 10^d is scaled with one correct
// rounding; below 2^52 every half k + 1/2 is a double, and rounding never passes a double,
// so the scaled value lies on the same side of each half as the exact one, or on the half
// itself. That case (a tie, or one made by the scaling) and values too large to scale go to
// to_chars. Returns the length, or -1 when to_chars must decide.
int32_t fixed_text(char* buf, double v, int32_t d) {
  if (d > 15) return -1;
  const double s = std::fabs(v) * pow10(d);
  if (!(s < 0x1p52)) return -1;
  const double whole = std::floor(s);
  const double frac = s - whole;  // exact
  if (frac == 0.5) return -1;
  uint64_t q = static_cast<uint64_t>(whole) + (frac > 0.5 ? 1u : 0u);
  char digits[24];  // least significant first, at least d + 1 of them
  int32_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + q % 10);
    q /= 10;
  } while (q != 0);
  while (n < d + 1) digits[n++] = '0';
  int32_t len = 0;
  if (std::signbit(v)) buf[len++] = '-';
  while (n > d) buf[len++] = digits[--n];
  if (d > 0) {
    buf[len++] = '.';
    while (n > 0) buf[len++] = digits[--n];
  }
  return len;
}

// A value the E and G edits cannot write, or a digit count outside 1..40: the field is
// written here (the special text, or asterisks) and true returned.
inline bool unwritable_by_e_or_g(char* out, int32_t w, int32_t d, double v) {
  if (!std::isfinite(v)) {
    special(out, w, v);
    return true;
  }
  if (d < 1 || d > 40) {
    stars(out, w);
    return true;
  }
  return false;
}

}  // namespace

void int_field(char* out, int32_t w, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  justify(out, w, buf, static_cast<int32_t>(r.ptr - buf));
}

void f_field(char* out, int32_t w, int32_t d, double v) {
  if (!std::isfinite(v)) {
    special(out, w, v);
    return;
  }
  // A value of w or more integer digits can never fit; this also bounds the text below.
  if (w <= d || std::fabs(v) >= pow10(w)) {
    stars(out, w);
    return;
  }
  char buf[2 * 256 + 16];
  int32_t n = fixed_text(buf, v, d);
  if (n < 0) {
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, d);
    if (r.ec != std::errc()) {
      stars(out, w);
      return;
    }
    n = static_cast<int32_t>(r.ptr - buf);
  }
  if (d == 0) buf[n++] = '.';
  const int32_t zero_at = buf[0] == '-' ? 1 : 0;
  // The zero before the point is optional, except when nothing would follow the point.
  const bool opt_zero = d > 0 && buf[zero_at] == '0' && buf[zero_at + 1] == '.';
  fit(out, w, buf, n, zero_at, opt_zero);
}

void e_field(char* out, int32_t w, int32_t d, double v) {
  if (unwritable_by_e_or_g(out, w, d, v)) return;
  Sci s;
  if (v == 0) {
    s.neg = std::signbit(v);
    std::fill_n(s.digits, d, '0');
    s.k = 0;
  } else {
    scientific(v, d, s);
  }
  const int32_t ae = s.k < 0 ? -s.k : s.k;
  // Sign, "0.", the digits and four characters of exponent; the zero is dropped when only
  // that makes the text fit.
  const int32_t n = (s.neg ? 1 : 0) + 2 + d + 4;
  const bool zero = n <= w;
  const int32_t len = zero ? n : n - 1;
  if (ae > 999 || len > w) {
    stars(out, w);
    return;
  }
  char* p = std::fill_n(out, w - len, ' ');
  if (s.neg) *p++ = '-';
  if (zero) *p++ = '0';
  *p++ = '.';
  p = std::copy_n(s.digits, d, p);
  if (ae <= 99) *p++ = 'E';
  *p++ = s.k < 0 ? '-' : '+';
  if (ae > 99) *p++ = static_cast<char>('0' + ae / 100);
  *p++ = static_cast<char>('0' + ae / 10 % 10);
  *p = static_cast<char>('0' + ae % 10);
}

void g_field(char* out, int32_t w, int32_t d, double v) {
  if (unwritable_by_e_or_g(out, w, d, v)) return;
  int32_t k = 1;  // a zero takes the fixed form with d-1 decimals
  if (v != 0) {
    Sci s;
    scientific(v, d, s);
    k = s.k;
  }
  if (k < 0 || k > d || w <= 4) {
    e_field(out, w, d, v);
    return;
  }
  f_field(out, w - 4, d - k, v);
  std::memset(out + (w - 4), ' ', 4);
}

namespace {

// The shortest text that reads back as v, in the fixed or the shorter of the two forms, as
// to_chars writes it; empty when it does not fit the buffer.
std::string_view shortest(char* buf, std::size_t cap, double v, bool single, bool fixed) {
  const auto r =
      single
          ? (fixed ? std::to_chars(buf, buf + cap, static_cast<float>(v), std::chars_format::fixed)
                   : std::to_chars(buf, buf + cap, static_cast<float>(v)))
          : (fixed ? std::to_chars(buf, buf + cap, v, std::chars_format::fixed)
                   : std::to_chars(buf, buf + cap, v));
  if (r.ec != std::errc()) return {};
  return std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

// t with a decimal point in its mantissa and an upper-case exponent letter, into out.
int32_t with_point(char* out, std::string_view t) {
  const std::size_t e = t.find('e');
  const std::string_view mant = t.substr(0, e);
  int32_t n = 0;
  for (char c : mant) out[n++] = c;
  const bool point = mant.find('.') != std::string_view::npos;
  if (e == std::string_view::npos) {
    if (!point) out[n++] = '.';
    return n;
  }
  if (!point) {
    out[n++] = '.';
    out[n++] = '0';
  }
  out[n++] = 'E';
  for (char c : t.substr(e + 1)) out[n++] = c;
  return n;
}

}  // namespace

int32_t exact_text(char* out, double v, bool single, int32_t w) {
  char buf[48];
  const std::string_view fixed = shortest(buf, sizeof buf, v, single, true);
  int32_t n = fixed.empty() ? 0 : with_point(out, fixed);
  // The zero before the point goes when only that makes the fixed form fit.
  const int32_t zero_at = n > 0 && out[0] == '-' ? 1 : 0;
  if (n == w + 1 && out[zero_at] == '0' && out[zero_at + 1] == '.') {
    std::memmove(out + zero_at, out + zero_at + 1, static_cast<std::size_t>(n - zero_at - 1));
    --n;
  }
  if (n > 0 && n <= w) return n;
  char sci[56];
  const int32_t k = with_point(sci, shortest(buf, sizeof buf, v, single, false));
  if (n > 0 && n <= k) return n;
  std::memcpy(out, sci, static_cast<std::size_t>(k));
  return k;
}

int32_t exact_text(char* out, double v, bool single, int32_t w, int32_t d) {
  const int32_t n = exact_text(out, v, single, w);
  const bool fixed = std::memchr(out, 'E', static_cast<std::size_t>(n)) == nullptr;
  if ((n <= w && fixed) || v == 0 || !std::isfinite(v)) return n;
  // The shortest digits of v, without point and exponent: v = 0.D x 10^k.
  char buf[48];
  const std::string_view t = shortest(buf, sizeof buf, v, single, false);
  std::string digits;
  int32_t k = 0;
  bool seen = false;
  const std::size_t e = t.find('e');
  for (std::size_t i = 0; i < std::min(e, t.size()); ++i) {
    const char c = t[i];
    if (c == '.') {
      seen = true;
    } else if (c >= '0' && c <= '9') {
      if (digits.empty() && c == '0') {
        if (seen) --k;
        continue;
      }
      digits.push_back(c);
      if (!seen) ++k;
    }
  }
  if (e != std::string_view::npos) {
    int32_t x = 0;
    const std::string_view ex = t.substr(e + 1);
    std::from_chars(ex.data() + (ex[0] == '+' ? 1 : 0), ex.data() + ex.size(), x);
    k += x;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const auto nd = static_cast<int32_t>(digits.size());
  const std::string sign = std::signbit(v) ? "-" : "";
  // The digits with zeros to the field's implied point, else with the exponent that places
  // them (a sign alone marks it; the implied decimals do not apply to a field with an
  // exponent).
  const int32_t shift = k + d - nd;
  const int32_t power = k - nd;
  std::string form = sign + digits;
  if (shift >= 0 && static_cast<int32_t>(form.size()) + shift <= w) {
    form.append(static_cast<std::size_t>(shift), '0');
  } else if (n <= w) {
    return n;  // the exponent form with its point fits
  } else {
    form += (power < 0 ? "-" : "+") + std::to_string(power < 0 ? -power : power);
  }
  const auto len = static_cast<int32_t>(form.size());
  if (len > w || !reads_back(form, d, v, single)) return n;
  std::memcpy(out, form.data(), form.size());
  return len;
}

bool reads_back(std::string_view text, int32_t d, double v, bool single) {
  const char* why = "";
  if (single) {
    float x = 0.0f;
    return parse_real(text, d, x, why) && x == static_cast<float>(v);
  }
  double x = 0.0;
  return parse_real(text, d, x, why) && x == v;
}

bool parse_int(std::string_view field, int64_t& v, const char*& why) {
  bool neg = false, sign = false, digit = false;
  uint64_t x = 0;
  for (char c : field) {
    if (c == ' ') continue;
    if ((c == '-' || c == '+') && !sign && !digit) {
      sign = true;
      neg = c == '-';
    } else if (c >= '0' && c <= '9') {
      digit = true;
      x = x * 10 + static_cast<uint64_t>(c - '0');
      if (x > (uint64_t{1} << 62)) {
        why = "integer out of range";
        return false;
      }
    } else {
      why = "not an integer";
      return false;
    }
  }
  if (sign && !digit) {
    why = "a sign without digits";
    return false;
  }
  v = neg ? -static_cast<int64_t>(x) : static_cast<int64_t>(x);
  return true;
}

namespace {

// Splits a real field into a decimal text from_chars can take: [-]digits e exponent.
bool real_text(std::string_view field, int32_t d, char* buf, std::size_t cap, std::size_t& len,
               bool& zero, const char*& why) {
  std::size_t n = 0;
  bool neg = false, sign = false, point = false;
  int32_t mant = 0, frac = 0;
  std::size_t i = 0;
  const std::size_t m = field.size();
  auto skip = [&] {
    while (i < m && field[i] == ' ') ++i;
  };
  skip();
  if (i < m && (field[i] == '+' || field[i] == '-')) {
    neg = field[i] == '-';
    sign = true;
    ++i;
  }
  if (neg) buf[n++] = '-';
  for (; i < m; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      if (n + 32 >= cap) {
        why = "field too long";
        return false;
      }
      buf[n++] = c;
      ++mant;
      if (point) ++frac;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mant == 0) {
    skip();
    if (i == m && !sign && !point) {  // all blank
      zero = true;
      return true;
    }
    why = "not a number";
    return false;
  }
  // Exponent: a letter E, D or Q with an optional sign, or a sign alone, then digits. The
  // field's implied decimals belong to a number of digits alone: 1D5 and 1E5 are 100000 in
  // every field, as they are written.
  int64_t e = 0;
  const bool exponent = i < m;
  if (exponent) {
    const char c = field[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      ++i;
      skip();
    } else if (c != '+' && c != '-') {
      why = "not a number";
      return false;
    }
    bool eneg = false;
    if (i < m && (field[i] == '+' || field[i] == '-')) {
      eneg = field[i] == '-';
      ++i;
    }
    bool edigit = false;
    for (; i < m; ++i) {
      const char ch = field[i];
      if (ch == ' ') continue;
      if (ch < '0' || ch > '9') {
        why = "not a number";
        return false;
      }
      edigit = true;
      if (e < 100000) e = e * 10 + (ch - '0');
    }
    if (!edigit) {
      why = "an exponent without digits";
      return false;
    }
    if (eneg) e = -e;
  }
  e -= point ? frac : exponent ? 0 : d;
  buf[n++] = 'e';
  auto r = std::to_chars(buf + n, buf + cap, e);
  len = static_cast<std::size_t>(r.ptr - buf);
  zero = false;
  return true;
}

template <class T>
bool parse_real_t(std::string_view field, int32_t d, T& v, const char*& why) {
  char buf[512];
  std::size_t len = 0;
  bool zero = false;
  if (!real_text(field, d, buf, sizeof buf, len, zero, why)) return false;
  if (zero) {
    v = 0;
    return true;
  }
  T x{};
  auto r = std::from_chars(buf, buf + len, x, std::chars_format::scientific);
  if (r.ec == std::errc::result_out_of_range) {
    // Tiny values become zero; values beyond the type's range are an error.
    const char* ep = static_cast<const char*>(std::memchr(buf, 'e', len));
    int64_t e = 0;
    std::from_chars(ep + 1, buf + len, e);
    int64_t digits = ep - buf - (buf[0] == '-' ? 1 : 0);
    if (e + digits < 0) {
      v = buf[0] == '-' ? -T(0) : T(0);
      return true;
    }
    why = "number out of range";
    return false;
  }
  if (r.ec != std::errc()) {
    why = "not a number";
    return false;
  }
  v = x;
  return true;
}

}  // namespace

bool parse_real(std::string_view field, int32_t d, double& v, const char*& why) {
  return parse_real_t(field, d, v, why);
}
bool parse_real(std::string_view field, int32_t d, float& v, const char*& why) {
  return parse_real_t(field, d, v, why);
}

}  // namespace corvala::textio::edit
