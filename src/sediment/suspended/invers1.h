// In-place inversion of a small dense matrix by Gauss-Jordan elimination without pivot
// search, used by the implicit dispersion and exchange operators.
#pragma once

#include <cstdint>

namespace corvala {

// A: N x N, column-major with leading dimension N, replaced by its inverse. A pivot that is
// exactly zero drops the row's neighbours of the diagonal and is taken as 1. N <= 0 does
// nothing.
void INVERS1(float* A, int32_t N);

}  // namespace corvala
