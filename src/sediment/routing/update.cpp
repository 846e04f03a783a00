#include "sediment/routing/update.h"

#include <algorithm>
#include <cmath>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/palvex.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {
namespace {

constexpr std::string_view kTimeLine = "(' ttime= ',F8.2)";
constexpr std::string_view kHeaderCard = "(A2,I6,I8,2F8.2,8F8.1)";
constexpr std::string_view kPointCard = "(A2,F6.1,9F8.2)";

// The header card of working section J, read back as the cross section the section names:
// its record's number (negative on the last card of a block, which ends the deck's list),
// its limits where it has them (a limit of 0 is none), else open limits outside every station
// and elevation of the section and its water surface: +-9999 where all lie within them, else
// +-99999, the walls no point of a deck may reach; and its loss coefficient.
void header_card(Model& m, int unit, int32_t J, bool last) {
  const int32_t n = net_section(m, J);
  const int32_t L = m.CURLINK;
  const float u = m.UFAC;
  float open = std::fabs(m.WSE(J) * u) < 9999.0f ? 9999.0f : 99999.0f;
  for (int32_t p = 3; p <= m.NPOINTS(J) + 2; ++p)
    if (!(std::fabs(m.BOTTOM(J, p) * u) < 9999.0f && std::fabs(m.CROSLOC(J, p) * u) < 9999.0f))
      open = 99999.0f;
  const auto limit = [&](float held, float none) { return held != 0.0f ? held * u : none; };
  const int32_t number = m.xsec_number(n, L);
  // Every limit a deck may hold reads back: one too wide for F8.1 in its shortest form.
  textio::write_fit(*m.io, unit, kHeaderCard, textio::Fit::implied, "NS", last ? -number : number,
                    m.NPOINTS(J), 0.0f, 1.0f, limit(m.XLF(n, L), -open), limit(m.XRT(n, L), open),
                    limit(m.XBT(n, L), -open), limit(m.XTP(n, L), open), m.CLOSS1(n, L), 0.0f);
}

// A station that its F8.2 field shows as zero is written 0.00, not -0.00: a wall nudged a
// hair left of the survey's origin.
float station_shown(float x) { return std::fabs(x) <= 0.005f ? 0.0f : x; }

// The point cards of working section J: the bed, and the bed raised to the water surface.
void point_cards(Model& m, int32_t J, bool echo) {
  const int32_t np = m.NPOINTS(J);
  const int32_t cards = static_cast<int32_t>(static_cast<float>(np) / 5.0f + 0.99f);
  const float u = m.UFAC;
  float bed[10];
  float raised[10];
  for (int32_t c = 1; c <= cards; ++c) {
    const int32_t first = 5 * (c - 1) + 1;
    const int32_t last = c * 5 < np ? c * 5 : np;
    int32_t n = 0;
    for (int32_t i = first; i <= last; ++i) {
      const int32_t p = i + 2;
      const float z = m.BOTTOM(J, p);
      const float ws = z < m.WSE(J) ? m.WSE(J) : z;
      bed[n] = z * u;
      bed[n + 1] = station_shown(m.CROSLOC(J, p) * u);
      raised[n] = ws * u;
      raised[n + 1] = bed[n + 1];
      n += 2;
    }
    // An elevation of five integer digits fills F6.1 without its point ("101084").
    constexpr textio::Fit fit = textio::Fit::implied;
    textio::write_fit(*m.io, kGeometryOut, kPointCard, fit, "GR", textio::seq(bed, n));
    textio::write_fit(*m.io, kWsDepthOut, kPointCard, fit, "GR", textio::seq(raised, n));
    if (echo) textio::write_fit(*m.io, kEchoLog, kPointCard, fit, "GR", textio::seq(bed, n));
  }
}

void history(Model& m, int32_t J) {
  const int32_t n = net_section(m, J);
  const float u = m.UFAC;
  textio::UnitTable& io = *m.io;
  textio::write(io, kSectionListing, "(' sect no.=',I6,'and now itime =',I6,'time=',F8.2)", n,
                textio::full(m.ITM1), textio::full(clock_time(m)));
  textio::write(io, kSectionListing, "(3I8,7F8.2)", m.CURLINK, n, m.NPOINTS(J),
                textio::full(m.STA(J) * u), m.WSE(J) * u);
  const int32_t np = m.NPOINTS(J);
  float pairs[2 * JCELLS];
  for (int32_t i = 1; i <= np; ++i) {
    pairs[2 * i - 2] = m.BOTTOM(J, i + 2) * u;
    pairs[2 * i - 1] = m.CROSLOC(J, i + 2) * u;
  }
  textio::write(io, kSectionListing, "(10F8.2)", textio::seq(pairs, 2 * np));
}

bool output_section(const Model& m, int32_t n) {
  for (int32_t k = 1; k <= m.NTEXT; ++k) {
    if (m.ITEXL(k) == m.CURLINK && m.ITEXI(k) == n) return true;
  }
  return false;
}

}  // namespace

void UPDATE(Model& m) {
  const bool print_pass = m.NITOUT >= 1 && at_any_print_time(m);
  // The run's last step leaves its bed to the pass that bills the last exchange.
  const bool due =
      (print_pass || (m.NITOUT >= 1 && m.ITM1 == 1)) && m.bed_pass != BedPass::last_step;
  const RoutedEnds ends = routed_ends(m);
  if (due && m.io != nullptr && m.CURLINK == ends.first) {
    // One time line over a block of every routed link's sections: the time of the pass it
    // holds, however many print times fall on it; the first step's block without a print
    // time is the start (0) where the print times begin at 0.
    if (print_pass) {
      textio::write(*m.io, kGeometryOut, kTimeLine, textio::full(clock_time(m)));
      textio::write(*m.io, kWsDepthOut, kTimeLine, textio::full(clock_time(m)));
    } else if (m.TOUT(1) == 0.0f) {
      textio::write(*m.io, kGeometryOut, kTimeLine, textio::full(0.0f));
    }
  }
  if (due && m.io != nullptr) {
    const bool last_print = at_print_time(m, m.TOUT(m.NITOUT));
    const bool last_link = m.CURLINK == ends.last;
    // A link routed one section short (its downstream end is the next link's upstream end,
    // at the same bed) still writes that end as it holds it: a deck reads every record back.
    const int32_t cards = std::max(m.NSECW, std::clamp(m.II(m.CURLINK), 0, JIMAX));
    for (int32_t J = cards; J >= 1; --J) {
      const bool last = last_link && J == 1;
      header_card(m, kGeometryOut, J, last);
      header_card(m, kWsDepthOut, J, last);
      if (last_print) header_card(m, kEchoLog, J, last);
      point_cards(m, J, last_print);
    }
  }
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    m.NDIVI(J) = m.NDIV(J);
    m.NPOINTS(J) = static_cast<int32_t>(m.BOTTOM(J, 1));
    if (due && m.io != nullptr && m.IXSPR != 0 && output_section(m, net_section(m, J))) {
      history(m, J);
    }
  }
}

}  // namespace corvala
