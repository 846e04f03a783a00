// One sub-step of the suspended-sediment step over a network at the model's capacity in
// links: 30 links (a dendritic tree of 28 links draining into two parallel outlet links),
// every block of the step with its saves and node rules: advection of every fraction and
// tube, longitudinal dispersion of every link, transverse exchange of every fraction, bed
// exchange of every section. The arguments are the sections per link (10 gives the
// 300-section network), the stream tubes and the size fractions (3 and 8, or 10 and 20 as in
// the whole run at capacity); time per cell (section x tube x fraction, `per_cell`) stays
// flat as the sections grow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sediment/suspended/advect.h"
#include "sediment/suspended/disper.h"
#include "state/file_units.h"
#include "state/model.h"
#include "textio/units.h"

namespace corvala {
namespace {

constexpr int32_t kLinks = 30;

int32_t up_node(int32_t L) { return L <= 2 ? 2 : L; }
int32_t down_node(int32_t L) {
  if (L <= 2) return 1;
  const int32_t t = L - 2;
  return t == 1 ? 2 : t / 2 + 2;
}

void build(Model& m, int32_t sections, int32_t tubes, int32_t fractions) {
  m.release = Release::v38;
  m.NODES = kLinks;
  m.LINKS = kLinks;
  m.NFRAC = fractions;
  m.nstube = tubes;
  m.conmax = 1e6f;
  m.conxmax = 1e6f;
  m.DTSUB = 3600.0f;
  m.IPROC = 15;
  m.ISUSBC = 1;
  m.IT = 2;
  for (int32_t L = 1; L <= kLinks; ++L) {
    m.II(L) = sections;
    m.MU(L) = up_node(L);
    m.MD(L) = down_node(L);
    for (int32_t I = 1; I <= sections; ++I) {
      if (I < sections) m.REACH(I, L) = 1000.0f;
      m.FX(I, L) = 50.0f;
      m.FZ(I, L) = 0.5f;
      for (int32_t t = 1; t <= tubes; ++t) {
        const float u = 1.5f + 0.1f * static_cast<float>(t) + 0.001f * static_cast<float>(I);
        m.VEL4(I, L, t) = u;
        m.VEL4P(I, L, t) = u;
        m.AREA4(I, L, t) = 100.0f;
        m.HYD4(I, L, t) = 5.0f;
        m.WID4(I, L, t) = 20.0f;
        m.Q4(I, L, t) = 100.0f * u;
        for (int32_t k = 1; k <= fractions; ++k) {
          const float x = static_cast<float>(I) / static_cast<float>(sections);
          m.CON(I, L, k, t) = 1.0f + std::sin(6.0f * x + static_cast<float>(k + t));
          m.ACOF(I, L, k, t) = 1.0e-3f;
          m.BCOF(I, L, k, t) = 1.0e-3f;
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

void BM_SuspendedSubStep(benchmark::State& state) {
  const int32_t sections = static_cast<int32_t>(state.range(0));
  const auto tubes = static_cast<int32_t>(state.range(1));
  const auto fractions = static_cast<int32_t>(state.range(2));
  ModelPtr mp = new_model();
  Model& m = *mp;
  build(m, sections, tubes, fractions);
  std::vector<float> work1(300 * 300), wora(300), worb(300);
  textio::UnitTable io;
  io.set_memory_only(true);
  io.open_memory(kMainListing);
  m.io = &io;
  CipMemo memo(m);  // kept from sub-step to sub-step, as over the sub-steps of a step
  for (auto _ : state) {
    suspended_sub_step(m, memo, work1.data(), wora.data(), worb.data());
    benchmark::DoNotOptimize(m.CON(1, 1, 1, 1));
  }
  const double cells = static_cast<double>(kLinks) * sections * tubes * fractions;
  state.counters["cells"] = cells;
  state.counters["per_cell"] = benchmark::Counter(
      cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SuspendedSubStep)
    ->ArgNames({"sections", "tubes", "fractions"})
    ->Args({10, 3, 8})
    ->Args({30, 3, 8})
    ->Args({100, 3, 8})
    ->Args({300, 3, 8})
    ->Args({30, 10, 20})
    ->Args({300, 10, 20})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvala
