// What the reporter of numbered errors and warnings keeps between calls: the numbers already
// reported once in this run, so that a condition that persists is listed the first time only,
// and the places of the warnings listed once per place with how often each arose again.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

// Slots for the places of the warnings listed once per place (a power of two, four times
// the sections a model holds, so that a warning at every reach of a full model still finds
// its place in a few probes); at most three quarters of them are taken.
inline constexpr int32_t kRepeatPlaces = 32768;
inline constexpr int32_t kRepeatPlacesHeld = kRepeatPlaces / 4 * 3;

// One place of a warning listed once per place: its number (0 marks a free slot), the place
// (ID1, ID2) and the times it arose there after it was listed.
struct RepeatPlace {
  int32_t no;
  int32_t id1;
  int32_t id2;
  int32_t repeats;
};

struct ReportKeep {
  // (no, series): number `no` (1..99, the two columns of the listing line) of series 1
  // (warnings) or 2 (errors) already listed by report_once.
  FArray<bool, 99, 2> reported_once;
  // Open-addressed by number and place; a new place that finds kRepeatPlacesHeld places
  // taken is not listed but counted with the repeats of its number in `repeats_unplaced`.
  FArray<RepeatPlace, kRepeatPlaces> repeat_places;
  int32_t repeat_places_used;
  FArray<int32_t, 99> repeats_unplaced;
  // Per deck (main, sediment, suspended-load, lateral-inflow, any other): a record holding
  // values beyond those read has been listed (warning 28).
  FArray<bool, 5> unread_listed;
  // (j, side): an unlikely value of boundary series j (JNSER + 1: the water temperature)
  // below (1) or above (2) its likely range already listed (warning 37).
  FArray<bool, JNSER + 1, 2> unlikely_listed;
};

}  // namespace corvala
