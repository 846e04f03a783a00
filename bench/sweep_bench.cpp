// The initial water-surface sweep over a network at the model's capacity in links: 30
// links of 10 sections each (300 sections), a dendritic tree of 28 links draining into two
// parallel outlet links, every link computed by the standard step from the outlet upward.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "driver/startup.h"
#include "hydraulics/section/search2.h"
#include "hydraulics/section/stepmtd.h"
#include "state/model.h"
#include "textio/units.h"

namespace corvala {
namespace {

constexpr int32_t kLinks = 30;
constexpr int32_t kSections = 10;
constexpr float kDx = 500.0f;      // ft between sections
constexpr float kSlope = 0.001f;   // bed slope
constexpr float kSourceQ = 80.0f;  // cfs from each source link

// Tree links t = 1..28 are links L = t + 2; link t leaves node t + 2 and enters the upstream
// node of its parent t/2 (node 2 for t = 1). Links 1 and 2 run from node 2 to the outlet 1.
int32_t up_node(int32_t L) { return L <= 2 ? 2 : L; }
int32_t down_node(int32_t L) {
  if (L <= 2) return 1;
  const int32_t t = L - 2;
  return t == 1 ? 2 : t / 2 + 2;
}

void set_section(Model& m, int32_t I, int32_t L, float rm, float bed) {
  // A trapezoid 30 ft at the bottom with 2:1 banks, 25 ft high, and a low bench on the left.
  const float x[] = {0.0f, 20.0f, 50.0f, 60.0f, 90.0f, 140.0f};
  const float z[] = {25.0f, 12.0f, 10.0f, 0.0f, 0.0f, 25.0f};
  const int32_t np = 6;
  m.NPOS(I, L) = np;
  m.BOTBRA(I, L, 1) = static_cast<float>(np);
  m.CROBRA(I, L, 1) = rm * 5280.0f;
  for (int32_t p = 0; p < np; ++p) {
    m.CROBRA(I, L, p + 3) = x[p];
    m.BOTBRA(I, L, p + 3) = bed + z[p];
  }
  m.BOTBRA(I, L, 2) = 99999.0f;
  m.CROBRA(I, L, 2) = x[0];
  m.BOTBRA(I, L, np + 3) = 99999.0f;
  m.CROBRA(I, L, np + 3) = x[np - 1] + 1.0f;
  m.RM(I, L) = rm;
  m.TALWEG(I, L) = bed;
  m.NDIV1(I, L) = 1;
  m.DL1(I, L, 1) = x[np - 1];
}

struct Network {
  ModelPtr model = new_model();
  textio::UnitTable io;
  std::ostream null_console{nullptr};

  Network() {
    Model& m = *model;
    m.release = Release::v38;
    m.io = &io;
    io.set_memory_only(true);
    io.set_console(null_console);
    for (int unit : {kMainListing, kSedimentListing, kEchoLog, kWsDepthOut}) io.open_memory(unit);
    m.FRLAW.assign("MANNING");
    m.IFRLAW = 1;
    m.IT = 1;
    m.UFAC = 1.0f;
    m.iunst = 4;
    m.LINKS = kLinks;
    m.NODES = kLinks;

    // Sources carry kSourceQ; every other link what its upstream links bring.
    std::vector<float> flow(kLinks + 1, 0.0f);
    for (int32_t L = kLinks; L >= 3; --L) {
      const int32_t t = L - 2;
      if (2 * t + 2 > kLinks) flow[L] = kSourceQ;  // no link above it
      const int32_t parent = t == 1 ? 0 : t / 2 + 2;
      if (parent > 0) flow[parent] += flow[L];
    }
    flow[1] = flow[2] = 0.5f * flow[3];

    // Bed elevations: each link starts where the link below it ends.
    std::vector<float> base(kLinks + 1, 0.0f);
    const float rise = kSlope * kDx * static_cast<float>(kSections - 1);
    for (int32_t L = 1; L <= kLinks; ++L) {
      const int32_t t = L - 2;
      const int32_t below = L <= 2 ? 0 : (t == 1 ? 1 : t / 2 + 2);
      base[L] = below == 0 ? 100.0f : base[below] + rise;
      m.II(L) = kSections;
      m.MU(L) = up_node(L);
      m.MD(L) = down_node(L);
      for (int32_t I = 1; I <= kSections; ++I) {
        const float s = kDx * static_cast<float>(I - 1);
        set_section(m, I, L, s / 5280.0f, base[L] + kSlope * s);
        if (I < kSections) m.REACH(I, L) = kDx;
        m.FFACT(I, L) = 0.035f;
        m.Q(I, L) = flow[L];
        m.ISWIT1(I, L) = I == 1 ? 1 : 0;
      }
    }
    for (int32_t L = 1; L <= kLinks; ++L) {
      for (int32_t N : {m.MU(L), m.MD(L)}) {
        m.KK(N) = m.KK(N) + 1;
        m.LL(N, m.KK(N)) = N == m.MU(L) ? L : -L;
      }
    }
  }

  // One pass of the profiles: outlet stages set, every link computed after the links below
  // it, each upstream stage handed to the links entering its upstream node.
  void sweep() {
    Model& m = *model;
    for (int32_t N = 1; N <= m.NODES; ++N) m.ML(N) = 0;
    m.Y(1, 1) = 106.0f;
    m.Y(1, 2) = 106.0f;
    m.ML(1) = 1;
    for (int32_t L = 1; L <= m.LINKS; ++L) {
      m.CURLINK = L;
      if (m.ML(m.MD(L)) == 0) SEARCH2(m, L);
      STEPMTD(m, 1);
      const int32_t NU = m.MU(L);
      for (int32_t j = 1; j <= m.KK(NU); ++j) {
        if (m.LL(NU, j) < 0) m.Y(1, -m.LL(NU, j)) = m.Y(m.II(L), L);
      }
      m.ML(NU) = 1;
    }
  }
};

void BM_InitialSweep(benchmark::State& state) {
  Network net;
  for (auto _ : state) {
    net.sweep();
    benchmark::DoNotOptimize(net.model->Y(kSections, kLinks));
  }
  state.counters["sections"] = kLinks * kSections;
}
BENCHMARK(BM_InitialSweep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvala
