/*
 * All branches of ERRORF scale their sum by exp(-y + 0.5 ln y - ln Gamma(1/2)). ln Gamma(1/2)
 * comes from the same lanczos_sum that LNOFGAMMA uses.
 */
#include "sediment/formulas/errorf.h"

#include <cmath>
#include <cstdint>

#include "textio/stop.h"

namespace corvala {

namespace {

constexpr float kEps = 1.1920929e-7f;  // single-precision epsilon, 2^-23
constexpr float kTiny = 2.2250739e-35f;
constexpr float kFpMin = 1.8665273e-28f;
constexpr int32_t kMaxIterations = 500;
constexpr float kLanczos[6] = {76.180092f,  -86.505318f,  24.014099f,
                               -1.2317395f, 0.001208651f, -5.3952394e-6f};

// The Lanczos sum 1 + c1/(X+1) + ... + c6/(X+6), added in that order.
float lanczos_sum(float X) {
  float s = 1.0f;
  float y = X;
  for (const float c : kLanczos) {
    y = y + 1.0f;
    s = s + c / y;
  }
  return s;
}

}  // namespace

bool EQUALS(float A, float B) {
  float tol = kEps * std::fabs(A);
  if (tol == 0.0f) tol = kTiny;
  return std::fabs(A - B) <= tol;
}

float LNOFGAMMA(float X) {
  if (X <= 0.0f) textio::stop_text("Error in function LnofGamma.");
  const float tmp = X + 5.5f;
  return (X + 0.5f) * std::log(tmp) - tmp + std::log(2.5066283f * lanczos_sum(X) / X);
}

float ERRORF(float X) {
  // For A = 0, EQUALS gets a zero relative tolerance and falls back to kTiny. Any |X| up to that
  // value returns 0 before log(y) could see zero.
  if (EQUALS(X, 0.0f)) return 0.0f;
  const float y = X * X;
  // ln Gamma(1/2) = ln sqrt(pi), by the same series as LNOFGAMMA(0.5).
  const float gln = (std::log(6.0f) - 6.0f) + std::log(5.0132565f * lanczos_sum(0.5f));
  float p;
  if (y < 1.5f) {
    float ap = 0.5f;
    // term and sum start at 1/a with a = 1/2, the first term of the incomplete gamma series. ap
    // then steps through a + 1, a + 2, and so on.
    float term = 2.0f;
    float sum = 2.0f;
    for (int32_t n = 0; n < kMaxIterations; ++n) {
      ap = ap + 1.0f;
      term = term * y / ap;
      sum = sum + term;
      if (std::fabs(term) < std::fabs(sum) * kEps) break;
    }
    p = sum * std::exp(-y + 0.5f * std::log(y) - gln);
  } else {
    // Continued fraction for the complement, modified Lentz method.
    float b = y + 0.5f;
    // The Lentz start puts c at a huge value, and kFpMin clamps c and d away from zero so no step
    // divides by zero.
    float c = 1.0f / kFpMin;
    float d = 1.0f / b;
    float h = d;
    for (int32_t i = 1; i <= kMaxIterations; ++i) {
      const float fi = static_cast<float>(i);
      const float an = -fi * (fi - 0.5f);
      b = b + 2.0f;
      d = an * d + b;
      if (std::fabs(d) < kFpMin) d = kFpMin;
      c = b + an / c;
      if (std::fabs(c) < kFpMin) c = kFpMin;
      d = 1.0f / d;
      const float del = d * c;
      h = h * del;
      if (std::fabs(del - 1.0f) <= kEps) break;
    }
    p = 1.0f - h * std::exp(-y + 0.5f * std::log(y) - gln);
  }
  // erf is odd: the magnitude is computed from y = X^2, and the sign of X is restored.
  return X < 0.0f ? -p : p;
}

}  // namespace corvala
