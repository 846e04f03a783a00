/*
 * Closes the preparation of a run. finish_preparation rescales the viscosity table, seeds node
 * stages from the stages at link ends, zeroes the time-loop counters and writes the error summary,
 * stopping with 1000 on any error before any parameter header goes out. write_parameters gives
 * every listing the same two-record header: the label, then the seven run parameters, with the end
 * time scaled by UPD. The section-listing header and the physical-data table are separate entry
 * points.
 */
#include "driver/summary.h"

#include <algorithm>
#include <cstdint>

#include "driver/startup.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

namespace {

void write_parameters(Model& m, int unit) {
  textio::UnitTable& io = *m.io;
  textio::write(io, unit, kParameterLayout, kParameterLabel);
  textio::write_fit(io, unit, "(5I4,F8.0,F8.2)", textio::Fit::implied, m.nstube, m.iunst, m.ISEDI,
                    m.iso, m.ised, m.TEND * m.UPD, m.tnalt);
}

// The stored viscosities are in units of 1e-5 ft2/s; TF runs from 32 F by 1 F.
void scale_viscosity_table(Model& m) {
  // The first entry is set outside the loop because each later TF comes from the one before it, so
  // TF(3) = 34 F.
  m.VISC(1) = m.VISC(1) * 1.0e-5f;
  m.TF(1) = 32.0f;
  for (int32_t k = 2; k <= JNVISC; ++k) {
    m.TF(k) = m.TF(k - 1) + 1.0f;
    m.VISC(k) = m.VISC(k) * 1.0e-5f;
  }
}

// Each node takes the stage of the last link end assigned to it. An end that names no
// node (an error of the topology reader) is passed over.
void set_node_stages(Model& m) {
  // Counts are clamped to the array bounds so a bad count cannot index past them; a link with no
  // sections is skipped.
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  const int32_t nodes = std::clamp(m.NODES, 0, JNODES);
  for (int32_t L = 1; L <= links; ++L) {
    const int32_t N = std::clamp(m.II(L), 0, JIMAX);
    if (N < 1) continue;
    // Later links overwrite earlier ones at a shared node, and within a link the downstream end is
    // written last, so a node at both ends takes Y(1,L).
    if (m.MU(L) >= 1 && m.MU(L) <= nodes) m.YN(m.MU(L)) = m.Y(N, L);
    if (m.MD(L) >= 1 && m.MD(L) <= nodes) m.YN(m.MD(L)) = m.Y(1, L);
  }
}

}  // namespace

void write_section_listing_header(Model& m) {
  if (m.IXSPR == 0) return;
  write_parameters(m, kSectionListing);
  textio::write(*m.io, kSectionListing, "(10I5)", m.NITOUT, m.NTEXT);
}

void write_physical_data_table(Model& m, const PhysicalRanges& r) {
  const float u = m.UFAC;
  textio::write(
      *m.io, kMainListing,
      "(/,/,/,/,/,T30,'PHYSICAL DATA CHECKS:',T60,'MINIMUM',T70,'MAXIMUM',/,T30,21('-'),T60,"
      "7('-'),T70,7('-'),/,/,T50,'TALWEG:',T60,G10.3,T70,G10.3,/,T50,'FRICTION:',T60,G10.3,"
      "T70,G10.3,/,T50,'D50:',T60,G10.3,T70,G10.3,/,T50,'ARM. FACT.:',T60,G10.3,T70,G10.3,/,"
      "T50,'REACH:',T60,G10.3,T70,G10.3,/,T50,'CR. ELEV.:',T60,G10.3,T70,G10.3,/,T50,"
      "'CR. WIDTH:',T60,G10.3,T70,G10.3,/,/,/,/)",
      r.talweg_min * u, r.talweg_max * u, r.friction_min * roughness_deck_factor(m),
      r.friction_max * roughness_deck_factor(m), r.d50_min * u, r.d50_max * u, r.acf_min * u,
      r.acf_max * u, r.reach_min * u, r.reach_max * u, 9999.0f * u, -9999.0f * u, 99999.0f * u,
      -99999.0f * u);
}

void finish_preparation(Model& m) {
  textio::UnitTable& io = *m.io;
  scale_viscosity_table(m);
  set_node_stages(m);
  m.IDTCNT = 0;
  m.IDTSTG = 0;
  m.ITUNS = 0;
  m.IDTRPT = 0;
  m.DQTHR = 1.0f;

  textio::write(io, kMainListing,
                "(/,/,/,/,T10,'PREPARATORY OPERATIONS COMPLETED WITH',I5,' ERRORS AND',I5,"
                "' WARNINGS',/,T10,70('.'))",
                m.NERR, m.NWARN);
  // The stop comes before any parameter header is written.
  if (m.NERR >= 1) textio::stop(1000);

  textio::write(io, kMainListing, "(A13)", "PARMETER READ");
  write_parameters(m, kMainListing);
  if (m.ISEDPR != 0) write_parameters(m, kSedimentListing);
  if (m.iso == 1 && m.ICONPR != 0) {
    write_parameters(m, kConcentrationFile);
    const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
    textio::write(io, kConcentrationFile, "(2I5,10I5)", m.NITOUT, m.LINKS,
                  textio::seq(&m.II(1), links));
  }
}

}  // namespace corvala
