#include "input/readcro.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "input/bounds.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

using textio::UnitTable;

constexpr float kWall = 99999.0f;
constexpr float kNoThalweg = 9999.0f;  // the thalweg of a section without a point below it

// A point value that stays clear of the walls.
bool inside_walls(float v) { return v > -kWall && v < kWall; }

// Columns of value j (0-based) of a point record: F6.1 in 3-8, then F8.2 fields.
Columns point_field(int32_t j) { return card_field(j + 1); }

// A point record read into v (2*count values): a record left blank, and values at the walls.
void check_point_record(Model& m, int unit, const float* v, int32_t count) {
  bool blank = true;
  for (int32_t j = 0; j < 2 * count; ++j) {
    blank = blank && v[j] == 0.0f;
    if (!inside_walls(v[j])) card_error(m, err::PointBeyondWalls, unit, point_field(j), v[j]);
  }
  if (blank && count > 0)
    card_error(m, err::CardLeftBlank, unit, {3, point_field(2 * count - 1).last}, 0.0f);
}
constexpr int32_t kMaxDivisionLines = JNTUBE;  // the tube split of a section holds 10 lines
constexpr int32_t kMaxCardRecords = 1000;      // division-line records of "card.dat"

// The records of the deck, held until every network section has its geometry. The row
// past the capacity takes the records beyond it, which are read and dropped.
struct XsecTables {
  static constexpr int32_t rows = JNXSEC + 1;
  FArray<int32_t, rows> NAM;  // cross-section number (the last record's made positive)
  FArray<int32_t, rows> NP;   // points kept (at most 600)
  FArray<float, rows> XLF;    // ft: limits and loss coefficient of the record
  FArray<float, rows> XRT;
  FArray<float, rows> XBT;
  FArray<float, rows> XTP;
  FArray<float, rows> CLOSS;
  FArray<float, JCELLS, rows> BO;  // ft: (p,k) elevation of point p
  FArray<float, JCELLS, rows> CR;  // ft: (p,k) station of point p
  FArray<int32_t, rows> NDIV2;     // division lines given with the record (0: the default)
  FArray<float, JNDIV, rows> DL2;  // ft: (m,k)
};

