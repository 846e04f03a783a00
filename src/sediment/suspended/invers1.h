// In-place inversion of a small dense matrix by Gauss-Jordan elimination without pivot
// search, used by the implicit dispersion and exchange operators.
#pragma once

#include <cstdint>

#include "state/limits.h"

namespace corvala {

// A: N x N, column-major with leading dimension N, replaced by its inverse. A pivot that is
// exactly zero drops the row's neighbours of the diagonal and is taken as 1. N <= 0 does
// nothing.
void INVERS1(float* A, int32_t N);

// Leading dimension of the inverse invert_tridiagonal gives: one row per stream tube, padded to
// a whole number of vectors.
inline constexpr int32_t kInverseRows = (JNTUBE + 3) / 4 * 4;

// INVERS1 of the tridiagonal matrix of N (1..JNTUBE) rows with sub-, main and super-diagonal
// lo, di, up (element i of each for row i, lo[1] and up[N] unused), its other elements +0: the
// same numbers into columns 1..N of A (leading dimension kInverseRows; the rows beyond N are
// scratch). Where every pivot is positive and every number stays finite, the elimination of
// column k touches only rows and columns 1..k+1, the others taking back exactly what they hold.
void invert_tridiagonal(const float* lo, const float* di, const float* up, int32_t N, float* A);

}  // namespace corvala
