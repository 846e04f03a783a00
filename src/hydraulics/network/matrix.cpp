#include "hydraulics/network/matrix.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

// A block of `count` values must lie inside its buffer; a call that asks for more is a
// fault of the caller (group sizes are checked before the first solution).
template <class S>
void need(const S& s, long count) {
  if (count > static_cast<long>(s.size()))
    throw std::out_of_range("matrix block of " + std::to_string(count) + " values in a buffer of " +
                            std::to_string(s.size()));
}

inline long cells(int32_t M, int32_t N) { return M > 0 && N > 0 ? long{M} * N : 0; }

// Element (i,j) of a column-major block with `ld` rows, indices from 1.
inline std::size_t at(int32_t i, int32_t j, int32_t ld) {
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * ld;
}

// The 32-bit status value of a regular determinant: never 0.0, never infinite.
float status_of(double det) {
  const double mag = std::fabs(det);
  if (mag < static_cast<double>(FLT_MIN)) return std::copysign(FLT_MIN, static_cast<float>(det));
  if (mag > static_cast<double>(FLT_MAX)) return std::copysign(FLT_MAX, static_cast<float>(det));
  return static_cast<float>(det);
}

// The partly eliminated block, N and then its values in storage order.
void dump_block(Model& m, int unit, const char* layout, CDSpan A, int32_t N) {
  textio::Writer w(*m.io, unit, layout);
  w << N;
  w.items(A.data(), static_cast<int32_t>(cells(N, N)));
  w.done();
}

// The inversion with the status value of its determinant; a singular block is written to
// `unit` in `layout`, and its status is 0.
float invert_with_status(Model& m, DSpan A, DSpan YWORK, ISpan IROW, ISpan JCOL, ISpan JORD,
                         int32_t N, int unit, const char* layout) {
  double det = 0.0;
  if (invert_in_place(A, YWORK, IROW, JCOL, JORD, N, det)) return status_of(det);
  dump_block(m, unit, layout, A, N);
  return 0.0f;
}

}  // namespace

void TMATVEC(CDSpan A, CDSpan X, DSpan Z, int32_t M, int32_t N) {
  need(A, cells(M, N));
  need(X, N > 0 ? N : 0);
  need(Z, M > 0 ? M : 0);
  for (int32_t i = 1; i <= M; ++i) Z[i - 1] = 0.0;
  for (int32_t i = 1; i <= M; ++i)
    for (int32_t j = 1; j <= N; ++j) Z[i - 1] = Z[i - 1] + A[at(i, j, M)] * X[j - 1];
}

void TSCAVEC(double S, CDSpan X, DSpan Y, int32_t N) {
  need(X, N > 0 ? N : 0);
  need(Y, N > 0 ? N : 0);
  for (int32_t i = 1; i <= N; ++i) Y[i - 1] = S * X[i - 1];
}

void TSCAMAT(double S, CDSpan A, DSpan B, int32_t M, int32_t N) {
  need(A, cells(M, N));
  need(B, cells(M, N));
  for (long k = 0; k < cells(M, N); ++k) B[k] = S * A[k];
}

void TMATSUB(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N) {
  need(A, cells(M, N));
  need(B, cells(M, N));
  need(C, cells(M, N));
  for (long k = 0; k < cells(M, N); ++k) C[k] = A[k] - B[k];
}

void TMATADD(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N) {
  need(A, cells(M, N));
  need(B, cells(M, N));
  need(C, cells(M, N));
  for (long k = 0; k < cells(M, N); ++k) C[k] = A[k] + B[k];
}

void TMATMLT(CDSpan A, CDSpan B, DSpan C, int32_t L, int32_t M, int32_t N) {
  need(A, cells(L, M));
  need(B, cells(M, N));
  need(C, cells(L, N));
  for (long k = 0; k < cells(L, N); ++k) C[k] = 0.0;
  for (int32_t i = 1; i <= L; ++i)
    for (int32_t j = 1; j <= N; ++j)
      for (int32_t k = 1; k <= M; ++k)
        C[at(i, j, L)] = C[at(i, j, L)] + A[at(i, k, L)] * B[at(k, j, M)];
}

