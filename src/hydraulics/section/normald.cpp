/*
 * For each working section, NORMALD finds the normal stage with the shared bisection search of the
 * critical-depth code, derives depth and Froude number from it, and prints one table row per
 * section when IPRT > 0. A second pass takes each control section at its given stage and, where
 * its regime cannot hold that stage, moves it just above WSEDC with FROUDEN 1.
 */
#include "hydraulics/section/normald.h"

#include <cmath>

#include "hydraulics/section/critcld.h"
#include "hydraulics/section/geomtry.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

// The area and velocity are passed in because the sentinel and no-discharge rows print values the
// model does not hold.
void table_row(Model& m, int32_t I, float A, float V) {
  textio::write(*m.io, kMainListing, "(5X,I5,F8.2,E10.3,E12.5,F8.2,F6.3,2E12.5)",
                static_cast<int32_t>(m.STA(I)), m.Z(I), m.S0(I), A, V, m.FROUDEN(I), m.DN(I),
                m.WSEDN(I));
}

}  // namespace

void NORMALD(Model& m) {
  m.TUBESW = 0.0f;
  if (m.IPRT > 0) {
    textio::write(*m.io, kMainListing,
                  "(/,/,18X,'*************************************',/,18X,'*',"
                  "'   NORMAL DEPTH PROPERTIES TABLE   ','*',/,18X,"
                  "'*************************************',/,/)");
    textio::write(*m.io, kMainListing,
                  "(/,/,5X,'STA.   BOTTOM  BOTTOM     FLOW     NORM FLOW  FR.',4X,"
                  "'NORMAL      NORMAL')");
    textio::write(*m.io, kMainListing,
                  "(5X,' ID     ELEV   SLOPE      AREA     VELOCITY   N0.',4X,"
                  "'DEPTH       W.S. ELV.',/,5X,74('*'),/,/)");
  }
  for (int32_t I = 1; I <= m.NSECW; ++I) {
    if (m.S0(I) <= 0.0f) {
      // Flat or adverse bed: no normal depth.
      m.WSEDN(I) = 99999.0f;
      m.DN(I) = 999.9f;
      m.ALPHA1(I) = 1.0f;
      m.FROUDEN(I) = 0.001f;
      if (m.IPRT > 0) table_row(m, I, 99999.0f, 0.001f);
      continue;
    }
    if (m.QTEM(I) == 0.0f) {
      // No discharge: uniform flow of depth 0, the water surface at the bed.
      m.WSEDN(I) = m.WSEMIN(I);
      m.DN(I) = m.WSEDN(I) - m.Z(I);
      m.FROUDEN(I) = 0.0f;
      if (m.IPRT > 0) {
        table_row(m, I, 0.0f, 0.0f);
        textio::write(*m.io, kMainListing,
                      "(5X,'NO DISCHARGE AT SECTION',I5,': NORMAL DEPTH 0 AT THE BED')", I);
      }
      continue;
    }
    float A, D;
    // The search also returns the area A and the D of the stage it found, which are reused for the
    // Froude number and the velocity.
    const float S = detail::bisect_stage(m, I, detail::DepthKind::normal, A, D);
    m.WSEDN(I) = S;
    m.DN(I) = m.WSEDN(I) - m.Z(I);
    m.FROUDEN(I) = profile_froude(m, m.QTEM(I), A, D, m.ALPHA1(I));
    const float V = m.QTEM(I) / A;
    if (m.IPRT > 0) table_row(m, I, A, V);
  }

  // Control sections: a given stage holds only where it controls the flow (supercritical at
  // the upstream end, subcritical at the downstream end); elsewhere critical flow controls.
  for (int32_t I = 1; I <= m.NSECW; ++I) {
    if (m.ISWITCH(I) != 1) continue;
    float A, R, D, W, K;
    GEOMTRY(m, I, A, R, D, W, K, m.WSE(I));
    // ALPHA1 at zero or below falls back to 1.1 before the Froude number is taken.
    if (m.ALPHA1(I) <= 0.0f) m.ALPHA1(I) = 1.1f;
    m.FROUDEN(I) = profile_froude(m, m.QTEM(I), A, D, m.ALPHA1(I));
    // For example, section 1 with Froude 0.8 on a three-section link fails every test and is moved
    // to critical.
    const bool keep =
        (I == 1 && m.FROUDEN(I) >= 1.0f) || (I == m.NSECW && m.FROUDEN(I) <= 1.0f) || m.NSECW == 1;
    if (keep) continue;
    // The stage is stored 0.001 above critical, but the geometry is evaluated exactly at WSEDC.
    m.WSE(I) = m.WSEDC(I) + 0.001f;
    m.FROUDEN(I) = 1.0f;
    GEOMTRY(m, I, A, R, D, W, K, m.WSEDC(I));
  }
}

}  // namespace corvala
