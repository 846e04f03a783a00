#include "input/readrock.h"

#include <algorithm>

#include "input/card_error.h"
#include "input/errwar.h"
#include "input/readcro.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

// One bedrock line: header, points, and its rock surface under the section it belongs to.
// Returns the number of decreasing stations in it.
int32_t read_rock_line(Model& m, int32_t j) {
  const SectionHeader h = read_section_header(m, kRockScour, kRockLineStart);
  const int64_t header = m.io->records(kRockScour);
  const int32_t number = h.number, np = h.np;

  int32_t I = 0, L = 0;
  const bool found = find_section_by_insec(m, number, I, L);
  if (!found) ERRWAR(m, err::RockLineWithoutSection, 0, j, number, 0.0f);
  if (np < 0 || np > kMaxSectionPoints) {
    ERRWAR(m, err::RockOverCapacity, 0, kMaxSectionPoints, number, static_cast<float>(np));
  }
  const int32_t keep = std::clamp(np, 0, kMaxSectionPoints);

  m.NAMROCK(j) = number;
  m.NPROCK(j) = keep;
  m.ROCKBEDC(j) = h.shift;
  m.ROCKWIDC(j) = h.factor;
  m.ROCKCLF(j) = h.xl;
  m.ROCKCRT(j) = h.xr;
  m.ROCKCBT(j) = h.xb;
  m.ROCKCTP(j) = h.xt;
  m.ROCKCLOSSP(j) = h.closs;
  m.IROCKLK(j) = L;
  m.IROCKIK(j) = I;

  float elev[kMaxSectionPoints] = {};
  float sta[kMaxSectionPoints] = {};
  read_section_points(m, kRockScour, np, keep, elev, sta, kRockLineStart);
  const int32_t errors = check_station_order(m, number, np, sta, keep);
  check_point_range(m, kRockScour, header, h.shift, h.factor, elev, sta, keep);
  convert_points(m, h.shift, h.factor, elev, sta, keep);
  // A later line for the same section replaces the earlier surface.
  if (found) store_section(m, m.ROCKCROSS, m.ROCKBOTTOM, I, L, elev, sta, keep);
  return errors;
}

}  // namespace

void READROCK(Model& m) {
  textio::UnitTable& io = *m.io;
  Text<2> tag;
  for (int t = 1; t <= 3; ++t) {
    Text<8> words[7];
    textio::read_card(io, kRockScour, kRockTitleCard, tag, textio::seq(words, 7));
    textio::write(io, kMainListing, "(20X,7A8)", textio::seq(words, 7));
  }
  textio::write(io, kMainListing, "(15X,50('*'))");
  skip_comment(m, kRockScour);
  // The strength comes first in the record; the coefficient of E2 (ROCKPAR1) closes it.
  // The three coefficient fields are general fields without decimals, read as F8.0; a
  // general field of no digits cannot be written, so the echo shows them with two.
  textio::read_card_echo(io, kRockScour, kRockParameterCard,
                         "(A2,F6.1,3F8.2,2G8.2,2F8.2,G8.2,F8.2)", tag, m.ROCKPAR2, m.ROCKPAR3,
                         m.ROCKPAR4, m.ROCKPAR5, m.ROCKPAR6, m.ROCKPAR7, m.ROCKPAR8, m.ROCKPAR9,
                         m.ROCKPAR10, m.ROCKPAR1);
  skip_comment(m, kRockScour);
  textio::read_card(io, kRockScour, kRockCountCard, tag, m.NROCK, m.ABRSW);
  skip_comment(m, kRockScour);
  skip_comment(m, kRockScour);

  if (m.NROCK > JNROCK) {
    ERRWAR(m, err::RockOverCapacity, 0, JNROCK, 0, static_cast<float>(m.NROCK));
  }
  // At least one line is read, even for a count that is not positive.
  const int32_t lines = std::clamp(m.NROCK, 1, JNROCK);
  int32_t station_errors = 0;
  for (int32_t j = 1; j <= lines; ++j) station_errors += read_rock_line(m, j);

  if (m.NROCK <= 0) {
    textio::console(io, "rock number error!");
    textio::stop(1500);
  }
  textio::list_line(io, kEchoLog, "numrock=", m.NROCK);
  m.NROCK = lines;  // later loops over the lines stay within the records kept
  io.close(kRockScour);
  if (station_errors > 0) textio::stop(9000);
}

}  // namespace corvala