int32_t links_of(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t sections_of(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }

void report(Model& m, const ErrorNumber& e, int32_t id1, int32_t id2, float value) {
  ERRWAR(m, e, 0, id1, id2, value);
}

// Values of a list that cannot be kept are still read, so the file stays in step.
void skip_values(textio::Reader& r, int32_t n) {
  float v = 0.0f;
  for (int32_t k = 0; k < n; ++k) r >> v;
}

// The first network section whose |NSEC| equals `key`: the cross-section number while the
// records are read, the record position once the sections have their geometry.
bool first_section_of_record(const Model& m, int32_t key, int32_t& I, int32_t& L) {
  for (int32_t l = 1; l <= links_of(m); ++l) {
    for (int32_t i = 1; i <= sections_of(m, l); ++i) {
      if (std::abs(m.NSEC(i, l)) == key) {
        I = i;
        L = l;
        return true;
      }
    }
  }
  return false;
}

// Release 3.6: the division lines that follow a header in the deck.
void read_deck_division_lines(Model& m, XsecTables& t, int32_t row, int32_t number) {
  Text<2> tag;
  int32_t n = 0;
  textio::Reader r(*m.io, kMainDeck, kDeckDivisionCard);
  r >> tag >> n;
  t.NDIV2(row) = 0;
  if (n < 0 || n > kMaxDivisionLines) {
    report(m, err::DivisionLinesOverCapacity, kMaxDivisionLines, number, static_cast<float>(n));
    skip_values(r, n);
  } else {
    r.items(&t.DL2(1, row), n);
    t.NDIV2(row) = n;
  }
  r.done();
}

// Release 3.6: the pier faces of a bridge section, two values per pier, in deck units.
void read_deck_pier_faces(Model& m, int32_t I, int32_t L, int32_t number) {
  UnitTable& io = *m.io;
  Text<2> tag;
  const int64_t n = 2 * static_cast<int64_t>(m.IDIA(I, L));
  if (n > JCELLS) {
    report(m, err::PierFacesOverCapacity, JCELLS, number, static_cast<float>(n));
    textio::Reader r(io, kMainDeck, kPierFaceCard);
    r >> tag;
    skip_values(r, static_cast<int32_t>(n));
    r.done();
    return;
  }
  const int32_t nf = static_cast<int32_t>(n);
  textio::read_card(io, kMainDeck, kPierFaceCard, tag,
                    textio::seq(&m.POSB(I, L, 1), nf, m.POSB.stride(3)));
  for (int32_t c = 1; c <= nf; ++c) m.POSB(I, L, c) = m.POSB(I, L, c) / m.UFAC;
}

// Steps 1 to 8: the records of the deck into the tables. Returns the number of records and
// counts the station errors.
int32_t read_records(Model& m, XsecTables& t, int32_t& station_errors) {
  UnitTable& io = *m.io;
  const bool v36 = m.release == Release::v36;
  const bool deck_lines = v36 && m.ICARD != 0;
  skip_comment(m, kMainDeck);
  skip_comment(m, kMainDeck);
  if (deck_lines) skip_comment(m, kMainDeck);

  int32_t k = 0;
  for (;;) {
    SectionHeader h = read_section_header(m, kMainDeck);
    const int64_t header = io.records(kMainDeck);
    const int32_t number = h.number, np = h.np;

    // The first section that names the record keeps its number as read.
    int32_t I = 0, L = 0;
    const bool named = first_section_of_record(m, std::abs(number), I, L);
    if (named) m.INSEC(I, L) = number;

    ++k;
    if (k > JNXSEC) {
      report(m, err::XsecRecordsOverCapacity, JNXSEC, number, static_cast<float>(k));
    }
    const int32_t row = std::min(k, XsecTables::rows);
    t.NAM(row) = number;
    t.XLF(row) = h.xl / m.UFAC;
    t.XRT(row) = h.xr / m.UFAC;
    t.XBT(row) = h.xb / m.UFAC;
    t.XTP(row) = h.xt / m.UFAC;
    t.CLOSS(row) = h.closs;
    check_bound(m, Bounded::LossCoefficient, kMainDeck, header, card_field(9), h.closs, h.closs);
    t.NDIV2(row) = 0;

    if (deck_lines) read_deck_division_lines(m, t, row, number);
    if (v36) {
      if (named && m.IBRID(I, L) == 1) read_deck_pier_faces(m, I, L, number);
      textio::list_line(io, kEchoLog, "insec(", I, " ", L, ")=", named ? m.INSEC(I, L) : 0);
    }

    if (np < 0 || np > JCELLS) {
      report(m, err::XsecPointsOverCapacity, JCELLS, number, static_cast<float>(np));
    }
    const int32_t keep = std::clamp(np, 0, JCELLS);
    float* elev = &t.BO(1, row);
    float* sta = &t.CR(1, row);
    read_section_points(m, kMainDeck, np, keep, elev, sta);
    t.NP(row) = keep;
    station_errors += check_station_order(m, number, np, sta, keep);
    // Points that all stand at one station (stations left blank) give a section no width,
    // which no stage could fill.
    if (keep >= 1 && std::all_of(sta, sta + keep, [&](float x) { return x == sta[0]; }))
      card_error(m, err::SectionWithoutWidth, kMainDeck, header, card_field(1),
                 static_cast<float>(number));
    if (!(h.factor > 0.0f)) {
      report(m, err::StationFactorNotPositive, k, number, h.factor);
      h.factor = 1.0f;
    }
    check_point_range(m, kMainDeck, header, h.shift, h.factor, elev, sta, keep);
    convert_points(m, h.shift, h.factor, elev, sta, keep);

    if (number > 0) continue;
    t.NAM(row) = std::abs(number);
    return k;
  }
}

// The thalweg of the second section card (kept for the bed change of the print tables) against
// the lowest point of the section: 100 apart in deck units is no survey but a slip of the card;
// nearer, but farther than the section is deep, it is listed as a likely slip of one column
// (a section without depth, one point or all at one level, has no measure for it).
void check_card_thalweg(Model& m, int32_t I, int32_t L, int32_t number, float lowest,
                        float highest) {
  constexpr float kMostApart = 100.0f;
  const float given = m.TALWGI(I, L) * m.UFAC;
  const float apart = std::fabs(given - lowest * m.UFAC);
  if (!(apart >= kMostApart)) {
    const float depth = (highest - lowest) * m.UFAC;
    if (depth > 0.0f && apart > depth)
      ERRWAR(m, err::ThalwegFartherThanDepth, 0, m.LNKNAM(L), I, given);
    return;
  }
  ERRWAR(m, err::ThalwegAwayFromSection, 0, m.LNKNAM(L), I, given);
  std::ostringstream msg;
  msg << "ERROR NO. " << err::ThalwegAwayFromSection.no << " in the main deck: section " << I
      << " of link " << m.LNKNAM(L) << ", second section card, columns 9-16: thalweg " << given
      << ", but the lowest point of cross section " << number << " is " << lowest * m.UFAC;
  textio::console(*m.io, msg.str());
}

// Step 9 for section (I,L) with record k.
void give_geometry(Model& m, XsecTables& t, int32_t I, int32_t L, int32_t k) {
  m.NSEC(I, L) = k;
  m.xsec_number(I, L) = std::abs(t.NAM(k));
  m.XLF(I, L) = t.XLF(k);
  m.XRT(I, L) = t.XRT(k);
  m.XBT(I, L) = t.XBT(k);
  m.XTP(I, L) = t.XTP(k);
  m.CLOSS1(I, L) = t.CLOSS(k);

  const int32_t np = t.NP(k);
  if (t.NDIV2(k) == 0) {
    t.NDIV2(k) = 1;
    t.DL2(1, k) = np > 0 ? t.CR(np, k) : 0.0f;  // a record without points: station 0
  }
  m.NDIV1(I, L) = t.NDIV2(k);
  for (int32_t d = 1; d <= m.NDIV1(I, L); ++d) m.DL1(I, L, d) = t.DL2(d, k);

  int32_t n = np;
  if (n > kMaxSectionPoints) {
    report(m, err::XsecPointsOverCapacity, kMaxSectionPoints, t.NAM(k), static_cast<float>(np));
    n = kMaxSectionPoints;
  }
  m.TALWEG(I, L) = store_section(m, m.CROBRA, m.BOTBRA, I, L, &t.BO(1, k), &t.CR(1, k), n);
  if (m.TALWEG(I, L) < kNoThalweg) {
    const float highest = *std::max_element(&t.BO(1, k), &t.BO(1, k) + n);
    check_card_thalweg(m, I, L, t.NAM(k), m.TALWEG(I, L), highest);
  }
  m.NPOS(I, L) = n;
}

// Width of section (I,L) at its initial stage (the stage of its second section card), ft:
// the water a survey holds, whatever reaches farther above it. A stage not above the lowest
// point, or at or above the highest, takes the width from the first to the last point; 0
// without points.
float section_width(const Model& m, int32_t I, int32_t L) {
  const int32_t n = m.NPOS(I, L);
  if (n < 1) return 0.0f;
  const auto x = [&](int32_t p) { return m.CROBRA(I, L, p + 2); };
  const auto z = [&](int32_t p) { return m.BOTBRA(I, L, p + 2); };
  const float y = m.Y(I, L);
  float low = z(1), high = z(1);
  for (int32_t p = 2; p <= n; ++p) {
    low = std::min(low, z(p));
    high = std::max(high, z(p));
  }
  if (!(y > low) || !(y < high)) return x(n) - x(1);
  float wet = 0.0f;
  for (int32_t p = 1; p < n; ++p) {
    const float z1 = z(p), z2 = z(p + 1), dx = x(p + 1) - x(p);
    if (z1 < y && z2 < y) {
      wet += dx;
    } else if (z1 < y || z2 < y) {
      wet += dx * (y - std::min(z1, z2)) / std::fabs(z2 - z1);
    }
  }
  return wet;
}

// An inner section more than ten times wider at its water surface than both its neighbours
// on the link is most likely a point record read one column off (stations read ten times
// theirs). A narrower one is left alone, as a bridge opening between valley sections is, and
// so are the link's end sections, where pools and junctions meet the reach.
void check_section_widths(Model& m) {
  constexpr float kApart = 10.0f;
  for (int32_t L = 1; L <= links_of(m); ++L) {
    const int32_t n = sections_of(m, L);
    for (int32_t I = 2; I < n; ++I) {
      const float w = section_width(m, I, L);
      const float before = section_width(m, I - 1, L), after = section_width(m, I + 1, L);
      if (w > kApart * before && w > kApart * after && before > 0.0f && after > 0.0f)
        ERRWAR(m, err::SectionWidthApart, 0, m.LNKNAM(L), I, w * m.UFAC);
    }
  }
}

// Step 10: the division lines of "card.dat", each for the first section of a record
// position; a count of 0 keeps the default line.
void read_card_file(Model& m) {
  UnitTable& io = *m.io;
  constexpr int32_t kMaxValues = 2 * kMaxDivisionLines;
  io.open(kCardFile, fixed_file::kCard.name, textio::Status::old, fixed_file::kCard.role);
  Text<2> tag;
  int32_t count = 0;
  skip_comment(m, kCardFile);
  textio::read(io, kCardFile, kCardFileCount, tag, count);
  check_count(m, kCardFile, 1, count, -1);
  skip_comment(m, kCardFile);
  if (count > kMaxCardRecords) {
    report(m, err::DivisionLinesOverCapacity, kMaxCardRecords, 0, static_cast<float>(count));
    count = kMaxCardRecords;
  }
  for (int32_t r = 1; r <= count; ++r) {
    int32_t position = 0, n = 0;
    float values[kMaxValues] = {};
    {
      textio::Reader rd(io, kCardFile, kCardFileRecord);
      rd >> tag >> position >> n;
      if (n < 0 || n > kMaxDivisionLines) {
        report(m, err::DivisionLinesOverCapacity, kMaxDivisionLines, position,
               static_cast<float>(n));
        skip_values(rd, 2 * std::max(n, 0));
        n = 0;
      } else {
        rd.items(values, 2 * n);
      }
      rd.done();
    }
    int32_t I = 0, L = 0;
    if (n == 0 || !first_section_of_record(m, position, I, L)) continue;
    m.NDIV1(I, L) = n;
    for (int32_t d = 1; d <= 2 * n; ++d) m.DL1(I, L, d) = values[d - 1];
  }
}

// The geometry of section (I,L) on the cross-section listing.
void write_section_listing(Model& m, int32_t I, int32_t L) {
  UnitTable& io = *m.io;
  textio::write(io, kSectionListing, "(' sect no.=',I6,'and now itime =',I6,'time=',F8.2)", I,
                textio::full(m.ITM1), textio::full(clock_time(m)));
  const int32_t np = m.NPOS(I, L);
  textio::write(io, kSectionListing, "(3I8,7F8.2)", L, I, np,
                textio::full(m.UFAC * m.CROBRA(I, L, 1)), m.UFAC * m.Y(I, L));
  textio::Writer w(io, kSectionListing, "(10F8.2)");
  for (int32_t c = 3; c <= np + 2; ++c) {
    w << m.UFAC * m.BOTBRA(I, L, c) << m.UFAC * m.CROBRA(I, L, c);
  }
  w.done();
}

}  // namespace

