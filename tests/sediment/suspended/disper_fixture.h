// Small networks for the suspended-sediment step, set by hand on a fresh model: one link
// between an upstream and a downstream boundary node, or a Y of two links joining a third.
// Every section has the same tube area, reach and dispersion coefficient; the field starts
// at zero; the main listing and the concentration file are kept in memory.
//
//   class MyTest : public testing::SuspendedFixture {};
//   TEST_F(MyTest, X) { Model& m = one_link(4); m.CON(2, 1, 1, 1) = 3.0f; ... }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing {
inline namespace suspended_fx {

class SuspendedFixture : public SharedModel {
 protected:
  static constexpr float kArea = 100.0f;   // ft2 per tube
  static constexpr float kReach = 500.0f;  // ft
  static constexpr float kFX = 10.0f;      // ft2/s

  // Counts, clock and limits common to every network: one day per step in days.
  Model& base(Release release, int32_t fractions, int32_t tubes) {
    Model& m = fresh(release);
    units_ = std::make_unique<MemoryUnits>();
    units_->io.open_memory(kMainListing);
    units_->io.open_memory(kConcentrationFile);
    m.io = &units_->io;
    m.NFRAC = fractions;
    m.nstube = tubes;
    m.IT = 2;
    set_clock(m, 1, 1.0f);
    m.DELT = 1.0f;
    m.DTSED = 1.0f;
    m.DT = 1.0f;
    m.UPD = 1.0f;
    m.SPU = 86400.0f;
    m.DTSUB = m.DT * m.SPU;
    m.RATMAX = 2.0f;
    m.conmax = 1.0e6f;
    m.conxmax = 1.0e6f;
    m.IPROC = 4;
    m.ISUSBC = 3;
    return m;
  }

  void link(Model& m, int32_t L, int32_t sections, int32_t up, int32_t down) {
    m.II(L) = sections;
    m.MU(L) = up;
    m.MD(L) = down;
    m.LNKNAM(L) = 10 + L;
    for (int32_t I = 1; I <= sections; ++I) {
      if (I < sections) m.REACH(I, L) = kReach;
      m.FX(I, L) = kFX;
      for (int32_t M = 1; M <= m.nstube; ++M) {
        m.AREA4(I, L, M) = kArea;
        m.VEL4(I, L, M) = 2.0f;
        m.VEL4P(I, L, M) = 2.0f;
        m.Q4(I, L, M) = 2.0f * kArea;
      }
    }
  }

  void node(Model& m, int32_t N, int32_t kind, std::vector<int32_t> links) {
    m.NUSDS(N) = kind;
    m.NODNAM(N) = 100 + N;
    m.KK(N) = static_cast<int32_t>(links.size());
    for (int32_t j = 1; j <= m.KK(N); ++j) m.LL(N, j) = links[j - 1];
  }

  // Link 1 from node 2 (upstream boundary) to node 1 (downstream boundary).
  Model& one_link(int32_t sections, int32_t fractions = 1, int32_t tubes = 1,
                  Release release = Release::v38) {
    Model& m = base(release, fractions, tubes);
    m.LINKS = 1;
    m.NODES = 2;
    link(m, 1, sections, 2, 1);
    node(m, 1, 2, {-1});
    node(m, 2, 0, {1});
    return m;
  }

  // Links 1 (from node 3) and 2 (from node 4) enter node 2; link 3 leaves it for node 1.
  Model& y_network(int32_t sections, int32_t fractions = 1, int32_t tubes = 1) {
    Model& m = base(Release::v38, fractions, tubes);
    m.LINKS = 3;
    m.NODES = 4;
    link(m, 1, sections, 3, 2);
    link(m, 2, sections, 4, 2);
    link(m, 3, sections, 2, 1);
    node(m, 1, 2, {-3});
    node(m, 2, 1, {-1, -2, 3});
    node(m, 3, 0, {1});
    node(m, 4, 0, {2});
    return m;
  }

  std::string listing() { return units_->io.output(kMainListing); }
  std::string concentrations() { return units_->io.output(kConcentrationFile); }

  // Work arrays of the dispersion and transverse operators.
  std::vector<float> work1 = std::vector<float>(300 * 300);
  std::vector<float> wora = std::vector<float>(300), worb = std::vector<float>(300);

 private:
  std::unique_ptr<MemoryUnits> units_;
};

// Occurrences of `what` in `text`.
inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

}  // namespace suspended_fx
}  // namespace corvala::testing
