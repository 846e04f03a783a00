// Small double-precision vector and matrix utilities. Matrices are column-major: element (i, j)
// of an M-by-N matrix stands at (i - 1) + M * (j - 1).
#pragma once

#include <cstdint>

namespace corvala {

// S = X . Y, summed with the running sum rounded to single precision after each term.
void VECVEC(const double* X, const double* Y, float& S, int32_t N);
// X(i) = sum over j = 1..M of Z(j) * A(j, i), i = 1..N.
void VECMAT(const double* Z, const double* A, double* X, int32_t M, int32_t N);
// B = A, element by element.
void MATEQ(const double* A, double* B, int32_t M, int32_t N);
// S = |X|, the running sum of squares rounded to single precision after each term.
void VECLEN(const double* X, float& S, int32_t N);
// V (N-by-M) = transpose of A (M-by-N).
void TRNSPZ(const double* A, double* V, int32_t M, int32_t N);

}  // namespace corvala
