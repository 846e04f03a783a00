/*
 * Writes numbered errors and warnings to the main listing and tracks repeats of warnings per
 * place. ERRWAR writes one line and adds to NWARN or NERR. report_per_place finds a slot for
 * (number, ID1, ID2) in repeat_places by open addressing, lists only the first report there and
 * counts the rest. report_repeats folds those counts by number into one line each.
 */
#include "input/errwar.h"

#include <cstdint>

#include "state/file_units.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

void ERRWAR(Model& m, int32_t KIND, int32_t NO, int32_t IT, int32_t ID1, int32_t ID2, float PARAM) {
  textio::UnitTable& io = *m.io;
  if (KIND < 2) {
    textio::write(io, kMainListing,
                  "(1X,20('-'),' WARNING NO. ',I2,' IT=',I3,' ID1=',I5,' ID2=',I5,' PARAM=',"
                  "G20.10)",
                  NO, textio::full(IT), ID1, ID2, PARAM);
    m.NWARN = m.NWARN + 1;
    return;
  }
  textio::write(io, kMainListing,
                "(/,1X,20('*'),' ERROR NO. ',I2,' IT=',I3,' ID1=',I5,' ID2=',I5,' PARAM=',"
                "G20.10)",
                NO, textio::full(IT), ID1, ID2, PARAM);
  m.NERR = m.NERR + 1;
  // KIND 2 returns here after counting; only KIND above 2 stops the run.
  if (KIND > 2) textio::stop(1002);
}

namespace {

// The slot of (no, ID1, ID2) in the table of places, or the free slot where it goes. The
// table is never more than three quarters full, so a free slot ends every search.
int32_t place_slot(const Model& m, int32_t no, int32_t ID1, int32_t ID2) {
  uint32_t h = static_cast<uint32_t>(no) * 0x9E3779B1u;
  h ^= static_cast<uint32_t>(ID1) * 0x85EBCA77u;
  h ^= static_cast<uint32_t>(ID2) * 0xC2B2AE3Du;
  h ^= h >> 15;
  constexpr uint32_t mask = static_cast<uint32_t>(kRepeatPlaces) - 1u;
  // Linear probing from the hashed start, wrapping through mask back to slot 0.
  for (uint32_t k = h & mask;; k = (k + 1u) & mask) {
    // Table slots are numbered from 1, so k is shifted by one.
    const RepeatPlace& p = m.repeat_places(static_cast<int32_t>(k) + 1);
    if (p.no == 0 || (p.no == no && p.id1 == ID1 && p.id2 == ID2))
      return static_cast<int32_t>(k) + 1;
  }
}

}  // namespace

bool report_per_place(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2, float PARAM) {
  RepeatPlace& p = m.repeat_places(place_slot(m, e.no, ID1, ID2));
  if (p.no != 0) {
    p.repeats = p.repeats + 1;
    return false;
  }
  // Once kRepeatPlacesHeld places are taken, a new place is not stored: its report is counted per
  // number in repeats_unplaced and not listed.
  if (m.repeat_places_used >= kRepeatPlacesHeld) {
    m.repeats_unplaced(e.no) = m.repeats_unplaced(e.no) + 1;
    return false;
  }
  p = RepeatPlace{e.no, ID1, ID2, 0};
  m.repeat_places_used = m.repeat_places_used + 1;
  ERRWAR(m, e, m.IT, ID1, ID2, PARAM);
  return true;
}

void report_repeats(Model& m) {
  if (m.repeat_places_used == 0) return;
  int32_t places[100] = {};
  double repeats[100] = {};
  for (int32_t k = 1; k <= kRepeatPlaces; ++k) {
    const RepeatPlace& p = m.repeat_places(k);
    if (p.no == 0 || p.repeats == 0) continue;
    // A place counts only if it repeated. Warning 7 with 3 repeats at one place, 0 at another and
    // 2 unplaced gives places 1 and repeats 5.
    places[p.no] += 1;
    repeats[p.no] += p.repeats;
  }
  for (int32_t no = 1; no <= 99; ++no) {
    if (m.repeats_unplaced(no) > 0) repeats[no] += m.repeats_unplaced(no);
    if (repeats[no] > 0.0)
      ERRWAR(m, err::WarningRepeated, m.IT, no, places[no], static_cast<float>(repeats[no]));
  }
}

}  // namespace corvala
