/*
 * Ten roughness codes. Each routine hands a per-section lambda to the common frame, which passes
 * sections over and stores the scaled value. Most skip a section whose grain size, radius or depth
 * is 0; LEOPOLD and BARNES make their own tests. BRAY and BLODGETT share one logarithmic law with
 * different coefficients, and AUTOMATING runs BARNES.
 */
#include "hydraulics/network/relative_roughness.h"

#include "hydraulics/network/roughness.h"
#include "state/fmath.h"

namespace corvala {

namespace {

using physics::kMetrePerFoot;
using roughness::kSixth;
using roughness::kTwoThirds;
using roughness::scaled;
using Value = std::optional<float>;

// The logarithmic law in the mean depth D over the median size d50 that two formulas share,
// the depth in metres under the sixth root: n = a D^(1/6) / (b + c log10(D / d50)).
float depth_log_law(float D, float d50, float a, float b, float c) {
  // With D/d50 = 10 the logarithm is 1 and BRAY's denominator is 3.6126 + 2.2 = 5.8126. A small
  // enough D/d50 drives the denominator to 0 or below, so scaled returns NaN and the section keeps
  // its FFACT.
  return a * powf(kMetrePerFoot * D, kSixth) / (b + c * log10f(D / d50));
}

}  // namespace

void LIMERINOS(Model& m) {
  roughness::over_sections_where(m, m.D84, [&](int32_t I, int32_t L, float d84) -> Value {
    const float R = m.RH(I, L);
    // R stays in feet here. The denominator reaches 0 near R/d84 = 0.26; below that the value is
    // not positive and is not stored.
    return scaled(m, 0.0926f * powf(R, kSixth) / (1.16f + 2.0f * log10f(R / d84)));
  });
}

void BRUSCHIN(Model& m) {
  roughness::over_sections_where(m, m.D50M, [&](int32_t I, int32_t L, float d50) -> Value {
    const float R = m.RH(I, L);
    const float S = m.SF(I, L);
    // R S / d50 is a ratio of lengths, so it needs no metre factor; only d50 is converted.
    return scaled(m,
                  0.08077545f * powf(kMetrePerFoot * d50, kSixth) * powf(R * S / d50, 0.1369863f));
  });
}

void JARRETT(Model& m) {
  roughness::over_sections_where(m, m.RH, [&](int32_t I, int32_t L, float R) -> Value {
    // A zero friction slope gives n = 0, which scaled turns into NaN, so the section keeps its
    // roughness.
    return scaled(m, 0.39f * powf(m.SF(I, L), 0.38f) * powf(R, -0.16f));
  });
}

void LEOPOLD(Model& m) {
  roughness::over_sections(m, [&](int32_t I, int32_t L) -> Value {
    const float d84 = m.D84(I, L);
    const float R = m.RH(I, L);
    // d84 divides R inside the logarithm, and R also sits under the sixth root, so either being 0
    // skips the section.
    if (d84 == 0.0f || R == 0.0f) return std::nullopt;
    // The leading 1 of the denominator is the formula's own constant.
    return scaled(m,
                  1.0f / (1.0f + 17.717789f * log10f(R / d84) / powf(kMetrePerFoot * R, kSixth)));
  });
}

void BRAY(Model& m) {
  roughness::over_sections_where(m, m.D50M, [&](int32_t I, int32_t L, float d50) -> Value {
    return scaled(m, depth_log_law(m.D(I, L), d50, 0.113f, 3.6126f, 2.2f));
  });
}

void AHMAD(Model& m) {
  roughness::over_sections_where(m, m.D50M, [&](int32_t I, int32_t L, float d50) -> Value {
    const float x = m.D(I, L) / d50;
    const float y = m.RH(I, L) / d50;
    // For example, x = 1000 gives 0.0511 - 0.03 + 0.02 = 0.0411.
    const float nD = 0.0511f - 3.0e-5f * x + 2.0e-8f * sq(x);
    const float nR = 0.0537f - 4.0e-5f * y + 3.0e-8f * sq(y);
    // Each fit is scaled before the two are averaged.
    return 0.5f * (scaled(m, nD) + scaled(m, nR));
  });
}

void BLODGETT(Model& m) {
  roughness::over_sections_where(m, m.D50M, [&](int32_t I, int32_t L, float d50) -> Value {
    return scaled(m, depth_log_law(m.D(I, L), d50, 0.319f, 2.25f, 5.23f));
  });
}

void ROBINSON(Model& m) {
  roughness::over_sections_where(m, m.D50M, [&](int32_t I, int32_t L, float d50) -> Value {
    // The product of d50 and the slope is converted to metres once, through d50.
    return scaled(m, 0.0292f * powf(kMetrePerFoot * d50 * m.SF(I, L), 0.147f));
  });
}

void BARNES(Model& m) {
  roughness::over_sections(m, [&](int32_t I, int32_t L) -> Value {
    const float V = m.VEL(I, L);
    // A zero or negative velocity is passed over without a warning, since V divides.
    if (V <= 0.0f) return std::nullopt;
    const float R = m.RH(I, L);
    return scaled(m, powf(kMetrePerFoot * R, kTwoThirds) * sqrtf(m.SF(I, L)) / (kMetrePerFoot * V));
  });
}

// roughness_formula selects this routine for code 16 under release 3.6.
void AUTOMATING(Model& m) { BARNES(m); }

}  // namespace corvala