SectionHeader read_section_header(Model& m, int unit, int copy_to) {
  SectionHeader h;
  textio::read_card(*m.io, unit, kSectionHeaderCard, h.tag, h.number, h.np, h.shift, h.factor, h.xl,
                    h.xr, h.xb, h.xt, h.closs);
  if (copy_to != 0)
    textio::write(*m.io, copy_to, kSectionHeaderCard, h.tag, h.number, h.np, h.shift, h.factor,
                  h.xl, h.xr, h.xb, h.xt, h.closs);
  return h;
}

int32_t point_records(int32_t NP) {
  return static_cast<int32_t>(static_cast<float>(NP) / 5.0f + 0.99f);
}

void read_section_points(Model& m, int unit, int32_t NP, int32_t keep, float* ELEV, float* STA,
                         int copy_to) {
  UnitTable& io = *m.io;
  const int32_t records = point_records(NP);
  for (int32_t r = 1; r <= records; ++r) {
    const int32_t first = 5 * r - 4;
    const int32_t count = std::min(5, NP - first + 1);
    Text<2> tag;
    float v[10] = {};
    textio::read_card(io, unit, kSectionPointCard, tag, textio::seq(v, 2 * count));
    if (copy_to != 0) textio::write(io, copy_to, kSectionPointCard, tag, textio::seq(v, 2 * count));
    check_point_record(m, unit, v, count);
    for (int32_t c = 0; c < count; ++c) {
      const int32_t p = first + c;
      if (p > keep) break;
      ELEV[p - 1] = v[2 * c];
      STA[p - 1] = v[2 * c + 1];
    }
  }
}

