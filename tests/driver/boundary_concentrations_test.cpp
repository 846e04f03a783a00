// The boundary concentrations of the sediment dispatch on a hand-built node: the classes that
// stay in suspension, the concentration by each inflow method against hand-worked values,
// and the cases whose divisors are zero or whose node has no sediment series.
#include "driver/boundary_concentrations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

class BoundaryConcentrations : public testing::SharedModel {
 protected:
  // Node 1 with discharge series 1 (its sediment in series 2, or its link's rating curve
  // with ITRIB 1) feeds link 1 of three sections;
  // at section 3 Q = 200 cfs, RH = 5 ft, SF = 1e-3 (u* = 0.4012 ft/s). Two classes: fall
  // diameters 1e-4 and 1e-2 ft (Rouse numbers below 5: every class counts, KZ = 2), half the
  // bed and half the inflow each.
  Model& node(int32_t itrib) {
    Model& m = fresh(Release::v38);
    m.io = &units_.io;
    units_.io.open_memory(kEchoLog);
    units_.io.open_memory(kMainListing);
    m.NODES = m.LINKS = 1;
    m.KK(1) = 1;
    m.LL(1, 1) = 1;
    m.II(1) = 3;
    m.LNKNAM(1) = m.NODNAM(1) = 1;
    m.NINQ(1) = 1;
    m.NINQS(1) = itrib > 0 ? -1 : 1;
    m.NFRAC = 2;
    m.nstube = 2;
    m.Q(3, 1) = 200.0f;
    m.RH(3, 1) = 5.0f;
    m.SF(3, 1) = 1e-3f;
    m.DD(1) = 1e-4f;
    m.DD(2) = 1e-2f;
    m.PTRIB(1, 1) = m.PTRIB(2, 1) = 0.5f;
    m.PNNP(3, 1, 1, 1) = m.PNNP(3, 1, 2, 1) = 0.5f;
    m.ITRIB = itrib;
    m.RATEP(1) = 1.0f;
    m.DTSED = 1.0f;
    m.SGRAV = 2.65f;
    m.QFAC = 1.0f;
    m.TEMPF = 68.0f;
    return m;
  }
  testing::MemoryUnits units_;
};

TEST_F(BoundaryConcentrations, SuspendedClassesAndConcentrationByMethod) {
  // KZ = 2 and no class reaches Rouse number 5: both classes are suspended, each with its
  // own share of the inflow (PTRIB 0.5), so that together they carry the whole load once.
  // Node load: 1000 ft3 over one day at 200 cfs: c = 1000 / 86400 / 200 x 0.5.
  const float by_load = 1000.0f / 86400.0f / 200.0f * 0.5f;
  // Rating 0.01 q^1.5 t/d: G = 28.2843 t/d; c = G 32.04 / 2.65 / 86400 / 200 x 0.5.
  const float G = 0.01f * std::pow(200.0f, 1.5f);
  const float by_rating = G * 32.04f / 2.65f / 86400.0f / 200.0f * 0.5f;
  // Given concentration: the end keeps what it holds (the suspended step's boundary rule
  // sets it from the node's series), reported once (warning 27).
  const float given = 7.0e-5f;
  // A node that gives its load on the records takes it in a rating run too; a node that gives
  // none (NINQS 0) brings none, whatever series follows its discharge.
  const struct {
    int32_t itrib, ninqs;
    float c1, c2;
    const char* line;
    int32_t warnings;
  } cases[] = {{0, 1, by_load, by_load, "qtrib()(tons/day)", 0},
               {1, -1, by_rating, by_rating, " concentration from rating curve  computation\n", 0},
               {1, 1, by_load, by_load, "qtrib()(tons/day)", 0},
               {0, 0, 0.0f, 0.0f, "qtrib()(tons/day)", 0},
               {1, 0, 0.0f, 0.0f, "qtrib()(tons/day)", 0},
               {-1, 0, given, 0.0f, "QTRIN(()", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.itrib << " " << c.ninqs);
    Model& m = node(c.itrib);
    m.NINQS(1) = c.ninqs;
    m.QTR(2) = 1000.0f;    // the load of the step, as the bed-material routing takes it
    m.QTRIB(2) = 3000.0f;  // the latest record's, not the one of the step
    m.AC(1) = 0.01f;
    m.BC(1) = 1.5f;
    m.QTRIN(1, 1) = 300.0f;
    for (int32_t t = 1; t <= 2; ++t) m.CON(3, 1, 1, t) = given;
    boundary_concentrations(m);
    EXPECT_EQ(m.KZ(1), 2);
    EXPECT_NEAR(m.USTAR(1), std::sqrt(32.2f * 5.0f * 1e-3f), 1e-6f);
    for (int32_t t = 1; t <= 2; ++t) {
      EXPECT_NEAR(m.CON(3, 1, 1, t), c.c1, 1e-6f * c.c1);
      EXPECT_NEAR(m.CON(3, 1, 2, t), c.c2, 1e-6f * c.c2);
    }
    const std::string echo = units_.io.output(kEchoLog);
    EXPECT_NE(echo.find(c.line), std::string::npos) << echo;
    EXPECT_NE(echo.find("       1       3       2 con="), std::string::npos) << echo;
    EXPECT_EQ(m.NWARN, c.warnings);
  }
}

