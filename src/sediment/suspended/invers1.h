// In-place inversion of a small dense matrix by Gauss-Jordan elimination without pivot
// search, used by the implicit dispersion and exchange operators.
#pragma once

#include <cstdint>

namespace corvala {

// A: N x N, column-major with leading dimension N, replaced by its inverse. A pivot that is
// exactly zero drops the row's neighbours of the diagonal and is taken as 1. N <= 0 does
// nothing.
void INVERS1(float* A, int32_t N);

// INVERS1 of the tridiagonal matrix of N rows with sub-, main and super-diagonal lo, di, up
// (element i of each for row i, lo[1] and up[N] unused), its other elements +0: the same
// numbers into A (N x N, column-major). Where every pivot is positive and every number stays
// finite, the elimination of column k touches only rows and columns 1..k+1, the others taking
// back exactly what they hold.
void invert_tridiagonal(const float* lo, const float* di, const float* up, int32_t N, float* A);

}  // namespace corvala
