#include "textio/edit.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "textio/record.h"

namespace corvala::textio {
namespace {

struct OutCase {
  const char* fmt;
  double value;
  const char* want;
};

// Real output: fixed, exponent and general forms, rounding of the exact binary value.
TEST(OutputEditing, Reals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const OutCase cases[] = {
      {"(F5.3)", -0.5, "-.500"},  // the zero goes where it does not fit
      {"(F6.3)", -0.5, "-0.500"},
      {"(F4.3)", 0.5, ".500"},
      {"(F6.2)", -0.001, " -0.00"},  // negative zero after rounding keeps its minus
      {"(F5.2)", 0.125, " 0.12"},    // ties to even on the exact value
      {"(F5.2)", 0.375, " 0.38"},
      {"(F5.2)", 2.675, " 2.67"},  // 2.675 is 2.67499999... in binary
      {"(F8.2)", 1.25, "    1.25"},
      {"(F8.2)", -1234.567, "-1234.57"},
      {"(F5.0)", 0.4, "   0."},
      {"(F5.0)", -0.4, "  -0."},
      {"(F5.0)", 12.5, "  12."},
      {"(F4.1)", 99.94, "99.9"},
      {"(F4.1)", 99.96, "****"},  // too wide once rounded
      {"(F4.1)", -9.9, "-9.9"},
      {"(F4.1)", -10.0, "****"},
      {"(F6.2)", 1e300, "******"},
      {"(F40.2)", 1e30, "      1000000000000000019884624838656.00"},
      {"(F6.2)", nan, "   NaN"},
      {"(F9.2)", -inf, "-Infinity"},
      {"(F4.1)", inf, " Inf"},
      {"(E9.3)", -1234.5, "-.123E+04"},
      {"(E10.3)", -1234.5, "-0.123E+04"},
      {"(E16.3)", 1234.5, "       0.123E+04"},
      {"(E10.3)", 0.0, " 0.000E+00"},
      {"(E11.4)", 9.9996e-5, " 0.1000E-03"},
      {"(E11.4)", -0.0, "-0.0000E+00"},
      {"(E11.4)", 1.0, " 0.1000E+01"},  // powers of ten and their neighbours
      {"(E11.4)", 0.001, " 0.1000E-02"},
      {"(E11.4)", 1e22, " 0.1000E+23"},
      {"(E11.4)", 1e23, " 0.1000E+24"},
      {"(E11.4)", 0.99995, " 0.1000E+01"},  // 0.99995000000000000995 rounds up a decade
      {"(E11.4)", 0.99994999, " 0.9999E+00"},
      {"(E11.4)", 12.125, " 0.1212E+02"},  // a tie: to even
      {"(E11.4)", 12.375, " 0.1238E+02"},
      {"(E11.4)", 1.401298464324817e-45, " 0.1401E-44"},  // the least float, a denormal
      {"(E11.4)", 4.9406564584124654e-324, " 0.4941-323"},
      {"(E10.3)", 1.0e100, " 0.100+101"},  // three-digit exponents drop the E
      {"(E10.3)", 1.234e-101, " 0.123-100"},
      {"(E10.3)", 1.234e-99, " 0.123E-98"},
      {"(E8.3)", 1234.5, ".123E+04"},
      {"(E7.3)", 1234.5, "*******"},
      {"(G10.3)", 999.96, " 0.100E+04"},  // the form is chosen on the rounded value
      {"(G10.3)", 0.099996, " 0.100    "},
      {"(G10.3)", 12.345, "  12.3    "},
      {"(G10.3)", 1234.5, " 0.123E+04"},
      {"(G10.3)", 999.4, "  999.    "},
      {"(G10.3)", 0.05, " 0.500E-01"},
      {"(G10.3)", -0.25, "-0.250    "},
      {"(G10.3)", 0.0, "  0.00    "},  // zero: the fixed form with d-1 decimals
      {"(G8.2)", 3.0, " 3.0    "},
  };
  for (const OutCase& c : cases) {
    const auto rec = format_record(c.fmt, c.value);
    ASSERT_EQ(rec.size(), 1u) << c.fmt;
    EXPECT_EQ(rec[0], c.want) << c.fmt << " of " << c.value;
  }
}

TEST(OutputEditing, FloatIsWrittenFromItsExactValue) {
  EXPECT_EQ(format_record("(F12.9)", 0.1f)[0], " 0.100000001");
  EXPECT_EQ(format_record("(F10.4)", 0.1f)[0], "    0.1000");
  EXPECT_EQ(format_record("(E14.8)", 1.1f)[0], "0.11000000E+01");
  EXPECT_EQ(format_record("(E15.9)", 1.1f)[0], "0.110000002E+01");
}

// The fixed form rounds the exact binary value, as to_chars does, on both sides of every
// half: floats of every magnitude, values a few units in the last place from a tie, exact
// ties, and both signs.
TEST(OutputEditing, FixedFormRoundsTheExactValueNearEveryHalf) {
  const auto reference = [](double v, int32_t w, int32_t d) {
    char buf[600];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    std::string t(buf, r.ptr);
    if (d == 0) t += '.';
    if (d > 0 && static_cast<int32_t>(t.size()) > w) {  // the optional zero dropped
      const std::size_t z = t[0] == '-' ? 1 : 0;
      if (t[z] == '0') t.erase(z, 1);
    }
    return static_cast<int32_t>(t.size()) > w ? std::string(w, '*')
                                              : std::string(w - t.size(), ' ') + t;
  };
  std::mt19937_64 gen(2026);
  int32_t checked = 0;
  const auto check = [&](double v, int32_t d) {
    const int32_t w = 40;
    std::string got(w, '?');
    edit::f_field(got.data(), w, d, v);
    ASSERT_EQ(got, reference(v, w, d)) << "value " << std::hexfloat << v << " with " << d;
    ++checked;
  };
  for (int32_t i = 0; i < 20000; ++i) {
    const int32_t d = static_cast<int32_t>(gen() % 12);
    const auto bits = static_cast<uint32_t>(gen());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f) && std::fabs(f) < 1e20f) check(f, d);
    const double half = (static_cast<double>(gen() % 2000000) + 0.5) / std::pow(10.0, d);
    for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                     static_cast<double>(static_cast<float>(half))}) {
      check(v, d);
      check(-v, d);
    }
  }
  EXPECT_GT(checked, 100000);
}

