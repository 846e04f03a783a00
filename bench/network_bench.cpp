// One network solution at the model's capacity in links: 30 links of 10 sections (300
// sections), a dendritic tree of 28 links draining into two parallel outlet links, the 30
// nodes in 3 node groups by their level in the tree. The iterations of link sweep, node step
// and back-substitution run from the same start until they settle, steady or unsteady (one
// time step); the time is reported per section and iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "hydraulics/network/links1.h"
#include "hydraulics/network/links2.h"
#include "hydraulics/network/nodes1.h"
#include "hydraulics/network/tlinks1.h"
#include "hydraulics/network/tlinks2.h"
#include "hydraulics/network/tnodes1.h"
#include "state/file_units.h"
#include "state/model.h"
#include "textio/units.h"

namespace corvala {
namespace {

constexpr int32_t kLinks = 30;
constexpr int32_t kSections = 10;
constexpr float kDx = 500.0f;      // ft between sections
constexpr float kSlope = 0.001f;   // bed slope
constexpr float kSourceQ = 80.0f;  // cfs from each source node

// Tree links t = 1..28 are links L = t + 2; link t leaves node t + 2 and enters the upstream
// node of its parent t/2 (node 2 for t = 1). Links 1 and 2 run from node 2 to the outlet 1.
int32_t up_node(int32_t L) { return L <= 2 ? 2 : L; }
int32_t down_node(int32_t L) {
  if (L <= 2) return 1;
  const int32_t t = L - 2;
  return t == 1 ? 2 : t / 2 + 2;
}
// Groups by level: nodes 1..9 (levels 0-4), 10..17 (level 5), 18..30 (level 6).
int32_t group_of(int32_t N) { return N <= 9 ? 1 : N <= 17 ? 2 : 3; }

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
  std::vector<float> y0, q0;
  bool unsteady;

  explicit Network(bool unsteady) : unsteady(unsteady) {
    Model& m = *model;
    m.release = Release::v38;
    m.io = &io;
    io.set_memory_only(true);
    io.set_console(null_console);
    for (int unit : {kMainListing, kSedimentListing, kEchoLog}) io.open_memory(unit);
    m.FRLAW.assign("MANNING");
    m.IFRLAW = 1;
    m.IT = 2;
    m.UFAC = 1.0f;
    m.QFAC = 1.0f;
    m.GACC = 32.174f;
    m.iunst = unsteady ? 1 : 2;
    if (unsteady) {
      m.THETA = 0.6f;
      m.PSI = 0.5f;
      m.DT = 0.25f;
      m.SPU = 3600.0f;
    }
    m.LINKS = kLinks;
    m.NODES = kLinks;
    m.MAXG = 15;
    m.NGROUP = 3;
    m.MITHYD = 20;
    m.EPSHYD = 0.001f;

    std::vector<float> flow(kLinks + 1, 0.0f);
    int32_t series = 0;
    for (int32_t L = kLinks; L >= 3; --L) {
      const int32_t t = L - 2;
      if (2 * t + 2 > kLinks) {  // no link above it: a source node with its own series
        flow[L] = kSourceQ;
        m.NINQ(up_node(L)) = ++series;
        m.QTR1(series) = m.QTRIB(series) = kSourceQ;
      }
      const int32_t parent = t == 1 ? 0 : t / 2 + 2;
      if (parent > 0) flow[parent] += flow[L];
    }
    flow[1] = flow[2] = 0.5f * flow[3];
    m.NINQ(1) = -(++series);
    m.QTR1(series) = m.QTRIB(series) = 106.0f;
    m.NBSER = series;
    m.TBNDP = 0.0f;
    m.TBND = 1.0e6f;
    m.TTIME = 1.0f;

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
        m.ALPHA(I, L) = 1.0f;
        m.BETA(I, L) = 0.5f;
        m.Q(I, L) = flow[L];
        m.Y(I, L) = base[L] + kSlope * s + 6.0f;
        y0.push_back(m.Y(I, L));
        q0.push_back(m.Q(I, L));
      }
    }
    for (int32_t L = 1; L <= kLinks; ++L)
      for (int32_t N : {m.MU(L), m.MD(L)}) {
        m.KK(N) = m.KK(N) + 1;
        m.LL(N, m.KK(N)) = N == m.MU(L) ? L : -L;
      }
    for (int32_t N = 1; N <= kLinks; ++N) {
      m.MGROUP(N) = group_of(N);
      m.NGSIZE(m.MGROUP(N)) = m.NGSIZE(m.MGROUP(N)) + 1;
      m.MPOS(N) = m.NGSIZE(m.MGROUP(N));
    }
  }

  void restart() {
    Model& m = *model;
    std::size_t k = 0;
    for (int32_t L = 1; L <= kLinks; ++L)
      for (int32_t I = 1; I <= kSections; ++I, ++k) {
        m.Y(I, L) = y0[k];
        m.Q(I, L) = q0[k];
        if (unsteady) m.YP(I, L) = m.QP(I, L) = m.AREAP(I, L) = m.RKP(I, L) = 0.0f;
      }
  }

  // One steady solution; returns the iterations made.
  int32_t solve_steady() {
    Model& m = *model;
    int32_t it = 0;
    do {
      ++it;
      m.ITHYD = it;
      TLINKS1(m);
      if (TNODES1(m, m, m.MAXG, m.NGROUP) == Solution::Failed) break;
      TLINKS2(m);
    } while (m.DYNMAX > m.EPSHYD && it < m.MITHYD);
    return it;
  }

  // One unsteady solution; returns the iterations made.
  int32_t solve_unsteady() {
    Model& m = *model;
    int32_t it = 0;
    do {
      ++it;
      m.ITHYD = it;
      LINKS1(m);
      if (NODES1(m, m, m.MAXG, m.NGROUP) == Solution::Failed) break;
      LINKS2(m);
    } while (m.DYMAXA > m.EPSHYD && m.DQMAX > 1.0f && it < m.MITHYD);
    return it;
  }
};

// Runs one solution per iteration of the benchmark and reports the cost per section and
// iteration under `counter`.
template <class Solve>
void run(benchmark::State& state, bool unsteady, const char* counter, Solve solve) {
  Network net(unsteady);
  int64_t section_iterations = 0;
  int32_t iterations = 0;
  for (auto _ : state) {
    net.restart();
    iterations = solve(net);
    section_iterations += int64_t{kLinks} * kSections * iterations;
    benchmark::DoNotOptimize(net.model->Y(kSections, kLinks));
  }
  state.counters["iterations"] = iterations;
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(section_iterations),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SteadySolution(benchmark::State& state) {
  run(state, false, "section_iteration", [](Network& n) { return n.solve_steady(); });
}
BENCHMARK(BM_SteadySolution)->Unit(benchmark::kMicrosecond);

void BM_UnsteadySolution(benchmark::State& state) {
  run(state, true, "point_step", [](Network& n) { return n.solve_unsteady(); });
}
BENCHMARK(BM_UnsteadySolution)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvala
