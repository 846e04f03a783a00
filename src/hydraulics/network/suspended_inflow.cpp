/*
 * Reads one suspended-sediment boundary record and turns it into class concentrations QTRIN at
 * each node's inflow point. For every node with an inflow series and a valid point, ITRIB and the
 * sign of NINC choose the source: the record's concentration, or the load carried by the tributary
 * discharge. When ITRIB > 0, a second pass applies the rating-curve choice. concentration_table
 * echoes the resulting QTRIN, and the call returns the record's time.
 */
#include "hydraulics/network/suspended_inflow.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "state/file_units.h"
#include "state/limits.h"
#include "state/text.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Counts are clamped to the array limits, so a negative count gives an empty loop.
int32_t node_count(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }
int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }
// Only the magnitude of NINC names the point; its sign selects the concentration source below.
int32_t point_of(const Model& m, int32_t N) { return std::abs(m.NINC(N)); }
bool valid_point(int32_t P) { return P >= 1 && P <= JNODES; }

// The record's concentration QTRIN1(P) in parts per million, over the suspended classes.
void given_concentration(Model& m, const InflowPass&, int32_t N, int32_t P, int32_t L) {
  // For example, with suspended fractions 0.2 and 0.3 and a bed-load class at 0.5, fraction is
  // 0.5. The suspended classes then get 0.4 and 0.6 of the record's concentration, and the third
  // class gets 0.
  float fraction = 0.0f;
  for (int32_t k = 1; k <= class_count(m); ++k)
    if (suspended_class(m, L, k)) fraction = fraction + m.PTRIB(k, N);
  for (int32_t k = 1; k <= class_count(m); ++k) {
    // Every class is zeroed first, so classes not in suspension, and every class when fraction is
    // 0, end at 0.
    m.QTRIN(P, k) = 0.0f;
    if (suspended_class(m, L, k) && fraction > 0.0f)
      m.QTRIN(P, k) = m.QTRIN1(P) / 1000000.0f * m.PTRIB(k, N) / fraction;
  }
}

// The tributary load (ft3/s) carried by the record's discharge, class by class by the inflow
// fractions; the suspended step takes the classes the link carries in suspension at the step.
void load_concentration(Model& m, const InflowPass& pass, int32_t N, int32_t P, int32_t J) {
  // Where split is false for the node, every class of the point is set to 0.
  const auto n = static_cast<std::size_t>(N);
  for (int32_t k = 1; k <= class_count(m); ++k)
    m.QTRIN(P, k) = pass.split[n] ? pass.suspended_rate[n] / m.QTRIB(J) * m.PTRIB(k, N) : 0.0f;
}

void read_record(Model& m, float tdat, float& tsus) {
  // Only the first NCBND points are read, clamped to 0..JNODES.
  const int32_t n = std::clamp(m.NCBND, 0, JNODES);
  Text<2> tag;
  read_time_record(m, kSuspendedDeck, kSuspendedRecord, tdat, tag, tsus,
                   textio::seq(&m.QTRIN1(1), n));
}

}  // namespace

float suspended_inflow(Model& m, const InflowPass& pass, float tdat) {
  textio::UnitTable& io = *m.io;
  float tsus = 0.0f;
  read_record(m, tdat, tsus);

  // The same Rouse number is echoed on every link's line.
  for (int32_t L = 1; L <= std::min(m.LINKS, JLINKS); ++L)
    textio::write(io, kEchoLog, "(A4,I8,A15,F8.2)", "kz=", m.KZ(L), " ,rouse number=", pass.rouse);

  const int32_t nodes = node_count(m);
  for (int32_t N = 1; N <= nodes; ++N) {
    const int32_t J = m.NINQ(N);
    const int32_t P = point_of(m, N);
    if (J <= 0 || !valid_point(P)) continue;
    const int32_t L = first_leaving_link(m, N);
    // Under ITRIB > 0, a node with negative NINC gets nothing in this pass; the rating pass below
    // handles it. A positive NINC always takes the record's concentration.
    if (m.ITRIB == 0 && m.NINC(N) < 0) {
      textio::list_line(io, kEchoLog, kFromLoad, kComputeConcentration);
      if (L > 0 && J + 1 <= JNSER) load_concentration(m, pass, N, P, J);
    } else if (m.ITRIB < 0 && m.NINC(N) < 0) {
      textio::list_line(io, kEchoLog, kFromConcentration, kComputeConcentration);
      if (L > 0) given_concentration(m, pass, N, P, L);
    } else if (m.NINC(N) > 0) {
      if (L > 0) given_concentration(m, pass, N, P, L);
    }
  }

  if (m.ITRIB > 0) {
    textio::list_line(io, kEchoLog, "concentration from rating curve", " computation");
    for (int32_t N = 1; N <= nodes; ++N) {
      const int32_t J = m.NINQ(N);
      const int32_t P = point_of(m, N);
      const int32_t L = first_leaving_link(m, N);
      if (J <= 0 || !valid_point(P) || L == 0) continue;
      // A point without discharge keeps the concentrations of its previous record.
      if (m.QTRIB(J) != 0.0f && m.NINC(N) < 0) {
        // A negative discharge also leaves the point's concentrations as they were.
        if (m.QTRIB(J) > 0.0f) load_concentration(m, pass, N, P, J);
      } else if (m.NINC(N) > 0) {
        given_concentration(m, pass, N, P, L);
      }
    }
  }
  // tsus is the time read from the record.
  return tsus;
}

void concentration_table(Model& m) {
  textio::UnitTable& io = *m.io;
  textio::list_line(io, kEchoLog, "  nf  ", " input con() from node no.1...jNODES");
  // The table shows the same NCBND points that were read, one line group per class.
  const int32_t n = std::clamp(m.NCBND, 0, JNODES);
  for (int32_t k = 1; k <= class_count(m); ++k)
    textio::write(io, kEchoLog, "(I5,A17,I5,A3,(10F10.6))", k, " qtrin(1..jnodes,", k,
                  ")= ", textio::seq(&m.QTRIN(1, k), n));
}

}  // namespace corvala
