#include "sediment/routing/update.h"

#include <cmath>

#include "hydraulics/section/datatr.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {
namespace {

constexpr std::string_view kTimeLine = "(' ttime= ',F8.2)";
constexpr std::string_view kHeaderCard = "(A2,I6,I8,2F8.2,8F8.1)";
constexpr std::string_view kPointCard = "(A2,F6.1,9F8.2)";

// The open limits stand outside every station and elevation of the section and its water
// surface: +-9999 where
// all lie within them, else +-99999, the walls no point of a deck may reach.
void header_card(Model& m, int unit, int32_t J) {
  const int32_t n = net_section(m, J);
  float open = std::fabs(m.WSE(J) * m.UFAC) < 9999.0f ? 9999.0f : 99999.0f;
  for (int32_t p = 3; p <= m.NPOINTS(J) + 2; ++p)
    if (!(std::fabs(m.BOTTOM(J, p) * m.UFAC) < 9999.0f &&
          std::fabs(m.CROSLOC(J, p) * m.UFAC) < 9999.0f))
      open = 99999.0f;
  textio::write(*m.io, unit, kHeaderCard, "NS", m.INSEC(n, m.CURLINK), m.NPOINTS(J), 0.0f, 1.0f,
                -open, open, -open, open, 0.0f, 0.0f);
}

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
      bed[n + 1] = m.CROSLOC(J, p) * u;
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
  textio::write(io, kSectionListing, "(3I8,7F8.2)", m.CURLINK, n, m.NPOINTS(J), m.STA(J) * u,
                m.WSE(J) * u);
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
  bool due = false;
  if (m.NITOUT >= 1) {
    due = m.ITM1 == 1;
    for (int32_t k = 1; k <= m.NITOUT; ++k) due = due || at_print_time(m, m.TOUT(k));
  }
  if (due && m.io != nullptr) {
    if (m.ITM1 == 1 && m.TOUT(1) == 0.0f)
      textio::write(*m.io, kGeometryOut, kTimeLine, textio::full(0.0f));
    for (int32_t k = 1; k <= m.NITOUT; ++k) {
      if (!at_print_time(m, m.TOUT(k))) continue;
      textio::write(*m.io, kGeometryOut, kTimeLine, textio::full(m.TOUT(k)));
      textio::write(*m.io, kWsDepthOut, kTimeLine, textio::full(m.TOUT(k)));
    }
    const bool last_print = at_print_time(m, m.TOUT(m.NITOUT));
    for (int32_t J = m.NSECW; J >= 1; --J) {
      header_card(m, kGeometryOut, J);
      header_card(m, kWsDepthOut, J);
      if (last_print) header_card(m, kEchoLog, J);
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
