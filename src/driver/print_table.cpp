/*
 * Writes the main listing's output for a pass: with IPRINT 0 a single step line, otherwise
 * tube-averaged concentrations and a paged table with a row for every section of every link. Rows
 * and page headers share one line counter. FR2 is a model field that each row with a discharge
 * updates, and carry_froude sets it the same way when the table is skipped.
 */
#include "driver/print_table.h"

#include "driver/loop_common.h"
#include "state/physics.h"

namespace corvala {

namespace {

constexpr const char* kStepLine =
    "(/,T30,'IT=',I4,' ttIME=',F6.0,' ITHYD=',I4,' DYNMAX=',G10.3,' DQMAX=',G10.3,' tDELT=',"
    "F5.2,' OUTFLOW=',F10.2)";
constexpr const char* kPageHeader =
    "('1',T30,'IT=',I4,' tTIME=',F6.0,' ITHYD=',I4,' DYNMAX=',G10.3,' DQMAX=',G10.3,' tDELT=',"
    "F5.2,/,T30,82('-'),/,/,T4,'LINK',T9,'PT',T16,'STATION',T25,'STAGE',T34,'DISCHG',T44,'VEL',"
    "T51,'RH',T57,'WIDTH',T65,'THALWEG',T74,'SED LOAD',T84,'FFACT',T90,' DEG',T96,'BEAVG ',"
    "T102,'D50',T112,'SF',T119,'FR2',T125,'CONCENTRATION',/,T2,130('-'))";
constexpr const char* kRow =
    "(T2,I5,T7,I3,T10,A4,T14,F9.3,T23,F9.3,T32,F10.2,T42,F7.2,T49,F6.2,T55,F8.2,T63,F9.3,T72,"
    "G10.2,T82,F6.3,T88,F6.2,T94,F7.3,T101,F8.3,T109,G10.3,T119,F8.3,F10.6)";
// A page header is written each time the counted lines reach a multiple of 55.
constexpr int32_t kPageLines = 55;
using physics::kFootPerMm;

void mean_concentrations(Model& m) {
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  const int32_t classes = std::clamp(m.NFRAC, 0, JNFRAC);
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      float total = 0.0f;
      for (int32_t t = 1; t <= tubes; ++t) {
        float con0 = 0.0f;
        for (int32_t k = 1; k <= classes; ++k) con0 = con0 + m.CON(I, L, k, t);
        total = total + con0;
      }
      // Zero tubes give a mean of 0 instead of a division by zero.
      m.CONCEN(I, L) = tubes > 0 ? total / static_cast<float>(tubes) : 0.0f;
    }
}

// Step number, time and step are written in full however long the run.
void page_header(Model& m) {
  textio::write(*m.io, kMainListing, kPageHeader, textio::full(m.IT), textio::full(clock_time(m)),
                m.ITHYD, m.DYNMAX * m.UFAC, m.DQMAX * m.QFAC, textio::full(m.DELT * m.UPD));
}

void section_row(Model& m, int32_t I, int32_t L, const char* status, float DEG) {
  const bool mean_bed = m.IBEDLV >= 1 && m.IBEDLV <= 3;
  const float u = m.UFAC;
  // Lengths are multiplied by UFAC and discharge by QFAC to give deck units; D50 divided by
  // kFootPerMm prints in millimetres.
  textio::write(*m.io, kMainListing, kRow, m.LNKNAM(L), I, status,
                textio::full(m.RM(I, L) * m.DFAC), m.Y(I, L) * u, m.Q(I, L) * m.QFAC,
                m.VEL(I, L) * u, m.RH(I, L) * u, m.WIDTH(I, L) * u,
                (mean_bed ? m.AVTALW(I, L) : m.TALWEG(I, L)) * u, m.QSTOT(I, L),
                m.FFACT(I, L) * roughness_deck_factor(m), DEG * u, m.ACF(I, L) * u,
                m.D50PP(I, L) / kFootPerMm, m.SF(I, L), m.FR2, m.CONCEN(I, L));
}

// Squared Froude number of section I of link L (which carries a discharge).
float froude2(const Model& m, int32_t I, int32_t L) {
  // For example, width 10, velocity 2, GACC 32.2 and Q 40 give 80 / 1288, about 0.062; callers
  // pass only sections whose Q is nonzero.
  return m.WIDTH(I, L) * cube(m.VEL(I, L)) / (m.GACC * m.Q(I, L));
}

// Each row shows FR2 as the last section with a discharge up to it left it, in this pass or
// an earlier one.
void print_table(Model& m) {
  // Starting at 53, the blank line before link 1 counts 54 and its first row 55, so the first page
  // header comes just before that row.
  int32_t lines = 53;
  auto count_line = [&] {
    lines = lines + 1;
    if (lines % kPageLines == 0) page_header(m);
  };
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    textio::write(*m.io, kMainListing, "(1X)");
    count_line();
    // A link marked DRYBED tags all of its rows DRY.
    const char* status = m.DRYBED(L) != 0 ? " DRY" : "    ";
    for (int32_t I = 1; I <= m.II(L); ++I) {
      // Positive where the bed has fallen below its initial thalweg, e.g. 100.0 - 98.5 gives 1.5
      // before unit conversion.
      const float DEG = m.TALWGI(I, L) - m.TALWEG(I, L);
      if (m.Q(I, L) != 0.0f) m.FR2 = froude2(m, I, L);
      count_line();
      section_row(m, I, L, status, DEG);
    }
  }
}

// FR2 as the table would leave it: from the last section with a discharge, else unchanged.
void carry_froude(Model& m) {
  // Scanning backward, the first section found with a discharge is the last one the table's
  // forward loop would use.
  for (int32_t L = loop_links(m); L >= 1; --L)
    for (int32_t I = m.II(L); I >= 1; --I)
      if (m.Q(I, L) != 0.0f) {
        m.FR2 = froude2(m, I, L);
        return;
      }
}

}  // namespace

bool print_time(const Model& m) {
  if (m.NITOUT < 1) return false;
  // NITOUT below 1 turns printing off even when IPRTALL asks for every pass.
  if (m.release != Release::v36 && m.IPRTALL == 1) return true;
  return at_any_print_time(m);
}

void print_outputs(Model& m) {
  if (m.IPRINT == 0) {
    textio::write(*m.io, kMainListing, kStepLine, textio::full(m.IT), textio::full(clock_time(m)),
                  m.ITHYD, m.DYNMAX * m.UFAC, m.DQMAX * m.QFAC, textio::full(m.DELT * m.UPD),
                  m.Q(1, 1) * m.QFAC);
    carry_froude(m);
    return;
  }
  mean_concentrations(m);
  print_table(m);
}

}  // namespace corvala