// The inflow's fractions split the load, not the bed's: a class the bed lacks still gets
// its share, and a class the Rouse test sends to the bed gets none.
TEST_F(BoundaryConcentrations, TheInflowGradationSplitsTheLoad) {
  Model& m = node(0);
  m.PTRIB(1, 1) = 0.47f;
  m.PTRIB(2, 1) = 0.53f;
  m.PNNP(3, 1, 1, 1) = 0.07f;
  m.PNNP(3, 1, 2, 1) = 0.93f;
  m.DD(2) = 0.05f;  // gravel: Rouse number above 5 at u* = 0.40 ft/s
  m.QTR(2) = 1000.0f;
  boundary_concentrations(m);
  for (int32_t t = 1; t <= 2; ++t) {
    EXPECT_NEAR(m.CON(3, 1, 1, t), 1000.0f / 86400.0f / 200.0f * 0.47f, 1e-9f);
    EXPECT_EQ(m.CON(3, 1, 2, t), 0.0f);
  }
}

// No discharge at the link's end, no step, or a node whose series is a stage:
// the concentration is 0 and the case reported, never a value from outside the series.
TEST_F(BoundaryConcentrations, ZeroDivisorsAndNodesWithoutSedimentSeries) {
  const struct {
    const char* what;
    float q, ratep, dtsed;
    int32_t ninq;
    const char* warning;
  } cases[] = {{"no discharge", 0.0f, 1.0f, 1.0f, 1, "WARNING NO. 10"},
               {"no step", 200.0f, 1.0f, 0.0f, 1, "WARNING NO. 10"},
               {"stage node", 200.0f, 1.0f, 1.0f, -1, "WARNING NO. 11"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = node(0);
    m.Q(3, 1) = c.q;
    m.RATEP(1) = c.ratep;
    m.DTSED = c.dtsed;
    m.NINQ(1) = c.ninq;
    m.KZ(1) = 2;  // as an earlier split left them for a node without a discharge series
    m.SUMKZ(1) = 0.99f;
    m.USTAR(1) = 0.4f;
    m.QTR(2) = 1000.0f;
    boundary_concentrations(m);
    boundary_concentrations(m);
    EXPECT_EQ(m.CON(3, 1, 1, 1), 0.0f);
    EXPECT_EQ(m.CON(3, 1, 1, 2), 0.0f);
    EXPECT_EQ(m.NWARN, 1);
    EXPECT_NE(units_.io.output(kMainListing).find(c.warning), std::string::npos);
  }
}

// A link leaving an interior node keeps what the junction gives its end. With an inflow series
// of its own the node's load is what the junction mixes in: its concentration over the water
// leaving the node (NODECON), with its echo-log line; without one the node adds nothing.
TEST_F(BoundaryConcentrations, InteriorNodeKeepsTheJunctionValue) {
  for (const int32_t ninq : {0, 1}) {
    SCOPED_TRACE(ninq);
    Model& m = node(0);
    m.NUSDS(1) = 1;
    m.NINQ(1) = ninq;
    m.KZ(1) = 2;
    m.SUMKZ(1) = 0.99f;
    m.QTRIB(2) = m.QTR(2) = 1000.0f;
    for (int32_t t = 1; t <= 2; ++t) m.CON(3, 1, 1, t) = 3.0e-4f;
    boundary_concentrations(m);
    EXPECT_EQ(m.CON(3, 1, 1, 1), 3.0e-4f);
    EXPECT_EQ(units_.io.output(kEchoLog).find(" con=") == std::string::npos, ninq == 0);
    EXPECT_EQ(m.NODECON(1, 1) > 0.0f, ninq == 1);
  }
}

}  // namespace
}  // namespace corvala
