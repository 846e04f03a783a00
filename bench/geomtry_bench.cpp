// Time of one section evaluation on a natural cross section of 50 surveyed points, at a low
// stage (a few wet points), a bankfull stage and a flood stage over the whole section,
// without and with the stream-tube split, and of the division of the section into tubes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/stubee.h"
#include "state/model.h"

namespace {

using corvala::Model;

constexpr int32_t kPoints = 50;

// A skewed channel with flood plains and some survey roughness; bed 100 ft, banks 112 ft.
void natural_section(Model& m) {
  m.CURLINK = 1;
  m.II(1) = 1;
  m.NSECW = 1;
  m.IFRLAW = 1;
  m.IBEDLV = 1;
  m.FFACT(1, 1) = 0.035f;
  m.BOTTOM(1, 1) = static_cast<float>(kPoints);
  m.CROSLOC(1, 1) = 0.0f;
  for (int32_t p = 0; p < kPoints; ++p) {
    const float s = static_cast<float>(p) / static_cast<float>(kPoints - 1);  // 0..1
    const float x = 400.0f * s;
    const float channel = 10.0f * std::exp(-std::pow((s - 0.4f) / 0.12f, 2.0f));
    const float plain = 4.0f * std::fabs(s - 0.4f);
    const float noise = 0.3f * std::sin(37.0f * s);
    m.CROSLOC(1, p + 3) = x;
    m.BOTTOM(1, p + 3) = 110.0f - channel + plain + noise;
    m.RN(1, p + 3) = (s > 0.25f && s < 0.55f) ? 0.03f : 0.06f;
  }
  m.BOTTOM(1, 2) = 99999.0f;
  m.BOTTOM(1, kPoints + 3) = 99999.0f;
  m.CROSLOC(1, 2) = m.CROSLOC(1, 3);
  m.CROSLOC(1, kPoints + 3) = m.CROSLOC(1, kPoints + 2) + 1.0f;
  m.RN(1, 1) = m.RN(1, 2) = m.RN(1, 3);
  m.RN(1, kPoints + 3) = m.RN(1, kPoints + 2);
}

Model& model() {
  static corvala::ModelPtr m = [] {
    corvala::ModelPtr p = corvala::new_model();
    natural_section(*p);
    return p;
  }();
  return *m;
}

void BM_Geomtry(benchmark::State& state) {
  Model& m = model();
  const float ws = static_cast<float>(state.range(0));
  float A, R, D, W, K;
  for (auto _ : state) {
    corvala::GEOMTRY(m, 1, A, R, D, W, K, ws);
    benchmark::DoNotOptimize(K);
    benchmark::DoNotOptimize(A);
  }
  state.counters["area"] = A;
}
BENCHMARK(BM_Geomtry)->Arg(102)->Arg(110)->Arg(115);

// The same evaluations with the stream-tube split on over ten division lines, as the
// stream-tube division runs them (ten strips between the water edges at bankfull).
void BM_GeomtryTubes(benchmark::State& state) {
  Model& m = model();
  const float ws = static_cast<float>(state.range(0));
  for (int32_t k = 1; k <= 10; ++k) m.DL(1, k) = 40.0f * static_cast<float>(k);
  m.NDIV(1) = 10;
  m.QTEM(1) = 1000.0f;
  m.TUBESW = 1.0f;
  float A, R, D, W, K;
  for (auto _ : state) {
    corvala::GEOMTRY(m, 1, A, R, D, W, K, ws);
    benchmark::DoNotOptimize(K);
    benchmark::DoNotOptimize(m.DISCHAR(10));
  }
  m.TUBESW = 0.0f;
  state.counters["area"] = A;
}
BENCHMARK(BM_GeomtryTubes)->Arg(102)->Arg(110)->Arg(115);

// The division of one section into nstube tubes of equal discharge (three evaluations).
void BM_Stubee(benchmark::State& state) {
  Model& m = model();
  m.nstube = static_cast<int32_t>(state.range(0));
  m.WSE(1) = 110.0f;
  m.Q(1, 1) = 1000.0f;
  m.AREA(1, 1) = 1.0f;
  for (auto _ : state) {
    corvala::STUBEE(m);
    benchmark::DoNotOptimize(m.VELST(1, 1));
  }
  m.NDIV(1) = 0;
}
BENCHMARK(BM_Stubee)->Arg(1)->Arg(3)->Arg(10);

}  // namespace