bool invert_in_place(DSpan A, DSpan YWORK, ISpan IROW, ISpan JCOL, ISpan JORD, int32_t N,
                     double& det) {
  const long n = N > 0 ? N : 0;
  need(A, cells(N, N));
  need(YWORK, n);
  need(IROW, n);
  need(JCOL, n);
  need(JORD, n);
  auto a = [&](int32_t i, int32_t j) -> double& { return A[at(i, j, N)]; };
  det = 1.0;
  for (int32_t k = 1; k <= N; ++k) {
    // Largest remaining entry over the rows and columns not yet used as pivots.
    double best = 0.0, P = 0.0;
    int32_t r = 0, c = 0;
    for (int32_t i = 1; i <= N; ++i) {
      bool used_row = false;
      for (int32_t q = 1; q < k; ++q) used_row = used_row || IROW[q - 1] == i;
      if (used_row) continue;
      for (int32_t j = 1; j <= N; ++j) {
        bool used_col = false;
        for (int32_t q = 1; q < k; ++q) used_col = used_col || JCOL[q - 1] == j;
        if (used_col || !(std::fabs(a(i, j)) > best)) continue;
        best = std::fabs(a(i, j));
        P = a(i, j);
        r = i;
        c = j;
      }
    }
    IROW[k - 1] = r;
    JCOL[k - 1] = c;
    if (!(best > kPivotFloor)) {
      det = 0.0;
      return false;
    }
    det = det * P;
    for (int32_t j = 1; j <= N; ++j) a(r, j) = a(r, j) / P;
    a(r, c) = 1.0 / P;
    for (int32_t i = 1; i <= N; ++i) {
      if (i == r) continue;
      const double t = static_cast<float>(a(i, c));
      a(i, c) = -t / P;
      for (int32_t j = 1; j <= N; ++j)
        if (j != c) a(i, j) = a(i, j) - a(r, j) * t;
    }
  }
  // Sign of the determinant: the interchanges that sort the pivot columns by pivot row.
  for (int32_t k = 1; k <= N; ++k) JORD[IROW[k - 1] - 1] = JCOL[k - 1];
  int32_t swaps = 0;
  for (int32_t i = 1; i < N; ++i)
    for (int32_t j = i + 1; j <= N; ++j)
      if (JORD[j - 1] < JORD[i - 1]) {
        std::swap(JORD[i - 1], JORD[j - 1]);
        ++swaps;
      }
  if (swaps % 2 == 1) det = -det;
  // Unscramble rows, then columns.
  for (int32_t j = 1; j <= N; ++j) {
    for (int32_t k = 1; k <= N; ++k) YWORK[JCOL[k - 1] - 1] = a(IROW[k - 1], j);
    for (int32_t k = 1; k <= N; ++k) a(k, j) = YWORK[k - 1];
  }
  for (int32_t i = 1; i <= N; ++i) {
    for (int32_t k = 1; k <= N; ++k) YWORK[IROW[k - 1] - 1] = a(i, JCOL[k - 1]);
    for (int32_t k = 1; k <= N; ++k) a(i, k) = YWORK[k - 1];
  }
  return true;
}

void TINVERT(Model& m, DSpan A, DSpan YWORK, ISpan IROW, ISpan JCOL, ISpan JORD, int32_t N,
             float& DET) {
  DET = invert_with_status(m, A, YWORK, IROW, JCOL, JORD, N, kMainListing, "(1X,I5,/,(10G10.3))");
}

void SCAMAT(double S, DSpan A, int32_t M, int32_t N) { TSCAMAT(S, A, A, M, N); }

void MATADD(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N) { TMATADD(A, B, C, M, N); }

void MATSUB(CDSpan A, CDSpan B, DSpan C, int32_t M, int32_t N) { TMATSUB(A, B, C, M, N); }

void MATMLT(CDSpan A, CDSpan B, DSpan C, int32_t L, int32_t M, int32_t N) {
  TMATMLT(A, B, C, L, M, N);
}

void INVERT(Model& m, DSpan A, int32_t N, float& DET, DSpan YWORK, ISpan IROW, ISpan JCOL,
            ISpan JORD) {
  DET = invert_with_status(m, A, YWORK, IROW, JCOL, JORD, N, kEchoLog, "(1X,I5,/,(8G10.3))");
}

}  // namespace corvala
