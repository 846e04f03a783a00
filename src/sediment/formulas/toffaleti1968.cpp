#include "sediment/formulas/toffaleti1968.h"

#include <algorithm>
#include <cmath>

#include "hydraulics/section/dist.h"
#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

struct Zones {
  float nv;   // velocity-profile exponent
  float R;    // ft, hydraulic radius of the section
  float gsL;  // lower-zone load per unit width
  float z;    // concentration-profile exponent
  float d;    // ft, class diameter
};

// Load per unit width of one class: the lower zone, the bed layer (up to 2d) and the middle
// (to R/2.5) and upper (to R) zones. The lower zone runs from 2d to R/11.24; the profiles
// join at the zone bounds. Each zone load is written relative to the concentration at the
// top of the lower zone, so no power of a bound is formed; the value is that of the direct
// form. A lower zone of no thickness gives 0.
float class_load(const Zones& c) {
  const float e1 = 1.0f + c.nv - 0.756f * c.z;
  const float e2 = 1.0f + c.nv - c.z;
  const float e3 = 1.0f + c.nv - 1.5f * c.z;
  const float lower = std::log((c.R / 11.24f) / (2.0f * c.d));  // ln of the lower zone's span
  if (lower == 0.0f) return 0.0f;
  const float middle = std::log(11.24f / 2.5f);
  const float upper = std::log(2.5f);
  const float gsB = c.gsL / toffaleti_zone_span(e1, lower);
  // Concentration at the top of the lower zone, relative to gsL.
  const float top = 1.0f / toffaleti_zone_span(-e1, lower);
  const float gsM = c.gsL * top * toffaleti_zone_span(e2, middle);
  const float gsU = c.gsL * top * std::pow(11.24f / 2.5f, e2) * toffaleti_zone_span(e3, upper);
  return c.gsL + gsB + gsM + gsU;
}

}  // namespace

void F109A(float X, float& Y) {
  const double x = X;
  double y;
  if (X <= 0.5f) {
    y = 10.195 * std::pow(x, -1.4919);
  } else if (X <= 0.67f) {
    y = 37.475 * std::pow(x, 0.3862);
  } else if (X <= 0.728f) {
    y = 239.66 * std::pow(x, 5.0195);
  } else if (X <= 1.28f) {
    y = 48.7;
  } else {
    y = 24.289 * std::pow(x, 2.818);
  }
  Y = static_cast<float>(y);
}

void F109B(float X, float& Y) {
  const double x = X;
  double y;
  if (X <= 0.25f) {
    y = 1.0;
  } else if (X <= 0.352f) {
    y = 5.1693 * std::pow(x, 1.185);
  } else {
    y = 0.5 * std::pow(x, -1.0522);
  }
  Y = static_cast<float>(y);
}

float toffaleti_zone_span(float e, float L) {
  if (e == 0.0f) return L;
  return std::expm1(e * L) / e;
}

void TOFFALETI1968(Model& m, int32_t I) {
  const float TF = m.TEMPW;
  // Above 40 C the viscosity of the last fall-velocity update stays.
  physics::water_viscosity_fit(physics::celsius(TF), physics::TenDegrees::first_fit, m.VISCW);
  const float nv = 0.1198f + 0.00048f * TF;
  const float cz = 260.67f - 0.667f * TF;
  const float tt = 1.1f * (0.051f + 0.00009f * TF);
  float d90 = 0.0f;
  DIST(m, d90, I);

  const float nu = m.VISCW;
  const float R = m.HYDRAD(I);
  const float S0 = std::fabs(m.S0(I));
  const float V = m.VTUBE;
  const float shear = kGravityTransport * m.RTUBE * m.SFTUBE;  // u* squared of the tube
  // A dry section or a tube without shear carries nothing (the zone bounds collapse, and the
  // graph abscissa is infinite).
  const bool degenerate = !(R > 0.0f && shear > 0.0f);
  float A_corrected = 0.0f;
  if (!degenerate) {
    const float X = std::cbrt(1e5f * nu) / (10.0f * std::sqrt(shear));
    float A = 0.0f;
    F109A(X, A);
    const float D65 = m.D65(m.NSECW - I + 1, m.CURLINK);
    float k4 = 0.0f;
    F109B(X * 1e5f * D65 * S0, k4);
    A_corrected = std::max(16.0f, k4 * A);
  }

  CapacityTail tail(m, I);
  float total = 0.0f;   // printed: the class loads before the clip and the cap
  float dk = m.DRL(1);  // mm; the classes are taken to span a factor of 2 each
  for (int32_t k = 1; k <= m.NFRAC; ++k, dk = dk * 2.0f) {
    m.QTI(k) = 0.0f;
    const float p = m.PN(I, k);
    if (!degenerate && p != 0.0f) {
      const float d = std::sqrt(2.0f * (dk * dk)) / kMmPerFoot;  // geometric mean of dk, 2 dk
      // Rubey's fall velocity.
      const float visc = 36.0f * (nu * nu) / (53.08875f * (d * d * d));
      const float w = std::sqrt(53.08875f * d) * (std::sqrt(0.6666667f + visc) - std::sqrt(visc));
      float z = std::fabs(V) * w / (R * cz * S0);
      if (z < nv) z = 1.5f * nv;
      // A level bed makes z infinite (0/0 in still water): no profile, no load.
      if (std::isfinite(z)) {
        const float gsL =
            0.6f * p / std::pow((A_corrected * tt / (V * V)) * d / 0.00058f, 1.6666666f);
        m.QTI(k) = m.WTUBE * class_load({nv, R, gsL, z, d});
      }
    }
    total = total + m.QTI(k);
    tail(k);
  }
  m.QTISUM = total;
  print_table(m, Heading::A, "TOFFALETI 1968 TOTAL BED MATERIAL LOAD = ");
}

}  // namespace corvala