// The exponent form rounds the exact binary value to d digits, as to_chars does: random
// floats and doubles, powers of ten and their neighbours, values rounding up to the next
// decade, values near every half and exact ties, denormals, at every width and digit count
// the program's layouts use and beyond.
TEST(OutputEditing, ExponentFormRoundsTheExactValue) {
  const auto reference = [](double v, int32_t w, int32_t d) {
    char buf[600];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, d - 1);
    std::string t(buf, r.ptr);
    const std::size_t e = t.find('e');
    const int32_t k = v == 0 ? 0 : std::stoi(t.substr(e + 1)) + 1;
    std::string s = t[0] == '-' ? "-0." : "0.";
    for (std::size_t i = 0; i < e; ++i)
      if (t[i] >= '0' && t[i] <= '9') s += t[i];
    const int32_t ae = std::abs(k);
    s += ae <= 99 ? std::string("E") : std::string();
    s += k < 0 ? '-' : '+';
    const std::string digits = std::to_string(ae);
    s += std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
    if (static_cast<int32_t>(s.size()) > w) s.erase(s.find('0'), 1);
    return static_cast<int32_t>(s.size()) > w ? std::string(w, '*')
                                              : std::string(w - s.size(), ' ') + s;
  };
  std::mt19937_64 gen(2027);
  int32_t checked = 0;
  const auto check = [&](double v, int32_t w, int32_t d) {
    std::string got(w, '?');
    edit::e_field(got.data(), w, d, v);
    ASSERT_EQ(got, reference(v, w, d))
        << "value " << std::hexfloat << v << " in E" << w << "." << d;
    ASSERT_EQ(format_record("(E" + std::to_string(w) + "." + std::to_string(d) + ")", v)[0], got);
    ++checked;
  };
  const int32_t layouts[][2] = {{11, 4}, {10, 3},  {9, 3},   {12, 5}, {15, 8},
                                {16, 9}, {24, 15}, {25, 16}, {7, 1}};
  for (int32_t i = 0; i < 10000; ++i) {
    const auto [w, d] = layouts[i % std::size(layouts)];
    const uint64_t bits = gen();
    float f;
    const auto low = static_cast<uint32_t>(bits);
    std::memcpy(&f, &low, sizeof f);
    double x;
    std::memcpy(&x, &bits, sizeof x);
    const double ten = std::pow(10.0, static_cast<int32_t>(gen() % 90) - 45);
    const double unit = std::pow(10.0, static_cast<int32_t>(gen() % 60) - 30 - d);
    const double scale = std::pow(10.0, d);
    const double half = (static_cast<double>(gen() % static_cast<uint64_t>(scale)) + 0.5) * unit;
    const double top = (scale - 0.5) * unit;  // rounds up to the next decade
    const double tie = (static_cast<double>(gen() % 100000) + 0.5) *
                       std::ldexp(1.0, static_cast<int32_t>(gen() % 20) - 10);
    const double denormal = std::ldexp(static_cast<double>(gen() % (uint64_t{1} << 52)), -1074);
    for (double v : {static_cast<double>(f), x, ten, half, top, tie, denormal, 0.0}) {
      if (!std::isfinite(v)) continue;
      for (double u : {v, std::nextafter(v, 0.0), std::nextafter(v, 1e308),
                       static_cast<double>(static_cast<float>(v))}) {
        if (!std::isfinite(u)) continue;
        check(u, w, d);
        check(-u, w, d);
      }
    }
  }
  EXPECT_GT(checked, 500000);
}

