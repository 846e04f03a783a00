#include "sediment/formulas/fvel.h"

#include <cmath>

namespace corvala {

const FallTable FVTAB = {
    {0.00001f, 0.001f, 0.001f, 0.001f, 0.001f, 0.001f},
    {0.06f, 0.24f, 0.32f, 0.40f, 0.49f, 0.57f},
    {0.1f, 0.60f, 0.76f, 0.92f, 1.10f, 1.26f},
    {0.2f, 1.8f, 2.2f, 2.5f, 2.85f, 3.2f},
    {0.4f, 4.6f, 5.3f, 5.8f, 6.3f, 6.7f},
    {0.8f, 9.5f, 10.5f, 11.0f, 11.6f, 12.0f},
    {1.5f, 16.1f, 16.9f, 17.5f, 17.9f, 18.1f},
    {2.0f, 19.9f, 20.3f, 20.7f, 21.1f, 21.5f},
    {3.0f, 25.3f, 25.6f, 25.9f, 26.2f, 26.5f},
    {7.0f, 39.5f, 39.5f, 39.5f, 39.5f, 39.5f},
    {8.0f, 41.5f, 41.5f, 41.5f, 41.5f, 41.5f},
    {9.0f, 43.5f, 43.5f, 43.5f, 43.5f, 43.5f},
    {10.0f, 45.0f, 45.0f, 45.0f, 45.0f, 45.0f},
};

namespace {

// log10 of every entry of a table. The formulas call FVEL for every class of every tube, so the
// logarithms of FVTAB are taken once, with the same function the lookup would use.
struct LogTable {
  float v[13][6];
};

LogTable log_table(const FallTable& table) {
  LogTable l;
  for (int32_t r = 0; r < 13; ++r) {
    for (int32_t c = 0; c < 6; ++c) l.v[r][c] = std::log10(table[r][c]);
  }
  return l;
}

const LogTable kFvtabLog = log_table(FVTAB);

}  // namespace

float FVEL(float D, float T, const FallTable& table) {
  LogTable other;
  const LogTable* lg = &kFvtabLog;
  if (&table != &FVTAB) {
    other = log_table(table);
    lg = &other;
  }

  // Temperature columns: c + 1 and c + 2 (1-based) hold 10 (c - 1) and 10 c degrees, b is the
  // weight of the second. Outside 0..40 C the end column stands (the table has no more).
  const float t = T / 10.0f + 1.0f;
  int32_t c;
  float b;
  if (!(t >= 1.0f)) {
    c = 1;
    b = 0.0f;
  } else if (t >= 5.0f) {
    c = 4;
    b = 1.0f;
  } else {
    c = static_cast<int32_t>(t);
    b = t - static_cast<float>(c);
  }

  // Diameter bracket rows i - 1 and i (1-based) and the weight l of row i on log10 d.
  int32_t i;
  float l;
  if (!(D > table[0][0])) {
    i = 2;
    l = 0.0f;
  } else {
    i = 13;
    for (int32_t r = 2; r <= 12; ++r) {
      if (table[r - 1][0] >= D) {
        i = r;
        break;
      }
    }
    const float lo = lg->v[i - 2][0];
    l = (std::log10(D) - lo) / (lg->v[i - 1][0] - lo);
  }

  const float* below = lg->v[i - 2];
  const float* above = lg->v[i - 1];
  const float w1 = (1.0f - l) * below[c] + l * above[c];
  const float w2 = (1.0f - l) * below[c + 1] + l * above[c + 1];
  return std::pow(10.0f, (1.0f - b) * w1 + b * w2);
}

}  // namespace corvala
