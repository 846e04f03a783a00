#include "hydraulics/network/regime_roughness.h"

#include <iterator>

#include "hydraulics/network/roughness.h"
#include "state/fmath.h"

namespace corvala {

namespace {

using physics::kMetrePerFoot;
using roughness::kCmsPerCfs;
using roughness::kSixth;
using roughness::scaled;
using Value = std::optional<float>;

// Coefficients A, B of the logarithmic law of AHMET by width-to-depth class: the class is the
// first whose lower bound the ratio reaches (the last takes every smaller ratio).
struct AspectClass {
  float lower;
  float A, B;
};
constexpr AspectClass kAspectClasses[] = {
    {5.25f, 1.7815f, 4.9661f}, {3.5f, 1.8522f, 5.1245f},      {2.33f, 1.8091f, 5.8623f},
    {1.75f, 1.7474f, 6.5410f}, {1.4f, 1.8508f, 6.1041f},      {1.17f, 1.7652f, 6.8244f},
    {1.0f, 1.7005f, 6.6726f},  {-INFINITY, 1.6630f, 8.0493f},
};

const AspectClass& aspect_class(float r) {
  for (const AspectClass& c : kAspectClasses) {
    if (r >= c.lower) return c;
  }
  return kAspectClasses[std::size(kAspectClasses) - 1];  // a ratio that is not a number
}

}  // namespace

void DIETER(Model& m) {
  roughness::over_sections_where(m, m.D90M, [&](int32_t I, int32_t L, float d90) -> Value {
    const float S = m.SF(I, L);
    const float Qm = kCmsPerCfs * m.Q(I, L);
    const float nA =
        powf(S, 0.33f) * powf(kMetrePerFoot * d90, 0.45f) / (1.5294045f * powf(Qm, 0.11f));
    const float nB =
        powf(S, 0.08f) * powf(kMetrePerFoot * d90, 0.24f) / (8.357579f * powf(Qm, 0.03f));
    const bool steep = S > 0.006f;
    const bool mild = S < 0.01f;
    // Between the two slope limits the two scaled values are averaged.
    if (steep && mild) return 0.5f * (scaled(m, nA) + scaled(m, nB));
    if (steep) return scaled(m, nA);
    if (mild) return scaled(m, nB);
    return std::nullopt;
  });
}

void BROWNLIE(Model& m) {
  roughness::over_sections_where(m, m.D50M, [&](int32_t I, int32_t L, float d50) -> Value {
    const float R = m.RH(I, L);
    const float S = m.SF(I, L);
    const float Fg = m.VEL(I, L) / sqrtf(53.13f * d50);
    const float sigma = 0.5f * (m.D84(I, L) / d50 + d50 / m.D16(I, L));
    const float T = 1.74f / cbrtf(S);
    const float scale = powf(d50, 0.167f);
    // A steep slope is always in the upper regime.
    if (S > 0.006f || Fg > T) {
      return scaled(m, 0.034724202f * powf(R / d50, 0.0662f) * powf(S, 0.0395f) *
                           powf(sigma, 0.1282f) * scale);
    }
    if (Fg <= T) {
      return scaled(
          m, 0.057596f * powf(R / d50, 0.1374f) * powf(S, 0.1112f) * powf(sigma, 0.1605f) * scale);
    }
    return std::nullopt;
  });
}

void BENCHIEYEN(Model& m) {
  roughness::over_sections(m, [&](int32_t I, int32_t L) -> Value {
    const float d84 = m.D84(I, L);
    const float Q = m.Q(I, L);
    // Without discharge there is no Froude number: the section keeps its roughness.
    if (d84 == 0.0f || Q == 0.0f) return std::nullopt;
    const float V = m.VEL(I, L);
    const float R = m.RH(I, L);
    const float d50 = m.D50M(I, L);
    const float Fr = sqrtf(m.WIDTH(I, L) * cube(V) / (32.174f * Q));
    const float Re = V * R / m.VISCW;
    const float X = (R / d50) * m.SF(I, L) / 0.4f;
    const float grain = powf(kMetrePerFoot * d50, kSixth);
    if (Fr < 0.4f) {
      return scaled(
          m, 1.16f * powf(kMetrePerFoot * R, kSixth) / 3.132f * powf(X, 0.175f) / powf(Re, 0.19f));
    }
    if (Fr < 0.7f) {
      return scaled(
          m, 0.054f * grain / 3.132f * powf(d50 / R, -0.04f) * powf(Re, 0.05f) / powf(Fr, 0.88f));
    }
    if (Fr < 1.0f) return scaled(m, 0.17f * grain / 3.132f / powf(Fr, 0.15f));
    if (Fr < 2.0f) return scaled(m, 0.17f * grain / 3.132f / powf(Fr, 0.45f));
    return std::nullopt;  // supercritical beyond the fits, or no Froude number
  });
}

void AHMET(Model& m) {
  roughness::over_sections_where(m, m.D, [&](int32_t I, int32_t L, float D) -> Value {
    const float R = m.RH(I, L);
    const AspectClass& c = aspect_class(m.WIDTH(I, L) / D);
    const float ustar = sqrtf(32.174f * R * m.SF(I, L));
    const float G = c.A * logf(0.36508107f * D * ustar / m.VISCW) + c.B;
    return scaled(m, 2.2744f * powf(kMetrePerFoot * R, kSixth) / (3.132092f * 2.2766643f * G));
  });
}

}  // namespace corvala
