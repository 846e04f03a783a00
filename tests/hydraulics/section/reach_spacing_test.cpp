// The reach check of the steady profile: a reach whose conveyance changes too much asks for
// sections between its ends (warning 34), unless one of its ends carries pier holes, where the
// holes are the cause and warning 65 names them.
#include "hydraulics/section/reach_spacing.h"

#include <gtest/gtest.h>

#include "input/error_numbers.h"
#include "state/file_units.h"
#include "support/model_fixture.h"

namespace corvala::testing {
namespace {

class ReachSpacing : public SharedModel {};

TEST_F(ReachSpacing, PierHolesAtAnEndNameThemselves) {
  struct Case {
    int32_t hole_section;  // network section with a cut point, 0 for none
    int32_t warning;
  };
  for (const Case c : {Case{0, 34}, Case{4, 65}, Case{5, 65}, Case{6, 34}}) {
    Model& m = fresh(Release::v38);
    MemoryUnits u;
    u.io.open_memory(kMainListing);
    m.io = &u.io;
    constexpr int32_t L = 1;
    m.LNKNAM(L) = 1;
    for (int32_t I = 4; I <= 6; ++I) {
      m.Q(I, L) = 100.0f;
      m.RK(I, L) = I == 5 ? 2000.0f : 1000.0f;  // 4 to 5: a ratio of 2
      m.IBRID(I, L) = 1;
      m.BOTBRA(I, L, 1) = 4.0f;
    }
    if (c.hole_section != 0) m.pier_cut(c.hole_section, L, 4) = 0.5f;
    check_reach(m, L, 4, 0.5f, 0.5f);
    EXPECT_EQ(m.NWARN, 1) << c.hole_section;
    EXPECT_NE(u.io.output(kMainListing).find("WARNING NO. " + std::to_string(c.warning) + " "),
              std::string::npos)
        << c.hole_section << u.io.output(kMainListing);
  }
}

}  // namespace
}  // namespace corvala::testing
