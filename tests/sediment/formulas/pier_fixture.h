// One working section, stream tube and bridge record set up for a pier-scour call: the
// decks, tubes, piers and beds of data/pier_reference.py (same order), the echo log and the
// main listing in memory.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sediment/formulas/pier_scour.h"
#include "state/file_units.h"
#include "state/model.h"
#include "state/physics.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala::pier_test {

inline constexpr int32_t kI = 5;       // working section of the calls
inline constexpr int32_t kJ = 3;       // stream tube
inline constexpr int32_t kLink = 2;    // current link
inline constexpr int32_t kSecs = 12;   // sections of the link
inline constexpr int32_t kN = 8;       // network section of working section kI
inline constexpr int32_t kRecord = 7;  // current bridge record

struct Deck {
  float UFAC;
  int32_t NSCDIV;
};
inline constexpr Deck kDecks[] = {{0.3048f, 1}, {1.0f, 48}};

struct TubeState {
  float HYDRAST, VELST, SFAVEST, VISCW, AREAST, WIDST;
};
inline constexpr TubeState kTubes[] = {
    {6.0f, 4.0f, 0.001f, 1.08e-5f, 60.0f, 10.0f}, {12.0f, 9.0f, 0.004f, 0.0f, 150.0f, 12.5f},
    {3.0f, 1.0f, 0.0002f, 1.2e-5f, 24.0f, 8.0f},  {2.0f, 14.0f, 0.02f, 1.0e-5f, 10.0f, 5.0f},
    {3.0f, 1.8f, 0.0002f, 1.2e-5f, 24.0f, 8.0f},
};

struct Pier {
  double b, L, ang, K1;
};
inline constexpr Pier kPiers[] = {
    {1.5, 6.0, 10.0, 1.0}, {2.0, 2.0, 30.0, 1.1}, {1.0, 20.0, 1.0, 0.9}, {3.0, 12.0, 0.0, 1.3}};

struct Bed {
  std::vector<float> ds;  // class bounds, mm
  std::vector<float> pn;  // fractions
};
inline const Bed kBeds[] = {
    {{0.125f, 0.25f, 0.5f, 1.0f, 2.0f}, {0.1f, 0.35f, 0.35f, 0.2f}},  // sand
    {{1.0f, 4.0f, 16.0f, 64.0f}, {0.2f, 0.4f, 0.4f}},                 // gravel
    {{0.3f, 0.5f}, {1.0f}},                                           // uniform 0.4 mm
};
inline constexpr float kFtPerMm = physics::kFootPerMm;

class PierCall : public testing::SharedModel {
 protected:
  void SetUp() override {
    io_ = std::make_unique<testing::MemoryUnits>();
    io_->io.open_memory(kEchoLog);
    io_->io.open_memory(kMainListing);
  }

  // The shared state set to one call: deck, tube, pier of record kRecord and bed.
  Model& call(int32_t deck, int32_t tube, int32_t pier, int32_t bed,
              Release release = Release::v38) {
    Model& m = fresh(release);
    m.io = &io_->io;
    m.UFAC = kDecks[deck].UFAC;
    m.NSCDIV = kDecks[deck].NSCDIV;
    m.CURLINK = kLink;
    m.II(kLink) = kSecs;
    m.NSECW = kSecs;
    m.IBCUR = kRecord;
    m.IT = 17;
    set_tube(m, kTubes[tube]);
    const Pier& p = kPiers[pier];
    m.WIDTH_BRIDGE(kRecord) = p.b;
    m.WBRI(kRecord) = p.L;
    m.ANG11(kRecord) = p.ang;
    m.FKS11(kRecord) = p.K1;
    set_bed(m, bed);
    m.YSE(kI) = -99.0f;
    m.YSEB(kI) = 0.0f;
    return m;
  }

  static void set_tube(Model& m, const TubeState& t) {
    m.HYDRAST(kI, kJ) = t.HYDRAST;
    m.VELST(kI, kJ) = t.VELST;
    m.SFAVEST(kI, kJ) = t.SFAVEST;
    m.VISCW = t.VISCW;
    m.AREAST(kI, kJ) = t.AREAST;
    m.WIDST(kI, kJ) = t.WIDST;
  }

  static void set_bed(Model& m, int32_t bed) {
    const Bed& b = kBeds[bed];
    m.NFRAC = static_cast<int32_t>(b.pn.size());
    for (int32_t k = 1; k <= m.NFRAC + 1; ++k) m.DS(k) = b.ds[static_cast<std::size_t>(k - 1)];
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      m.PN(kI, k) = b.pn[static_cast<std::size_t>(k - 1)];
      m.DD(k) = std::sqrt(m.DS(k) * m.DS(k + 1)) * kFtPerMm;
    }
    if (m.NFRAC == 1) m.DD(1) = 0.4f * kFtPerMm;
  }

  static void run(Model& m, int32_t code) {
    const PierFormula f = pier_formula(code);
    ASSERT_NE(f, nullptr) << code;
    f(m, kI, kJ);
  }

  // Records written to a unit so far.
  std::vector<std::string> lines(int unit) {
    std::vector<std::string> out;
    std::istringstream s(io_->io.output(unit));
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
  }
  // Echo-log records that begin with `head` (after the leading blank of a list line).
  int count(const std::string& head) {
    int n = 0;
    for (const std::string& l : lines(kEchoLog))
      n += l.rfind(" " + head, 0) == 0 || l.rfind(head, 0) == 0;
    return n;
  }
  std::string console() const { return io_->console.str(); }

  std::unique_ptr<testing::MemoryUnits> io_;
};

// A reference row of data/pier_reference.py.
struct Row {
  int32_t code, deck, tube, pier, bed;
  float yse;
};

// Relative tolerance against the double-precision reference.
inline void expect_depth(float got, float want, const std::string& what) {
  EXPECT_NEAR(got, want, 2e-5f * std::fabs(want) + 1e-7f) << what;
}

}  // namespace corvala::pier_test
