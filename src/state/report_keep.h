// What the reporter of numbered errors and warnings keeps between calls: the numbers already
// reported once in this run, so that a condition that persists is listed the first time only.
#pragma once

#include "state/farray.h"

namespace corvala {

struct ReportKeep {
  // (no, series): number `no` (1..99, the two columns of the listing line) of series 1
  // (warnings) or 2 (errors) already listed by report_once.
  FArray<bool, 99, 2> reported_once;
};

}  // namespace corvala
