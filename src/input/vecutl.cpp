/*
 * Column-major vector and matrix kernels that loop straight over caller-owned double arrays, with
 * no allocation and no bounds checks. Every pointer must cover at least N, M, or M*N elements, as
 * each routine indexes.
 */
#include "input/vecutl.h"

#include <cmath>

namespace corvala {

void VECVEC(const double* X, const double* Y, float& S, int32_t N) {
  float sum = 0.0f;
  // Each product is formed in double, but the running sum is narrowed back to float after every
  // term, so only single precision accumulates.
  for (int32_t i = 0; i < N; ++i) sum = static_cast<float>(static_cast<double>(sum) + X[i] * Y[i]);
  S = sum;
}

void VECMAT(const double* Z, const double* A, double* X, int32_t M, int32_t N) {
  for (int32_t i = 0; i < N; ++i) {
    double x = 0.0;
    for (int32_t j = 0; j < M; ++j) x += Z[j] * A[j + static_cast<int64_t>(M) * i];
    X[i] = x;
  }
}

void MATEQ(const double* A, double* B, int32_t M, int32_t N) {
  if (M <= 0 || N <= 0) return;
  const int64_t n = static_cast<int64_t>(M) * N;
  for (int64_t k = 0; k < n; ++k) B[k] = A[k];
}

void VECLEN(const double* X, float& S, int32_t N) {
  float sum = 0.0f;
  for (int32_t i = 0; i < N; ++i) sum = static_cast<float>(static_cast<double>(sum) + X[i] * X[i]);
  S = std::sqrt(sum);
}

void TRNSPZ(const double* A, double* V, int32_t M, int32_t N) {
  // The loops walk A in storage order (i fastest) and scatter into V with stride N.
  for (int32_t j = 0; j < N; ++j)
    for (int32_t i = 0; i < M; ++i)
      V[j + static_cast<int64_t>(N) * i] = A[i + static_cast<int64_t>(M) * j];
}

}  // namespace corvala
