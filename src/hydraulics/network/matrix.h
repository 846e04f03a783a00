// Dense 64-bit matrix routines of the node-group solution. Matrices are stored column by
// column from index 1, with the passed row count as leading dimension; each buffer is a span
// so that a block never reaches past its array. Two sets with the same arithmetic: the
// steady set (leading T) and the unsteady set.
#pragma once

#include <cstdint>
#include <span>

#include "state/model.h"

namespace corvala {

using DSpan = std::span<double>;
using CDSpan = std::span<const double>;
using ISpan = std::span<int32_t>;

// Z = A X (A is M x N); Z is cleared first and must not be X.
void TMATVEC(CDSpan A, CDSpan X, DSpan Z, int32_t M, int32_t N);
// Y = S X over N entries (Y may be X).
void TSCAVEC(double S, CDSpan X, DSpan Y, int32_t N);
// B = S A over M x N (B may be A).
void TSCAMAT(double S, CDSpan A, DSpan B, int32_t M, int32_t N);
// C = A - B over M x N (C may be A or B).
void TMATSUB(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N);
// C = A + B over M x N (C may be A or B).
void TMATADD(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N);
// C = A B with A L x M and B M x N; C is cleared first and must differ from A and B.
void TMATMLT(CDSpan A, CDSpan B, DSpan C, int32_t L, int32_t M, int32_t N);

// The 32-bit value of 1.0e-5, compared in 64 bits: no pivot at or below it is taken.
inline constexpr double kPivotFloor = 9.999999747378752e-06;

// A (N x N) replaced by its inverse by Gauss-Jordan elimination with full pivoting. A matrix
// is singular when no remaining pivot exceeds 1.0e-5 in magnitude: the block is written
// out (N, then its N*N values as they stand) on the main listing and DET = 0.0. Otherwise
// DET is the determinant; a determinant outside the 32-bit range keeps its sign and the
// nearest representable magnitude, so a regular block never reports 0.0.
void TINVERT(Model& m, DSpan A, DSpan YWORK, ISpan IROW, ISpan JCOL, ISpan JORD, int32_t N,
             float& DET);

// The unsteady set: A = S A in place; C = A + B; C = A - B; C = A B (N = 1 for a vector).
void SCAMAT(double S, DSpan A, int32_t M, int32_t N);
void MATADD(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N);
void MATSUB(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N);
void MATMLT(CDSpan A, CDSpan B, DSpan C, int32_t L, int32_t M, int32_t N);
// As TINVERT; the singular block goes to the echo log.
void INVERT(Model& m, DSpan A, int32_t N, float& DET, DSpan YWORK, ISpan IROW, ISpan JCOL,
            ISpan JORD);

// The inversion itself, without a listing: true for a regular matrix, its determinant in
// det (64-bit, so that small pivots cannot underflow it).
bool invert_in_place(DSpan A, DSpan YWORK, ISpan IROW, ISpan JCOL, ISpan JORD, int32_t N,
                     double& det);

}  // namespace corvala
