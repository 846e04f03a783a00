// The initial-condition sweep: the profiles of the links below a link, outlet first, each
// link's upstream stage handed to the links entering its upstream node.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// For the downstream node N = MD(L): every link K leaving N, in the order of LL(N,.), gets
// everything below it swept first (when ML(MD(K)) = 0), then its profile (STEPMTD when
// iunst = 4 or the start-mode flag is 1; then INITIL when iunst = 3 or the flag is 2), then
// hands Y(II(K),K) to section 1 of every link entering MU(K); N is marked in ML. CURLINK is
// restored on return. Release 3.8 reads the start-mode flag ISTART; release 3.6 has it from
// the driver in start_flag. A directed cycle is reported (warning 31) and not followed.
void SEARCH2(Model& m, int32_t L, int32_t start_flag = 0);

// The same operation under its second name; the two alternate level by level.
void SEARCP2(Model& m, int32_t L, int32_t start_flag = 0);

}  // namespace corvala
