#include "sediment/suspended/react.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/node_rules.h"
#include "state/limits.h"

namespace corvala {

namespace {

// |v| with the sign of s, zero counting as positive.
float with_sign(float v, float s) { return s < 0.0f ? -std::fabs(v) : std::fabs(v); }

// The change ratio v / prev for the limiter: unbounded when prev is 0 and v is not,
// undefined (no limit) for 0 / 0.
enum class Ratio { above, below, within };

// What every section of a fraction and tube shares: the step, the limiter's factor and its
// reciprocal, the clipping bounds and which of them apply.
struct Run {
  float DT, R, Rinv, conmax, conxmax;
  bool v36, limit, clip;
};

Run run_of(const Model& m) {
  const bool v36 = m.release == Release::v36;
  return {m.DTSUB, m.RATMAX, 1.0f / m.RATMAX, m.conmax, m.conxmax, v36, !v36, v36 || m.NOCLIP == 0};
}

Ratio classify(float r, const Run& run) {
  if (r > run.R) return Ratio::above;
  if (r < run.Rinv) return Ratio::below;
  return Ratio::within;
}

Ratio ratio(float v, float prev, const Run& run) {
  if (prev == 0.0f) return v == 0.0f ? Ratio::within : Ratio::above;
  return classify(v / prev, run);
}

Ratio magnitude_ratio(float v, float prev, const Run& run) {
  if (prev == 0.0f) return v == 0.0f ? Ratio::within : Ratio::above;
  return classify(std::fabs(v / prev), run);
}

// Each value within a factor R of its saved value: the upper limits first, then the lower
// (a value brought down to its upper limit is tested again).
void limit_change(const Run& run, float& con, float& conx, float conp, float conxp) {
  const float R = run.R;
  Ratio rc = ratio(con, conp, run);
  if (rc == Ratio::above) con = conp * R;
  Ratio rx = magnitude_ratio(conx, conxp, run);
  if (rx == Ratio::above) conx = with_sign(conxp * R, conx);
  if (rc == Ratio::above) rc = ratio(con, conp, run);
  if (rc == Ratio::below) con = conp / R;
  if (rx == Ratio::above) rx = magnitude_ratio(conx, conxp, run);
  if (rx == Ratio::below) conx = with_sign(conxp / R, conx);
}

void clip_con(const Run& run, float& con) {
  if (con > run.conmax) con = run.conmax;
}
void clip_conx(const Run& run, float& conx) {
  if (std::fabs(conx) > run.conxmax) conx = with_sign(run.conxmax, conx);
}

// Sections `from` down to `to` of link L: the values of the fraction and tube run along the
// first index of the arrays, so each is read through the start of its column.
void react_sections(Model& m, int32_t L, int32_t K, int32_t M, int32_t from, int32_t to) {
  const Run run = run_of(m);
  const float DT = run.DT;
  const int32_t II = m.II(L);
  const float* area = &m.AREA4(1, L, M);
  const float* acof = &m.ACOF(1, L, K, M);
  const float* bcof = &m.BCOF(1, L, K, M);
  const float* conp_of = &m.CONP(1, L, K, M);
  const float* conxp_of = &m.CONXP(1, L, K, M);
  const float* reach_of = &m.REACH(1, L);
  float* con_of = &m.CON(1, L, K, M);
  float* conx_of = &m.CONX(1, L, K, M);
  for (int32_t I = from; I >= to; --I) {
    const int32_t i = I - 1;
    const float A = area[i];
    if (A == 0.0f) continue;
    const float rA = acof[i] / A;
    const float rB = bcof[i] / A;
    const float conp = conp_of[i];
    const float conxp = conxp_of[i];
    const float sink = 1.0f + DT * rB;
    float con = (conp + DT * rA) / sink;
    if (!std::isfinite(con)) continue;  // a sink that cancels the step: no exchange
    if (con < 0.0f) con = 0.0f;
    if (run.v36) clip_con(run, con);

    float dA = 0.0f, dB = 0.0f;
    if (I < II) {
      const float reach = std::fabs(reach_of[i]);
      if (reach != 0.0f) {
        dA = (acof[i] - acof[i + 1]) / reach;
        dB = (bcof[i] - bcof[i + 1]) / reach;
      } else if (acof[i] != acof[i + 1] || bcof[i] != bcof[i + 1]) {
        suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), I, reach);
      }
    }
    float conx = (conxp + DT * (dA - dB * con)) / sink;
    if (!std::isfinite(conx)) conx = conxp;

    if (run.v36) {
      clip_conx(run, conx);
    } else {
      limit_change(run, con, conx, conp, conxp);
      if (run.clip) {
        clip_con(run, con);
        clip_conx(run, conx);
      }
    }
    con_of[i] = con;
    conx_of[i] = conx;
  }
}

}  // namespace

void REACT(Model& m, int32_t I, int32_t L, int32_t K, int32_t M) {
  react_sections(m, L, K, M, I, I);
}

void react_link(Model& m, int32_t L, int32_t K, int32_t M) {
  react_sections(m, L, K, M, std::clamp(m.II(L), 0, JIMAX), 1);
}

}  // namespace corvala
