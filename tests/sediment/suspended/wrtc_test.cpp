#include "sediment/suspended/wrtc.h"

#include <gtest/gtest.h>

#include <string>

#include "sediment/suspended/disper.h"
#include "sediment/suspended/disper_fixture.h"

namespace corvala {
namespace {

class Wrtc : public testing::SuspendedFixture {};

// One link of 3 sections, 2 tubes, 2 fractions: per section its line and one line per tube,
// values in E11.4.
TEST_F(Wrtc, DumpByteForByte) {
  Model& m = one_link(3, 2, 2);
  m.CON(1, 1, 1, 1) = 1.5f;
  m.CON(1, 1, 2, 1) = -0.25f;
  m.CON(2, 1, 1, 2) = 12345.0f;
  m.CON(3, 1, 2, 2) = 1.0e-3f;
  WRTC(m);
  const std::string z = " 0.0000E+00";
  const std::string expected =
      "       1       1       2       2\n"
      " 0.1500E+01-0.2500E+00\n" +
      z + z + "\n" + "       1       2       2       2\n" + z + z + "\n" + " 0.1234E+05" + z +
      "\n" + "       1       3       2       2\n" + z + z + "\n" + z + " 0.1000E-02\n";
  EXPECT_EQ(concentrations(), expected);
}

// Eleven fractions take two lines per tube, the second with one value.
TEST_F(Wrtc, ElevenFractions) {
  Model& m = one_link(1, 11, 1);
  m.CON(1, 1, 11, 1) = 2.0f;
  WRTC(m);
  std::string tens;
  for (int k = 0; k < 10; ++k) tens += " 0.0000E+00";
  EXPECT_EQ(concentrations(), "       1       1       1      11\n" + tens + "\n 0.2000E+01\n");
}

// The time line and the dump at the print steps the suspended step recognises.
TEST_F(Wrtc, PrintSteps) {
  struct Case {
    const char* what;
    Release release;
    int32_t nitout, itm1, iprtall;
    float tout, dthr;
    bool print;
  };
  const Case cases[] = {
      {"no print times: never", Release::v38, 0, 1, 1, 1.0f, 1.0f, false},
      {"first sediment step", Release::v38, 1, 1, 0, 99.0f, 1.0f, true},
      {"2.04 matches 2.0", Release::v38, 1, 2, 0, 2.04f, 1.0f, true},
      {"2.06 matches 2.0, the nearest pass", Release::v38, 1, 2, 0, 2.06f, 1.0f, true},
      {"2.6 does not: 3.0 is nearer", Release::v38, 1, 2, 0, 2.6f, 1.0f, false},
      {"tenths of a unit", Release::v38, 1, 3, 0, 1.5f, 0.5f, true},
      {"every step", Release::v38, 1, 5, 1, 99.0f, 1.0f, true},
      {"every step is not a switch of 3.6", Release::v36, 1, 5, 1, 99.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    Model& m = one_link(1, 1, 1, c.release);
    m.NITOUT = c.nitout;
    testing::set_clock(m, c.itm1, c.dthr);
    m.IPRTALL = c.iprtall;
    m.TOUT(1) = c.tout;
    EXPECT_EQ(concentration_print_step(m), c.print) << c.what;
  }
}

// The time line: the text in 27 characters and the simulated time in input units in F8.2
// (24 hours after one step of a day).
TEST_F(Wrtc, TimeLine) {
  Model& m = one_link(1, 1, 1);
  m.NITOUT = 1;
  m.UPD = 24.0f;
  testing::set_clock(m, 1, 24.0f);
  write_concentrations(m);
  const std::string out = concentrations();
  const std::string head = "this is suspended process !   24.00";
  ASSERT_EQ(head.size(), 35u);
  EXPECT_EQ(out.substr(0, out.find('\n')), head);
  EXPECT_EQ(out, head + "\n       1       1       1       1\n 0.0000E+00\n");
}

}  // namespace
}  // namespace corvala
