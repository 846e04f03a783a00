#include "state/model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <type_traits>

namespace corvala {
namespace {

// Resident memory of this process in bytes (second field of /proc/self/statm, in pages).
long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

template <class T>
bool all_zero_bytes(const T& v) {
  unsigned char z[sizeof(T)] = {};
  return std::memcmp(&v, z, sizeof(T)) == 0;
}

// A missing & in a routine's parameter must not compile into a copy of the whole state.
static_assert(!std::is_copy_constructible_v<Model> && !std::is_copy_assignable_v<Model>);
static_assert(!std::is_move_constructible_v<Model> && !std::is_move_assignable_v<Model>);
static_assert(!std::is_invocable_v<void (*)(Model), Model&>);

// Every element zero except the viscosity table, as new_model and reset_model leave a state.
void expect_fresh(const Model& s) {
  // A sample of every record, first and last elements of each array shape, including the
  // last element of the biggest arrays.
  const float reals[] = {
      s.TTIME,
      s.TOUT(JNITOUT),
      s.DTCHG(JNBDT),
      s.TBND,  // time control
      s.GACC,
      s.UFAC,
      s.QFAC,
      s.VISCW,
      s.TF(1),
      s.TF(JNVISC),  // constants
      s.tnalt,
      s.TUBESW,
      s.SFTUBE,
      s.RPKSEC,  // switches, selectors
      s.RATEP(JLINKS),
      s.RATE(1),  // topology
      s.Q(1, 1),
      s.Y(JIMAX, JLINKS),
      s.REACH(JIMAXM1, JLINKS),
      s.YN(JNODES),
      s.CROBRA(JIMAX, JLINKS, JCELLS),
      s.BOTBRA(JIMAX, JLINKS, JCELLS),
      s.DL1(JIMAX, JLINKS, JNDIV),
      s.PTPT(JIMAX, JNFRAC1, JLINKS),
      s.BETUBE(JIMAX, JLINKS, JNTUBE),
      s.PNNP(1, 1, 1, 1),
      s.PNNP(JIMAX, JCELLS, JNFRAC, JLINKS),
      s.TKANP(JIMAX, JCELLS, JNFRAC, JLINKS),
      s.TKINP(JIMAX, JCELLS, JNFRAC, JLINKS),
      s.RNN(JIMAXM1, JLINKS),
      s.HP(JIMAX, JLINKS),  // section state
      s.BOTTOM(JIMAX, JCELLS),
      s.RN(1, 1),
      s.FROUDEN(JIMAX + 1),
      s.QBT(0),
      s.QBT(JIMAX),
      s.QLT(JIMAX, JNTUBE, JNFRAC),
      s.TKIN(JIMAX, JCELLS, JNFRAC),
      s.DISCHAR(JNPART),
      s.ALTHK,
      s.YLOC(JIMAX, JNTUBE1),
      s.SFAVEST(JIMAX, JNTUBE),
      s.BRIBE(JIMAX, JLINKS, JNTUBE),
      s.QSTUBE(JIMAX, JLINKS, JNTUBE),  // working arrays, tubes
      s.DS(JNFRAC1),
      s.PTRIB(JNFRAC, JNODES),
      (s.TEST)(JLINKS) /* parenthesised: gtest defines a TEST macro */,
      s.QTISUM,
      s.SEDOUT(JNTUBE, JNFRAC, JLINKS),  // size classes
      s.CON(1, 1, 1, 1),
      s.CON(JIMAX, JLINKS, JNFRAC, JNTUBE),
      s.BCOF(JIMAX, JLINKS, JNFRAC, JNTUBE),
      s.CONXTE(JIMAX, JLINKS),  // suspended
      s.DIA(JIMAX, JLINKS),
      s.POSB(JIMAX, JLINKS, JCELLS),  // bridges
      s.ROCKPAR10,
      s.ROCKCLOSSP(JNROCK),
      s.ROCKBOTTOM(JIMAX, JLINKS, JCELLS),  // bedrock
      s.QTR(JNSER),
      s.QTRNPS(JNODES, JNFRAC),
      s.RILI(2 * JNLAT),
      s.QTR2(JNSER, JNFRAC),
      s.RI2(JIMAX, JLINKS),            // boundary series
      s.WATERGROWRATE(JIMAX, JLINKS),  // output control
  };
  for (std::size_t i = 0; i < std::size(reals); ++i) EXPECT_EQ(reals[i], 0.0f) << "real #" << i;

  const int32_t ints[] = {
      s.NODES,
      s.NCBND,
      s.ITMAX,
      s.MITWS,
      s.ISTART,
      s.NSCDIV,
      s.IUNIT,
      s.IROCK,
      s.IPRTALL,
      s.CURLINK,
      s.NSECW,
      s.LKOUT(JLINKS),
      s.II(JLINKS),
      s.LL(JNODES, JKMAX),
      s.NINQS(JNSER),
      s.NGSIZE(JNGROUP),
      s.DRYBED(JLINKS),
      s.ML(JNODES),
      s.NPOS(JIMAX, JLINKS),
      s.NDIV1(JIMAX, JLINKS),
      s.NPOINTS(JIMAX),
      s.ISWCN(JIMAX, JNTUBE),
      s.IBRINO(JNBRIDGE),
      s.IKS(JIMAX, JLINKS),
      s.NPROCK(JNROCK),
      s.LATI(JNLAT),
      s.KZ(JNODES),
      s.ITEXI(JNTEXT),
      s.NERR,
      s.NWARN,
  };
  for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i], 0) << "integer #" << i;

