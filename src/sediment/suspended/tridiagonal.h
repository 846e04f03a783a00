// The tridiagonal systems of the implicit suspended-sediment operators.
#pragma once

#include <array>
#include <cstdint>

#include "state/limits.h"

namespace corvala {

// Rows 1..n: lo(i) x(i-1) + di(i) x(i) + up(i) x(i+1) = rhs(i).
struct Tridiagonal {
  std::array<float, JIMAX + 1> lo, di, up;
};

// Solves the system for rhs in WORA, the solution into WORB, in time linear in n. It gives
// the product of the dense inverse (INVERS1) with the right-hand side to rounding; where a
// pivot is exactly zero it forms that product itself in WORK1 (n x n), so the zero-pivot
// rule of the inversion holds.
void solve_tridiagonal(const Tridiagonal& t, int32_t n, float* WORK1, const float* WORA,
                       float* WORB);

// The elimination of rows 1..n, the same for every right-hand side: the pivots and the
// eliminated upper diagonal. `ok` is false where a pivot is exactly zero (the rows from
// there on are then never read).
struct TridiagonalFactor {
  std::array<float, JIMAX + 1> piv, c;
  bool ok;
};
void factor_tridiagonal(const Tridiagonal& t, int32_t n, TridiagonalFactor& f);

// solve_tridiagonal with the elimination f of t formed beforehand: the same numbers.
void solve_factored(const Tridiagonal& t, const TridiagonalFactor& f, int32_t n, float* WORK1,
                    const float* WORA, float* WORB);

// One system of a side-by-side solve: the matrix t of rows 1..n (n >= 1) with its elimination f,
// the right-hand side rhs and the solution x (n values each; x may be rhs itself).
struct FactoredSolve {
  const Tridiagonal* t;
  const TridiagonalFactor* f;
  int32_t n;
  const float* rhs;
  float* x;
};

// The most systems solve_side_by_side takes at once.
inline constexpr int32_t kSideBySide = 8;

// One elimination of a side-by-side factoring: the matrix t of rows 1..n (n >= 1) into f.
struct Factoring {
  const Tridiagonal* t;
  TridiagonalFactor* f;
  int32_t n;
};

// factor_tridiagonal of each of the count (at most kSideBySide) matrices, the same numbers,
// interleaved as solve_side_by_side.
void factor_side_by_side(const Factoring* s, int32_t count);

// solve_factored of each of the count (at most kSideBySide) systems, the same numbers: the
// eliminations run interleaved, so that each step of one system does not wait for the step
// before it to finish; each system keeps its own arithmetic in its own order.
void solve_side_by_side(const FactoredSolve* s, int32_t count, float* WORK1);

}  // namespace corvala