void check_point_range(Model& m, int unit, int64_t header, float shift, float factor,
                       const float* ELEV, const float* STA, int32_t n) {
  bool shift_bad = false, factor_bad = false;
  for (int32_t p = 0; p < n; ++p) {
    shift_bad = shift_bad || (inside_walls(ELEV[p]) && !inside_walls(shift + ELEV[p]));
    factor_bad = factor_bad || (inside_walls(STA[p]) && !inside_walls(factor * STA[p]));
  }
  if (shift_bad) card_error(m, err::PointBeyondWalls, unit, header, card_field(3), shift);
  if (factor_bad) card_error(m, err::PointBeyondWalls, unit, header, card_field(4), factor);
}

int32_t check_station_order(Model& m, int32_t number, int32_t NP, const float* STA, int32_t n) {
  int32_t errors = 0;
  for (int32_t p = 2; p <= n; ++p) {
    if (STA[p - 1] < STA[p - 2]) {
      textio::write(*m.io, kMainListing, "('error: secnum=',I7,'point=',I7,'dist=',2F8.2)", number,
                    NP, STA[p - 2], STA[p - 1]);
      ++errors;
    }
  }
  return errors;
}

void convert_points(const Model& m, float shift, float factor, float* ELEV, float* STA, int32_t n) {
  for (int32_t p = 0; p < n; ++p) {
    STA[p] = factor * STA[p] / m.UFAC;
    ELEV[p] = (shift + ELEV[p]) / m.UFAC;
  }
}

