// The cross sections of the main deck: every network section gets the geometry of the
// cross-section record it names, in the point layout of the network store, with its limits,
// loss coefficient, thalweg and division lines; optionally the division lines of "card.dat"
// and the listing of the output points' sections.
#pragma once

#include <cstdint>

#include "state/model.h"
#include "state/text.h"

namespace corvala {

// Unit of the division-line file "card.dat".
inline constexpr int kCardFile = 633;

// Points a network section can hold: 600 cells less the count cell and the two walls.
inline constexpr int32_t kMaxSectionPoints = JCELLS - 3;

// Reads the cross-section records from the main deck (positioned at their two comment
// lines) and builds the section geometry. Stops with 9000 after decreasing stations; a
// record whose points all stand at one station is reported at its header (error 55).
void READCRO(Model& m);

// ---- shared by the readers of records in the cross-section layout ----------------------

// Record layouts of a cross-section or bedrock line: header, then five points per record.
inline constexpr const char* kSectionHeaderCard = "(A2,I6,I8,2F8.2,6F8.1)";
inline constexpr const char* kSectionPointCard = "(A2,F6.1,9F8.2)";
// Release 3.6: the division lines and pier faces that follow a header in the main deck.
inline constexpr const char* kDeckDivisionCard = "(A2,I6,1(9F8.2))";
inline constexpr const char* kPierFaceCard = "(A2,1(T3,F6.1,9F8.2))";
// "card.dat": its count card and its records of division lines.
inline constexpr const char* kCardFileCount = "(A2,I6,1(9F8.2))";
inline constexpr const char* kCardFileRecord = "(A2,I6,I8,1(9F8.2))";

// The header record of a cross-section or bedrock line, as read.
struct SectionHeader {
  Text<2> tag;
  int32_t number = 0, np = 0;
  float shift = 0.0f, factor = 0.0f, xl = 0.0f, xr = 0.0f, xb = 0.0f, xt = 0.0f, closs = 0.0f;
};

// Reads the header record of a line from `unit`, echoing it; with copy_to set it is also
// written there as read.
SectionHeader read_section_header(Model& m, int unit, int copy_to = 0);

// Point records that follow a header of NP points: INT(NP/5.0 + 0.99).
int32_t point_records(int32_t NP);

// Reads the point records of a line of NP points from `unit`, echoing each; points 1..keep
// go to ELEV and STA (0-based) as read, the rest are read and dropped. With copy_to set each
// record is also written there as read. A record whose values are all blank is error 29, a
// value at or beyond the walls' 99999 error 33, each at the record.
void read_section_points(Model& m, int unit, int32_t NP, int32_t keep, float* ELEV, float* STA,
                         int copy_to = 0);

// Errors 33 for points that lie at or beyond the walls (elevation 99999) only through the
// record's elevation shift or station factor, reported at those fields of the header read
// as record `header` of `unit`; once for each of the two fields.
void check_point_range(Model& m, int unit, int64_t header, float shift, float factor,
                       const float* ELEV, const float* STA, int32_t n);

// Writes one main-listing line for every point whose station is below its neighbour's on
// the left; returns their number.
int32_t check_station_order(Model& m, int32_t number, int32_t NP, const float* STA, int32_t n);

// Deck values to internal feet: station := factor * station / UFAC, elevation :=
// (shift + elevation) / UFAC.
void convert_points(const Model& m, float shift, float factor, float* ELEV, float* STA, int32_t n);

using SectionCells = FArray<float, JIMAX, JLINKS, JCELLS>;

// Puts n points (n <= kMaxSectionPoints) into section (I,L) of a point-layout store: the
// points in cells 3..n+2, cell 1 the river station and the count, walls in cells 2 and n+3.
// Returns the lowest elevation, or 9999 when no point lies lower.
float store_section(Model& m, SectionCells& STA_CELLS, SectionCells& ELEV_CELLS, int32_t I,
                    int32_t L, const float* ELEV, const float* STA, int32_t n);

// The first network section (links in index order, sections from 1) whose |INSEC| equals
// |number|; false when there is none or the number is 0.
bool find_section_by_insec(const Model& m, int32_t number, int32_t& I, int32_t& L);

}  // namespace corvala
