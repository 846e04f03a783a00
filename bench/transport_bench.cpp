// One transport-capacity call per formula code, on a sand-bed tube with eight size classes:
// a large run makes tens of millions of these calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "hydraulics/section/fallvel.h"
#include "sediment/formulas/transport.h"
#include "state/model.h"

namespace corvala {
namespace {

constexpr int32_t kSection = 10;
constexpr float kClassMm[] = {0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};

Model& bench_model() {
  static ModelPtr owner = [] {
    ModelPtr p = new_model();
    Model& m = *p;
    m.release = Release::v38;
    m.NFRAC = 8;
    m.SGRAV = 2.65f;
    m.DS(1) = kClassMm[0] / 1.41421356f;
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      m.DRL(k) = kClassMm[k - 1] / 1.41421356f;
      m.DRU(k) = kClassMm[k - 1] * 1.41421356f;
      m.DX(k) = kClassMm[k - 1];
      m.DD(k) = m.DX(k) * 0.0032808396f;
      m.FB(k) = 0.125f;
      m.DS(k + 1) = m.DRU(k);
      m.PN(kSection, k) = m.FB(k);  // the working bed: grain sizes and the doubling form
      m.P(kSection, k) = m.FB(k);
    }
    m.RN(kSection, 1) = 0.025f;
    m.CURLINK = 1;
    m.II(1) = m.NSECW = 20;
    m.HYDRAD(kSection) = 6.5f;
    m.S0(kSection) = 7e-4f;
    m.AC(1) = 50.0f;
    m.BC(1) = 1.8f;
    m.Q1(kSection) = 800.0f;
    m.D50(kSection) = 0.0012f;
    m.TEMPF = 64.0f;
    FALLVEL(m);
    return p;
  }();
  return *owner;
}

void set_tube(Model& m) {
  m.VTUBE = 3.2f;
  m.RTUBE = 6.0f;
  m.WTUBE = 25.0f;
  m.ATUBE = 150.0f;
  m.SFTUBE = 8e-4f;
}

void capacity_call(benchmark::State& state, int32_t code) {
  Model& m = bench_model();
  const TransportFormula f = transport_formula(code);
  set_tube(m);
  for (auto _ : state) {
    f(m, kSection);
    benchmark::DoNotOptimize(m.QTI(1));
    benchmark::ClobberMemory();
  }
}

// The caller refreshes the fall velocities before every formula call.
void fallvel_call(benchmark::State& state) {
  Model& m = bench_model();
  for (auto _ : state) {
    FALLVEL(m);
    benchmark::DoNotOptimize(m.FV(1));
    benchmark::ClobberMemory();
  }
}

[[maybe_unused]] const bool registered = [] {
  for (int32_t code = 1; code <= kTransportCodes; ++code) {
    if (transport_formula(code) == nullptr) continue;
    benchmark::RegisterBenchmark(("transport_code_" + std::to_string(code)).c_str(), capacity_call,
                                 code);
  }
  benchmark::RegisterBenchmark("FALLVEL", fallvel_call);
  return true;
}();

}  // namespace
}  // namespace corvala
