/*
 * Pier scour depth of one stream tube is the pier width times a product of shape, angle, size,
 * depth and gradation factors. The flow-intensity case then picks 2.3, 2.3 with gradation, or the
 * section's XX factor. Release 3.6 takes its threshold velocity from the tube area and width,
 * stops on an out-of-range XX, and keeps only the scour beyond YSEB. Later releases use the shared
 * critical velocity, clamp XX, and report the depth divided by NSCDIV.
 */
#include "sediment/formulas/bridge.h"

#include <cmath>

#include "sediment/formulas/pier_scour.h"
#include "state/fmath.h"
#include "state/physics.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

using namespace pier;

namespace {

// Gradation curves against the ratio d84 / d50.
constexpr int32_t kRows = 9;
constexpr float XG[kRows] = {1.0f, 1.3f, 1.5f, 1.9f, 2.35f, 3.0f, 4.0f, 5.0f, 6.0f};
constexpr float XK1[kRows] = {0.7f, 0.75f, 0.96f, 0.75f, 0.5f, 0.28f, 0.19f, 0.16f, 0.14f};
constexpr float XK2[kRows] = {1.0f, 0.93f, 0.87f, 0.66f, 0.40f, 0.28f, 0.19f, 0.16f, 0.14f};

constexpr float kFineSand = 0.0022965879f;  // ft: 0.7 mm
constexpr float kFactorLow = 0.3f;          // bounds of the live-bed factor XX
constexpr float kFactorHigh = 2.3f;

// The gradation factor: k2 for a coarse bed; for fine sand by the velocity ratio.
float gradation_factor(const GradationFactors& k, float D50, float V, float Vc) {
  if (D50 > kFineSand) return k.k2;
  const float r = V / Vc;
  if (r < 0.8f) return k.k2;
  if (r < 1.0f) return k.k1;
  return 1.0f;
}

float shape_factor(int32_t iks) {
  if (iks == 2) return 1.22f;
  if (iks == 3) return 1.08f;
  return 1.0f;
}

float angle_factor(float ang) {
  // Exact comparison: only angles entered as exactly 10 or 15 get a factor, and every other angle
  // gets 1.
  if (ang == 10.0f) return 1.3f;
  if (ang == 15.0f) return 1.4f;
  return 1.0f;
}

}  // namespace

GradationFactors gradation_factors(float sigma) {
  if (sigma > 6.0f) return {0.14f, 0.14f};
  // Starting at 1 keeps m - 1 a valid row, and the loop stops at the last row. For example, sigma
  // 1.4 stops at m = 2 (XG 1.5), giving t = 0.1 and dx = 0.2, so k1 = 0.75 + 0.21 * 0.5 = 0.855
  // and k2 = 0.93 - 0.06 * 0.5 = 0.90.
  int32_t m = 1;  // 0-based row: the first with XG >= sigma
  while (m < kRows - 1 && XG[m] < sigma) ++m;
  const float t = sigma - XG[m - 1];
  const float dx = XG[m] - XG[m - 1];
  return {XK1[m - 1] + (XK1[m] - XK1[m - 1]) * t / dx, XK2[m - 1] + (XK2[m] - XK2[m - 1]) * t / dx};
}

float bridge_depth_factor(float R, float yy) {
  if (R >= 75.0f) return yy < 3.5f ? 0.72f + 0.23f * std::log(yy) : 1.0f;
  if (R >= 50.0f) return yy < 3.5f ? 0.74f + 0.21f * std::log(yy) : 1.0f;
  if (R >= 20.0f) return yy < 4.0f ? 0.72f * fpow(yy, 0.23f) : 1.0f;
  if (R >= 15.0f) return yy < 5.0f ? 0.54f * fpow(yy, 0.4f) : 1.0f;
  return yy < 15.0f ? std::exp(0.06f - 1.04f / yy) : 1.0f;
}

void BRIDGE(Model& m, int32_t I, int32_t J) {
  const bool v36 = m.release == Release::v36;
  // n counts working sections from the far end. The pier arrays DIA, IKS, ANG and XX are indexed
  // by n and the current link, while grain and hydraulic values use I.
  const int32_t n = m.NSECW - I + 1;
  const int32_t L = m.CURLINK;
  const float V = v36 ? m.VELST(I, J) : m.UFAC * m.VELST(I, J);
  grain_sizes(m, I);
  const float D50 = m.D50(I);
  const float dia = m.DIA(n, L);
  const float depth_ft = m.HYDRAST(I, J);

  float Vc;
  bool ok;
  if (v36) {
    // The threshold velocity sqrt(g A / W) of the tube.
    const float W = m.WIDST(I, J);
    ok = usable(
        m, I,
        {depth(depth_ft), velocity(V), width(dia), grain(D50), width(W), depth(m.AREAST(I, J))});
    Vc = ok ? std::sqrt(physics::kGravityHydraulics * m.AREAST(I, J) / W) : 0.0f;
  } else {
    Vc = critical_velocity(m, I, J, true);
    ok = usable(m, I, {depth(depth_ft), velocity(V), width(dia), grain(D50), velocity(Vc)});
  }

  float yse = 0.0f;
  if (ok) {
    const float sigma = std::fmax(1.0f, m.D84S / D50);
    const float Ksig = gradation_factor(gradation_factors(sigma), D50, V, Vc);
    const float R = dia / D50;
    const float Kd = R < 50.0f ? std::exp(0.01f - 3.25f / R) : 1.0f;
    const float Ky = bridge_depth_factor(R, depth_ft / dia);
    const float K = shape_factor(m.IKS(n, L)) * angle_factor(m.ANG(n, L)) * Kd * Ky;
    // Clear water uses the gradation factor. Above four times the threshold, the factor is fixed
    // at 2.3 without gradation. In between, the section's XX factor applies.
    if (V <= Vc) {
      yse = 2.3f * K * Ksig * dia;  // clear water
    } else if (V > 4.0f * Vc) {
      yse = K * 2.3f * dia;
    } else {
      float& xx = m.XX(n, L);
      if (xx < kFactorLow || xx > kFactorHigh) {
        if (v36) {
          textio::console(*m.io, "PIER SCOUR FACTOR OUTSIDE 0.3 TO 2.3: SECTION", n, "LINK", L,
                          "FACTOR", xx);
          textio::stop_text("3000");
        }
        // xx refers to the stored XX, so the clamped value stays in the model for later calls on
        // this section.
        xx = xx < kFactorLow ? kFactorLow : kFactorHigh;
      }
      yse = K * xx * dia;
    }
  }

  if (v36) {
    // The scour still to come: the earlier scour of the section is taken off.
    m.YSE(I) = yse - m.YSEB(I);
    return;
  }
  store_and_report(m, I, yse / static_cast<float>(m.NSCDIV));
}

}  // namespace corvala
