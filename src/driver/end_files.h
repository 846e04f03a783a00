// The end of a run: the start and end gradation files, the envelope file, "END OF
// SIMULATION" and stop 9999.
#pragma once

#include "state/model.h"

namespace corvala {

[[noreturn]] void end_run(Model& m);

// The first records of the end-of-run files: the gradation titles (A47) and the envelope
// header (A35,A37).
inline constexpr const char* kGradationTitleLayout = "(A47)";
inline constexpr const char* kStartGradationTitle =
    "start link  sec   d50(mm)  size fraction------";
inline constexpr const char* kEndGradationTitle = "end   link  sec   d50(mm)  size fraction------";
inline constexpr const char* kEnvelopeHeaderLayout = "(A35,A37)";
inline constexpr const char* kEnvelopeHeader[2] = {"link,insec, isec,  distance   ymax,",
                                                   " talwegmin   velmax   stage_grow_rate"};

}  // namespace corvala
