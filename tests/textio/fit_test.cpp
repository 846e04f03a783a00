// Numbers a field cannot show as they are: a number written in full widens its field, and a
// card's echo writes every number so that it reads back as the value read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "textio/record.h"

namespace corvala::textio {
namespace {

using Lines = std::vector<std::string>;

TEST(FullFields, GrowOnlyWhenTheValueDoesNotFitAndMoveTheRestOfTheRecord) {
  struct Case {
    const char* what;
    Lines got, want;
  };
  const Case cases[] = {
      {"values that fit are written as the layout says",
       format_record("('IT=',I4,' T=',F6.0,' D=',F5.2)", full(9999), full(99999.0f), full(1.5f)),
       {"IT=9999 T=99999. D= 1.50"}},
      {"a step number, a time and a step beyond their fields",
       format_record("('IT=',I4,' T=',F6.0,' D=',F5.2)", full(50001), full(525600.0f),
                     full(3600.0f)),
       {"IT=50001 T=525600. D=3600.00"}},
      {"negative values and the E and G forms, as narrow as their edit allows",
       format_record("(I2,F4.1,E7.2,G7.2)", full(-100), full(-99.5f), full(-1.0e10),
                     full(-1.5e-20)),
       {"-100-99.5-.10E+11-.15E-19"}},
      {"numbers not written in full keep the asterisks",
       format_record("('IT=',I3,' ID=',I5,' T=',F6.1)", full(1000), 123456, 45001.0f),
       {"IT=1000 ID=***** T=******"}},
      {"a tabulation after a grown field keeps its distance to it",
       format_record("('TDAT=',F6.1,':',T15,F6.1)", full(45000.0f), 60.0f),
       {"TDAT=45000.0:    60.0"}},
      {"the next record starts in its own columns",
       format_record("(T2,I2,/,T2,I2)", full(12345), 7),
       {" 12345", "  7"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A value too wide for its F field with the point: rounded to the field's decimals and
// written without the point where the digits fit, as the deck reader takes them back.
TEST(ImpliedFields, TheDigitsWithoutThePointFillTheField) {
  struct Case {
    const char* fmt;
    float v;
    const char* want;
    float back;  // read back under the same layout
  };
  const Case cases[] = {
      {"(F6.1)", 108.04f, " 108.0", 108.0f},      // fits: the edit as it stands
      {"(F6.1)", 10108.43f, "101084", 10108.4f},  // an elevation past 10,000 ft
      {"(F6.1)", 99999.94f, "999999", 99999.9f},  // the widest the field takes
      {"(F8.0)", 1.0e7f, "10000000", 1.0e7f},     // an end time in large units
      {"(F8.1)", 2.0e6f, "2000000.", 2.0e6f},     // the console's time line: the point fits
      {"(F8.0)", 1.0e9f, " 1.0E+09", 1.0e9f},     // then the exponent form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " " + std::to_string(c.v));
    const std::vector<std::string> got = format_record_fit(c.fmt, Fit::implied, c.v);
    ASSERT_EQ(got, Lines{c.want});
    UnitTable io;
    io.open_string(5, got.front() + "\n", "back.dat");
    float back = 0.0f;
    read(io, 5, c.fmt, back);
    EXPECT_EQ(back, c.back);
  }
  // Nothing fits: asterisks, as the edit writes them.
  EXPECT_EQ(format_record_fit("(F6.1)", Fit::implied, -10108.4f), Lines{"******"});
}

// The echo of a card under its echo layout, read back under that layout.
class EchoTest : public ::testing::Test {
 protected:
  void SetUp() override { io.open_memory(kEchoLog, "echo.log"); }
  UnitTable io;
};

TEST_F(EchoTest, NumbersTheFieldWouldRoundOrOverflowAreWrittenExactly) {
  struct Case {
    const char* fmt;
    double v;
    bool single;
    const char* want;
  };
  const Case cases[] = {
      // Values the field shows exactly keep the layout's form.
      {"(F8.2)", 1.25, true, "    1.25"},
      {"(G8.2)", 0.0005, true, "0.50E-03"},
      {"(E16.3)", 10.0, true, "       0.100E+02"},
      {"(F8.2)", 0.1, false, "    0.10"},
      // A value too wide, or with more decimals than the field: its shortest exact form,
      // fixed where it fits the columns.
      {"(F8.5)", 1000.0, true, "   1000."},
      {"(F6.0)", 7.5, true, "   7.5"},
      {"(F6.3)", 0.0005, true, "0.0005"},
      {"(F8.2)", 0.0625, true, "  0.0625"},
      {"(E16.3)", 1234.5625, true, "       1234.5625"},
      {"(F8.2)", 0.1234567, true, ".1234567"},          // the zero goes when only that makes it fit
      {"(F6.2)", 1.5e-7, true, "  15-8"},               // the digits and a sign exponent
      {"(F6.2)", 1.2345679e-7, true, "1.2345679E-07"},  // nothing fits
      {"(F8.2)", 1.0e10, true, " 1.0E+10"},
      {"(F8.2)", 1.0 / 3.0, false, "0.3333333333333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " " + std::to_string(c.v));
    io.open_memory(kEchoLog, "echo.log");
    Writer w(io, kEchoLog, c.fmt, Fit::exact);
    if (c.single) {
      w << static_cast<float>(c.v);
    } else {
      w << c.v;
    }
    w.done();
    EXPECT_EQ(io.output(kEchoLog), std::string(c.want) + "\n");
  }
}

// Cards whose fields hold more than the echo layout shows: read back under the echo layout,
// the echo gives every value the reader took; integers too wide for the echo widen it.
TEST_F(EchoTest, TheEchoReadsBackAsTheValuesRead) {
  struct Case {
    const char* card;
    const char* fmt;
    const char* echo_fmt;
    bool as_read = false;  // the echo takes the card's own layout
  };
  const Case cases[] = {
      {"TM    0.  50000.   0.125   1000. 1234.56   0.001      0.      0.", "(A2,(T3,F6.0,9F8.0))",
       "(A2,F6.2,2F8.2,F8.5,E16.3,4F8.2)"},
      {"S2 0.250 100.660 101.147   100.0  0.0300   1.000   1.000   0.000",
       "(A2,F6.0,2F8.3,F8.1,7F8.3)", ""},
      {"SC0.0625  0.1250 9999999", "(A2,F6.0,9F8.0)", "(A2,F6.2,9F8.2)"},
      {"PT   7.5     15.    22.5     30.", "(A2,(T3,F6.0,9F8.0))", ""},
      // Values that fill their fields mid-card: the point no longer fits, the digits do.
      {"PT525600 1051200      3.", "(A2,(T3,F6.0,9F8.0))", ""},
      {"PT-99999-9999999 1.0E+10 .000001-1.0E-10", "(A2,(T3,F6.0,9F8.0))", ""},
      // Wider than the echo's fields: implied decimals or an exponent sign fit them.
      {"TM525600 1051200  0.0625 5256001", "(A2,(T3,F6.0,9F8.0))",
       "(A2,F6.2,2F8.2,F8.5,E16.3,4F8.2)"},
      // Nothing fits the echo's field: the card's echo takes the layout it was read with.
      {"SC    1.2345678E-7  1.1234     2.5", "(A2,F16.0,9F8.0)", "(A2,F6.2,9F8.2)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    io.open_memory(kEchoLog, "echo.log");
    io.open_string(5, std::string(c.card) + "\n", "deck.dat");
    Text<2> tag;
    float taken[9] = {};
    {
      Reader r(io, 5, c.fmt, ReadOptions{.echo = true, .echo_fmt = c.echo_fmt});
      r >> tag >> seq(taken, 8);
      r.done();
    }
    const std::string echo = io.output(kEchoLog);
    io.open_string(6, echo, "echo_back.dat");
    float back[9] = {};
    read(io, 6, *c.echo_fmt && !c.as_read ? c.echo_fmt : c.fmt, tag, seq(back, 8));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(back[k], taken[k]) << "value " << k + 1 << ": " << echo;
  }
  // Read-back checks that the values stay in their columns: the echo of a grown field never
  // shifts those after it.
  io.open_memory(kEchoLog, "echo.log");
  io.open_string(5, "PT525600 1051200      3.\n", "deck.dat");
  {
    Text<2> tag;
    float t[3] = {};
    read_card(io, 5, "(A2,(T3,F6.0,9F8.0))", tag, seq(t, 3));
  }
  EXPECT_EQ(io.output(kEchoLog), "PT5256001051200.      3.\n");
  // An integer wider than its echo field.
  io.open_memory(kEchoLog, "echo.log");
  io.open_string(5, "OP 123456789\n", "deck.dat");
  Text<2> tag;
  int32_t n = 0;
  read_card_echo(io, 5, "(A2,I10)", "(A2,I6)", tag, n);
  EXPECT_EQ(io.output(kEchoLog), "OP123456789\n");
}

}  // namespace
}  // namespace corvala::textio
