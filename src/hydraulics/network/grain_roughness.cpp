/*
 * Sets Manning's n at every section from one grain-size array chosen per formula. Each public
 * function calls power_law with its size array, unit factor, coefficient and exponent. power_law
 * hands the work to roughness::over_sections_where.
 */
#include "hydraulics/network/grain_roughness.h"

#include "hydraulics/network/roughness.h"

namespace corvala {

namespace {

using SizeArray = decltype(Model::D50M);

// n = coefficient x (factor x size)^exponent; a section whose size is 0 keeps its FFACT.
void power_law(Model& m, const SizeArray& size, float factor, float coefficient, float exponent) {
  // Only the size enters the formula; the section indices are ignored.
  roughness::over_sections_where(m, size, [&](int32_t, int32_t, float d) -> std::optional<float> {
    return roughness::scaled(m, coefficient * powf(factor * d, exponent));
  });
}

// The sizes are held in feet, and this factor turns them into millimetres.
constexpr float kMm = physics::kMmPerFoot;
constexpr float kSixth = roughness::kSixth;

}  // namespace

void EINSTEIN(Model& m) { power_law(m, m.D65, kMm, 0.0132f, kSixth); }
void LANE(Model& m) { power_law(m, m.D75, kMm, 0.015f, kSixth); }
void MAYERPETER(Model& m) { power_law(m, m.D90M, kMm, 0.01216f, kSixth); }
void HUANGTYPE(Model& m) { power_law(m, m.D90M, kMm, 0.0625f, kSixth); }
void STRICKLER(Model& m) { power_law(m, m.D50M, kMm, 0.013f, kSixth); }
void SANLUISRIVER(Model& m) { power_law(m, m.D75, kMm, 0.0142f, kSixth); }
// Uses factor 1, so d50 stays in feet, and the literal exponent 0.167 rather than kSixth.
void ENGINEERING(Model& m) { power_law(m, m.D50M, 1.0f, 0.0395f, 0.167f); }

}  // namespace corvala