float store_section(Model& m, SectionCells& STA_CELLS, SectionCells& ELEV_CELLS, int32_t I,
                    int32_t L, const float* ELEV, const float* STA, int32_t n) {
  float lowest = kNoThalweg;
  for (int32_t p = 1; p <= n; ++p) {
    STA_CELLS(I, L, p + 2) = STA[p - 1];
    ELEV_CELLS(I, L, p + 2) = ELEV[p - 1];
    lowest = std::min(lowest, ELEV[p - 1]);
  }
  STA_CELLS(I, L, 1) = m.RM(I, L) * 5280.0f;
  ELEV_CELLS(I, L, 1) = static_cast<float>(n);
  STA_CELLS(I, L, 2) = n > 0 ? STA_CELLS(I, L, 3) : 0.0f;
  ELEV_CELLS(I, L, 2) = kWall;
  STA_CELLS(I, L, n + 3) = STA_CELLS(I, L, n + 2) + 1.0f;
  ELEV_CELLS(I, L, n + 3) = kWall;
  return lowest;
}

bool find_section_by_insec(const Model& m, int32_t number, int32_t& I, int32_t& L) {
  if (number == 0) return false;  // INSEC 0 marks a section that carries no record's number
  for (int32_t l = 1; l <= links_of(m); ++l) {
    for (int32_t i = 1; i <= sections_of(m, l); ++i) {
      if (std::abs(m.INSEC(i, l)) == std::abs(number)) {
        I = i;
        L = l;
        return true;
      }
    }
  }
  return false;
}

void READCRO(Model& m) {
  UnitTable& io = *m.io;
  // Zero pages: a small deck writes a few of the 5 MB of record tables.
  const auto t = new_zeroed<XsecTables>();
  int32_t station_errors = 0;
  const int32_t records = std::min(read_records(m, *t, station_errors), JNXSEC);

  // Step 9: a section whose record is missing ends the reader here; the section checks of
  // the preparation report it and every later section.
  for (int32_t L = 1; L <= links_of(m); ++L) {
    for (int32_t I = 1; I <= sections_of(m, L); ++I) {
      int32_t k = 0;
      for (int32_t r = 1; r <= records; ++r) {
        if (t->NAM(r) == -m.NSEC(I, L)) {
          k = r;
          break;
        }
      }
      if (k == 0) {
        textio::console(io, " LINKS  POINT  HAVE NO CORRECT SECN VALUE");
        textio::console(io, L, I);
        return;
      }
      give_geometry(m, *t, I, L, k);
    }
  }
  check_section_widths(m);

  if (m.release != Release::v36 && m.ICARD != 0) read_card_file(m);

  if (m.IXSPR != 0) {
    const int32_t points = std::clamp(m.NTEXT, 0, JNTEXT);
    for (int32_t L = links_of(m); L >= 1; --L) {
      for (int32_t I = sections_of(m, L); I >= 1; --I) {
        for (int32_t n = 1; n <= points; ++n) {
          if (m.ITEXL(n) == L && m.ITEXI(n) == I) {
            write_section_listing(m, I, L);
            break;
          }
        }
      }
    }
  }

  if (station_errors > 0) textio::stop(9000);
}

}  // namespace corvala
