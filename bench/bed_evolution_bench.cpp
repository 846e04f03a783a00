// One sediment step of the bed over a network of 30 links of 300 sections, three stream tubes
// and eight size classes: every tube of every link routed, its points moved and its
// composition written back. Reported per section, tube and size class.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sediment/routing/tubelod.h"
#include "state/model.h"

namespace corvala {
namespace {

constexpr int32_t kLinks = 30;
constexpr int32_t kSections = 300;
constexpr int32_t kTubes = 3;
constexpr int32_t kClasses = 8;
constexpr int32_t kPoints = 12;
constexpr float kClassMm[kClasses] = {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};

Model& bench_model() {
  static ModelPtr owner = [] {
    ModelPtr p = new_model();
    Model& m = *p;
    m.release = Release::v38;
    m.NFRAC = kClasses;
    m.nstube = kTubes;
    m.SGRAV = 2.65f;
    m.POROS = 0.4f;
    m.DTSED = 0.05f;
    m.TEMPF = 64.0f;
    m.ITM1 = 2;
    m.IT = 3;
    m.IPRT = -1;
    m.ALTHK = 0.05f;
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.DX(k) = kClassMm[k - 1];
      m.DD(k) = m.DX(k) * 0.0032808396f;
    }
    for (int32_t L = 1; L <= kLinks; ++L) {
      m.ISEDL(L) = 3;
      m.II(L) = kSections;
      m.AC(L) = 1e30f;
    }
    m.NSECW = kSections;
    for (int32_t j = 1; j <= kSections; ++j) {
      m.STA(j) = static_cast<float>(kSections - j) * 500.0f;
      m.Q1(j) = 900.0f;
      m.WSE(j) = 106.0f - 0.002f * static_cast<float>(j);
      m.CBHI(j) = 9999.0f;
      m.CBLI(j) = -9999.0f;
      m.BOTTOM(j, 1) = static_cast<float>(kPoints);
      for (int32_t i = 1; i <= kPoints; ++i) {
        const float x = 10.0f * static_cast<float>(i - 1);
        m.CROSLOC(j, i + 2) = x;
        m.BOTTOM(j, i + 2) = 100.0f + 0.002f * (x - 55.0f) * (x - 55.0f);
      }
      for (int32_t t = 1; t <= kTubes + 1; ++t) {
        m.YLOC(j, t) = 5.0f + 33.0f * static_cast<float>(t - 1);
      }
      // Slightly different tubes from section to section: scour here, deposition there.
      const float v = 3.0f + 0.2f * static_cast<float>(j % 3);
      for (int32_t t = 1; t <= kTubes; ++t) {
        m.VELST(j, t) = v;
        m.HYDRAST(j, t) = 4.0f;
        m.WIDST(j, t) = 33.0f;
        m.AREAST(j, t) = 132.0f;
        m.SFAVEST(j, t) = 6e-4f;
      }
      for (int32_t k = 1; k <= kClasses; ++k) {
        m.P(j, k) = 1.0f / kClasses;
        for (int32_t p = 1; p <= kPoints + 2; ++p) m.PNN(j, p, k) = m.P(j, k);
      }
    }
    return p;
  }();
  return *owner;
}

// The tube composition as the sub-step condenses it: a full active layer over 1 ft below.
void set_tube_bed(Model& m) {
  for (int32_t j = 1; j <= kSections; ++j) {
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.PN(j, k) = m.P(j, k);
      m.TKA(j, k) = m.ALTHK * m.P(j, k);
      m.TKI(j, k) = m.P(j, k);
    }
  }
}

void bed_step(benchmark::State& state) {
  Model& m = bench_model();
  for (auto _ : state) {
    for (int32_t L = 1; L <= kLinks; ++L) {
      m.CURLINK = L;
      for (int32_t t = 1; t <= kTubes; ++t) {
        set_tube_bed(m);
        for (int32_t k = 1; k <= kClasses; ++k) m.SEDIN(t, k, L) = 30.0f;
        TUBELOD(m, t);
      }
    }
    benchmark::DoNotOptimize(m.BOTTOM(kSections, 5));
    benchmark::ClobberMemory();
  }
  const int64_t items = int64_t{kLinks} * kSections * kTubes * kClasses;
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["per_section_tube_class"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

[[maybe_unused]] const bool registered = [] {
  benchmark::RegisterBenchmark("sediment_step_30x300x3x8", bed_step)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace corvala
