#include "sediment/suspended/invers1.h"

namespace corvala {

void INVERS1(float* A, int32_t N) {
  auto a = [A, N](int32_t i, int32_t j) -> float& { return A[(i - 1) + N * (j - 1)]; };
  for (int32_t k = 1; k <= N; ++k) {
    float piv = a(k, k);
    if (piv == 0.0f) {
      if (k == 1) {
        if (N >= 2) a(1, 2) = 0.0f;
      } else if (k == N) {
        a(N, N - 1) = 0.0f;
      } else {
        a(k, k - 1) = 0.0f;
        a(k, k + 1) = 0.0f;
      }
      piv = 1.0f;
    }
    a(k, k) = 1.0f;
    for (int32_t j = 1; j <= N; ++j) a(k, j) = a(k, j) / piv;
    for (int32_t i = 1; i <= N; ++i) {
      if (i == k) continue;
      const float f = a(i, k);
      a(i, k) = 0.0f;
      for (int32_t j = 1; j <= N; ++j) a(i, j) = a(i, j) - a(k, j) * f;
    }
  }
}

}  // namespace corvala
