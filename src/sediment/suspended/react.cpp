#include "sediment/suspended/react.h"

#include <cmath>

#include "sediment/suspended/node_rules.h"

namespace corvala {

namespace {

// |v| with the sign of s, zero counting as positive.
float with_sign(float v, float s) { return s < 0.0f ? -std::fabs(v) : std::fabs(v); }

// The change ratio v / prev for the limiter: unbounded when prev is 0 and v is not,
// undefined (no limit) for 0 / 0.
enum class Ratio { above, below, within };

Ratio ratio(float v, float prev, float R) {
  if (prev == 0.0f) return v == 0.0f ? Ratio::within : Ratio::above;
  const float r = v / prev;
  if (r > R) return Ratio::above;
  if (r < 1.0f / R) return Ratio::below;
  return Ratio::within;
}

Ratio magnitude_ratio(float v, float prev, float R) {
  if (prev == 0.0f) return v == 0.0f ? Ratio::within : Ratio::above;
  const float r = std::fabs(v / prev);
  if (r > R) return Ratio::above;
  if (r < 1.0f / R) return Ratio::below;
  return Ratio::within;
}

// Each value within a factor R of its saved value: the upper limits first, then the lower.
void limit_change(Model& m, float& con, float& conx, float conp, float conxp) {
  const float R = m.RATMAX;
  if (ratio(con, conp, R) == Ratio::above) con = conp * R;
  if (magnitude_ratio(conx, conxp, R) == Ratio::above) conx = with_sign(conxp * R, conx);
  if (ratio(con, conp, R) == Ratio::below) con = conp / R;
  if (magnitude_ratio(conx, conxp, R) == Ratio::below) conx = with_sign(conxp / R, conx);
}

void clip_con(const Model& m, float& con) {
  if (con > m.conmax) con = m.conmax;
}
void clip_conx(const Model& m, float& conx) {
  if (std::fabs(conx) > m.conxmax) conx = with_sign(m.conxmax, conx);
}

}  // namespace

void REACT(Model& m, int32_t I, int32_t L, int32_t K, int32_t M) {
  const float A = m.AREA4(I, L, M);
  if (A == 0.0f) return;
  const float DT = m.DTSUB;
  const float rA = m.ACOF(I, L, K, M) / A;
  const float rB = m.BCOF(I, L, K, M) / A;
  const float conp = m.CONP(I, L, K, M);
  const float conxp = m.CONXP(I, L, K, M);
  const float sink = 1.0f + DT * rB;
  float con = (conp + DT * rA) / sink;
  if (!std::isfinite(con)) return;  // a sink that cancels the step: no exchange
  if (con < 0.0f) con = 0.0f;
  const bool v36 = m.release == Release::v36;
  if (v36) clip_con(m, con);

  float dA = 0.0f, dB = 0.0f;
  if (I < m.II(L)) {
    const float reach = std::fabs(m.REACH(I, L));
    if (reach != 0.0f) {
      dA = (m.ACOF(I, L, K, M) - m.ACOF(I + 1, L, K, M)) / reach;
      dB = (m.BCOF(I, L, K, M) - m.BCOF(I + 1, L, K, M)) / reach;
    } else if (m.ACOF(I, L, K, M) != m.ACOF(I + 1, L, K, M) ||
               m.BCOF(I, L, K, M) != m.BCOF(I + 1, L, K, M)) {
      suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), I, reach);
    }
  }
  float conx = (conxp + DT * (dA - dB * con)) / sink;
  if (!std::isfinite(conx)) conx = conxp;

  if (v36) {
    clip_conx(m, conx);
  } else {
    limit_change(m, con, conx, conp, conxp);
    if (m.NOCLIP == 0) {
      clip_con(m, con);
      clip_conx(m, conx);
    }
  }
  m.CON(I, L, K, M) = con;
  m.CONX(I, L, K, M) = conx;
}

}  // namespace corvala
