// One sub-step of the suspended-sediment operators over a network at the model's capacity
// in links: 30 links (a dendritic tree of 28 links draining into two parallel outlet links),
// 3 stream tubes, 8 size fractions; advection of every fraction and tube, longitudinal
// dispersion of every link, transverse exchange of every fraction. The argument is the
// number of sections per link (10 gives the 300-section network); time per cell (section x
// tube x fraction) stays flat as the sections grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sediment/suspended/advect.h"
#include "sediment/suspended/longdiff.h"
#include "sediment/suspended/trans.h"
#include "state/model.h"

namespace corvala {
namespace {

constexpr int32_t kLinks = 30;
constexpr int32_t kTubes = 3;
constexpr int32_t kFractions = 8;

int32_t up_node(int32_t L) { return L <= 2 ? 2 : L; }
int32_t down_node(int32_t L) {
  if (L <= 2) return 1;
  const int32_t t = L - 2;
  return t == 1 ? 2 : t / 2 + 2;
}

void build(Model& m, int32_t sections) {
  m.release = Release::v38;
  m.NODES = kLinks;
  m.LINKS = kLinks;
  m.NFRAC = kFractions;
  m.nstube = kTubes;
  m.conmax = 1e6f;
  m.conxmax = 1e6f;
  m.DTSUB = 3600.0f;
  for (int32_t L = 1; L <= kLinks; ++L) {
    m.II(L) = sections;
    m.MU(L) = up_node(L);
    m.MD(L) = down_node(L);
    for (int32_t I = 1; I <= sections; ++I) {
      if (I < sections) m.REACH(I, L) = 1000.0f;
      m.FX(I, L) = 50.0f;
      m.FZ(I, L) = 0.5f;
      for (int32_t t = 1; t <= kTubes; ++t) {
        const float u = 1.5f + 0.1f * static_cast<float>(t) + 0.001f * static_cast<float>(I);
        m.VEL4(I, L, t) = u;
        m.VEL4P(I, L, t) = u;
        m.AREA4(I, L, t) = 100.0f;
        m.HYD4(I, L, t) = 5.0f;
        m.WID4(I, L, t) = 20.0f;
        m.Q4(I, L, t) = 100.0f * u;
        for (int32_t k = 1; k <= kFractions; ++k) {
          const float x = static_cast<float>(I) / static_cast<float>(sections);
          m.CON(I, L, k, t) = 1.0f + std::sin(6.0f * x + static_cast<float>(k + t));
        }
      }
    }
  }
  for (int32_t L = 1; L <= kLinks; ++L) {
    for (int32_t N : {m.MU(L), m.MD(L)}) {
      m.KK(N) = m.KK(N) + 1;
      m.LL(N, m.KK(N)) = N == m.MU(L) ? L : -L;
      if (m.KK(N) > m.KMAX) m.KMAX = m.KK(N);
    }
  }
  for (int32_t N = 1; N <= m.NODES; ++N) {
    bool entered = false;
    for (int32_t j = 1; j <= m.KK(N); ++j) entered = entered || m.LL(N, j) < 0;
    m.NUSDS(N) = N == 1 ? 2 : (entered ? 1 : 0);
  }
}

void save(Model& m, int32_t k, int32_t t) {
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    for (int32_t I = 1; I <= m.II(L); ++I) {
      m.CONP(I, L, k, t) = m.CON(I, L, k, t);
      m.CONXP(I, L, k, t) = m.CONX(I, L, k, t);
    }
  }
}

void BM_SuspendedSubStep(benchmark::State& state) {
  const int32_t sections = static_cast<int32_t>(state.range(0));
  ModelPtr mp = new_model();
  Model& m = *mp;
  build(m, sections);
  std::vector<float> work1(300 * 300), wora(300), worb(300);
  for (auto _ : state) {
    for (int32_t k = 1; k <= kFractions; ++k) {
      for (int32_t t = 1; t <= kTubes; ++t) {
        save(m, k, t);
        ADVECT(m, k, t);
      }
    }
    for (int32_t k = 1; k <= kFractions; ++k) {
      for (int32_t t = 1; t <= kTubes; ++t) {
        save(m, k, t);
        for (int32_t L = kLinks; L >= 1; --L)
          LONGDIFF(m, k, t, L, m.II(L), work1.data(), wora.data(), worb.data());
      }
    }
    for (int32_t k = 1; k <= kFractions; ++k) {
      for (int32_t t = 1; t <= kTubes; ++t) save(m, k, t);
      TRANS(m, k, kTubes, work1.data(), wora.data(), worb.data());
    }
    benchmark::DoNotOptimize(m.CON(1, 1, 1, 1));
  }
  const double cells = static_cast<double>(kLinks) * sections * kTubes * kFractions;
  state.counters["cells"] = cells;
  state.counters["per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SuspendedSubStep)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvala
