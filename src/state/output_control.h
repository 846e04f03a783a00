// Record 15 of the model state: output control, run envelopes and the error counters.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"
#include "state/text.h"

namespace corvala {

struct OutputControl {
  FArray<Text<8>, 3, 7> ITITLE;                // three title lines of seven 8-character words
  FArray<int32_t, JNTEXT> ITEXL;               // link of output point k
  FArray<int32_t, JNTEXT> ITEXI;               // network section of output point k
  FArray<Text<20>, JNTEXT> FILN;               // file name of output point k
  int32_t point_card_record;                   // main-deck record of output point 1's card
  FArray<float, JIMAX, JLINKS> YMAX;           // ft: highest stage over the run
  FArray<float, JIMAX, JLINKS> TALWMIN;        // ft: lowest thalweg over the run
  FArray<float, JIMAX, JLINKS> VELMAX;         // ft/s: largest velocity over the run
  FArray<float, JIMAX, JLINKS> WATERGROWRATE;  // stage growth rate over the run
  int32_t NERR;                                // errors written by ERRWAR
  int32_t NWARN;                               // warnings written by ERRWAR
};

}  // namespace corvala
