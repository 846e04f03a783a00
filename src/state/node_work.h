// The work arrays of the node-group block solution: the driver keeps them for the whole run
// and hands them to the steady and the unsteady node step; nobody else reads them.
// Blocks are stored column by column with the leading dimension of their actual rows (a
// block of NG rows has column stride NG), so each array is one flat buffer.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct NodeWork {
  FArray<double, JMAXG*(JMAXG + 1)> RMAT;        // R(g): coupling to group g-1
  FArray<double, JMAXG * JMAXG> SMAT;            // S(g): coupling within g; its inverse
  FArray<double, JMAXG*(JMAXG + 1)> TMAT;        // T(g): coupling to group g+1
  FArray<double, JMAXG> VVECT;                   // right-hand side of group g; work vector
  FArray<double, JMAXG * JMAXG * JNGROUP> EMAT;  // elimination matrices e(g), MAXG^2 apart
  FArray<double, JMAXG * JNGROUP> FVECT;         // f(g), finally x(g), MAXG apart
  FArray<double, JMAXG> YWORK;                   // work vector of the inversion
  FArray<int32_t, JMAXG> IROW;                   // pivot rows of the inversion
  FArray<int32_t, JMAXG> JCOL;                   // pivot columns
  FArray<int32_t, JMAXG> JORD;                   // column order for the determinant's sign
};

}  // namespace corvala