TEST(OutputEditing, IntegersAndTexts) {
  struct Case {
    const char* fmt;
    int32_t v;
    const char* want;
  };
  const Case ints[] = {
      {"(I5)", 42, "   42"}, {"(I3)", -99, "-99"}, {"(I3)", -100, "***"},
      {"(I3)", 1000, "***"}, {"(I1)", 0, "0"},     {"(G6.2)", 7, "     7"},
  };
  for (const Case& c : ints) EXPECT_EQ(format_record(c.fmt, c.v)[0], c.want) << c.fmt;

  const std::string header39 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abc";
  EXPECT_EQ(format_record("(A38)", header39)[0], header39.substr(0, 38));
  EXPECT_EQ(format_record("(A5)", "ab")[0], "   ab");
  EXPECT_EQ(format_record("(A)", std::string_view("abc"))[0], "abc");
  Text<4> t;
  t.assign("ab");
  EXPECT_EQ(format_record("(A,'|',A6,'|',A2)", t, t, t)[0], "ab  |  ab  |ab");
  const char bytes[3] = {'\xa4', '\xa4', '\xa5'};  // byte text without a terminating zero
  EXPECT_EQ(format_record("(A)", bytes)[0], std::string(bytes, 3));
}

struct InCase {
  const char* field;
  int32_t d;
  double want;
};

// Real input: blanks ignored, implied decimals, exponents in every written form.
TEST(InputEditing, Reals) {
  const InCase cases[] = {
      {"     125", 2, 1.25},
      {"  1.25  ", 2, 1.25},
      {"   12 5 ", 2, 1.25},
      {"     125", 0, 125.0},
      {"        ", 2, 0.0},
      {"", 2, 0.0},
      {"   -.5", 2, -0.5},
      {"+3.", 4, 3.0},
      {"1.5E3", 1, 1500.0},
      {"1.5+3", 1, 1500.0},
      {"1.5e-2", 1, 0.015},
      {"1.5D+02", 0, 150.0},
      {"1.5E 3", 0, 1500.0},
      {"- 1 2 5", 2, -1.25},
      {"00000000125", 4, 0.0125},
      {"1e-400", 0, 0.0},
      // A written exponent places the digits as written: the implied decimals are those of a
      // number of digits alone.
      {" 15E2 ", 1, 1500.0},
      {"1d5", 2, 1.0e5},
      {"1D5", 4, 1.0e5},
      {"1d0", 2, 1.0},
      {"-25D-1", 3, -2.5},
      {"125-1", 2, 12.5},
      {"5256+2", 2, 525600.0},
  };
  for (const InCase& c : cases) {
    double v = -1;
    const char* why = "";
    ASSERT_TRUE(edit::parse_real(c.field, c.d, v, why)) << '"' << c.field << "\": " << why;
    EXPECT_DOUBLE_EQ(v, c.want) << '"' << c.field << '"';
  }
}

TEST(InputEditing, FloatsAreRoundedOnceFromTheDecimalText) {
  float f = 0;
  const char* why = "";
  ASSERT_TRUE(edit::parse_real("0.1", 0, f, why));
  EXPECT_EQ(f, 0.1f);
  // Just above the midpoint between 1 and the next float: rounding through double would
  // land on the midpoint and then round down to 1.
  ASSERT_TRUE(edit::parse_real("1.00000005960464477539062500001", 0, f, why));
  EXPECT_EQ(f, std::nextafter(1.0f, 2.0f));
}

TEST(InputEditing, Integers) {
  const std::pair<const char*, int64_t> ok[] = {
      {"     -12", -12}, {"  -1 2", -12}, {"        ", 0}, {"+7", 7}, {"  1 0 0", 100}};
  for (auto [f, want] : ok) {
    int64_t v = -1;
    const char* why = "";
    ASSERT_TRUE(edit::parse_int(f, v, why)) << f;
    EXPECT_EQ(v, want) << f;
  }
}

TEST(InputEditing, MalformedFieldsAreRejected) {
  for (const char* f : {"12x", "1.2.3", "--1", "1E", "-", ".", "1.5E+", "E5", "1,5"}) {
    double v = 0;
    const char* why = "";
    EXPECT_FALSE(edit::parse_real(f, 2, v, why)) << '"' << f << '"';
  }
  for (const char* f : {"1.0", "12-", "- ", "99999999999999999999", "1 2x"}) {
    int64_t v = 0;
    const char* why = "";
    EXPECT_FALSE(edit::parse_int(f, v, why)) << '"' << f << '"';
  }
  float f = 0;
  const char* why = "";
  EXPECT_FALSE(edit::parse_real("1E39", 0, f, why));  // beyond the range of a float
}

}  // namespace
}  // namespace corvala::textio