  EXPECT_EQ(s.STARTPT_L(1, 1), 0.0);
  EXPECT_EQ(s.ENDPT_R(JNBRIDGE, JNPIERE), 0.0);
  EXPECT_EQ(s.COEF_BW(JNBRIDGE), 0.0);
  EXPECT_TRUE(all_zero_bytes(s.FRLAW));
  EXPECT_TRUE(all_zero_bytes(s.MODE4));
  EXPECT_TRUE(all_zero_bytes(s.ICHANGE(JIMAX)));
  EXPECT_TRUE(all_zero_bytes(s.ITITLE(3, 7)));
  EXPECT_TRUE(all_zero_bytes(s.FILN(JNTEXT)));
  EXPECT_EQ(s.release, Release::none);
  EXPECT_EQ(s.io, nullptr);

  // The viscosity table holds its stored values (1e-5 ft2/s), falling with temperature.
  EXPECT_EQ(s.VISC(1), 1.92f);
  EXPECT_EQ(s.VISC(12), 1.58f);
  EXPECT_EQ(s.VISC(43), 0.999f);
  EXPECT_EQ(s.VISC(61), 0.805f);
  EXPECT_EQ(s.VISC(JNVISC), 0.716f);
  for (int32_t k = 2; k <= JNVISC; ++k) EXPECT_LT(s.VISC(k), s.VISC(k - 1)) << "k=" << k;
}

TEST(Model, FreshStateIsZeroExceptViscosityTable) {
  ModelPtr m = new_model();
  expect_fresh(*m);
}

// The reset gives back a fresh state, however much of it was written, without touching
// the capacity: the pages written are released, not cleared one by one.
TEST(Model, ResetGivesAFreshStateAndReleasesPages) {
  ModelPtr p = new_model();
  Model& m = *p;
  m.release = Release::v36;
  m.TTIME = 5.0f;
  m.NODES = 7;
  m.NERR = 3;
  m.VISC(1) = 0.0f;
  m.VISC(JNVISC) = 9.0f;
  m.TALWEG(JIMAX, JLINKS) = 1.0f;
  m.ITITLE(3, 7).assign("ABCDEFGH");
  m.PNNP(JIMAX, JCELLS, JNFRAC, JLINKS) = 1.0f;
  m.STARTPT_L(1, 1) = 2.0;
  // Some 64 MiB written at the start of the biggest array.
  float* big = &m.PNNP(1, 1, 1, 1);
  constexpr std::size_t kWritten = std::size_t{16} << 20;
  for (std::size_t i = 0; i < kWritten; i += 1024) big[i] = 1.0f;
  const long dirty = resident_bytes();
  reset_model(m);
  EXPECT_LT(resident_bytes(), dirty - (32L << 20));
  expect_fresh(m);
  EXPECT_EQ(big[kWritten - 1024], 0.0f);
}

TEST(Model, CreatingTouchesOnlyWhatIsUsed) {
  const long before = resident_bytes();
  ModelPtr m = new_model();
  const long after = resident_bytes();
  EXPECT_GT(sizeof(Model), std::size_t{1} << 30);  // the capacity really is this large
  EXPECT_LT(after - before, 64L << 20);
  // Writing far into the biggest arrays still costs only the pages written.
  m->PNNP(JIMAX, JCELLS, JNFRAC, JLINKS) = 1.0f;
  m->CON(JIMAX, JLINKS, JNFRAC, JNTUBE) = 2.0f;
  EXPECT_LT(resident_bytes() - before, 64L << 20);
  EXPECT_EQ(m->PNNP(JIMAX, JCELLS, JNFRAC, JLINKS), 1.0f);
}

TEST(Model, TwoModelsShareNothing) {
  ModelPtr a = new_model();
  ModelPtr b = new_model();
  a->TALWEG(3, 2) = 12.5f;
  a->NODES = 4;
  a->VISC(1) = 0.0f;
  EXPECT_EQ(b->TALWEG(3, 2), 0.0f);
  EXPECT_EQ(b->NODES, 0);
  EXPECT_EQ(b->VISC(1), 1.92f);
}

}  // namespace
}  // namespace corvala
