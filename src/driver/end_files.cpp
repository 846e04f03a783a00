#include "driver/end_files.h"

#include "driver/loop_common.h"
#include "driver/startup.h"
#include "state/physics.h"
#include "textio/stop.h"

namespace corvala {

namespace {

using physics::kFootPerMm;
// The median and up to 14 fractions fill one record; further fractions continue on
// records of their own, aligned under the fraction columns.
constexpr const char* kGradationRow = "(2I5,(T11,15F8.4))";

void gradation_header(Model& m, int unit, const char* title) {
  textio::UnitTable& io = *m.io;
  textio::write(io, unit, kGradationTitleLayout, title);
  textio::write(io, unit, "(A39)", "nstube,iunst,isedi,iso,ised,ttend,tnalt");
  textio::write_fit(io, unit, "(5I4,F8.0,F8.2)", textio::Fit::implied, m.nstube, m.iunst, m.ISEDI,
                    m.iso, m.ised, m.TEND * m.UPD, m.tnalt);
}

// Mean fraction of each class over the points that take part in the bed exchange (point
// cells 3..NP+2 whose bed lies below the section's stage; every point of a dry section),
// scaled to a sum of one; a section without any fraction keeps zeros.
void mean_fractions(const Model& m, int32_t I, int32_t L, int32_t classes, float* SUM1) {
  const int32_t last = std::clamp(m.NPOS(I, L) + 2, 2, JCELLS);
  const auto wet = [&](int32_t p) { return m.BOTBRA(I, L, p) < m.Y(I, L); };
  bool any_wet = false;
  for (int32_t p = 3; p <= last; ++p) any_wet = any_wet || wet(p);
  int32_t n = 0;
  for (int32_t p = 3; p <= last; ++p) n += !any_wet || wet(p) ? 1 : 0;
  if (n == 0) return;
  float T = 0.0f;
  for (int32_t k = 1; k <= classes; ++k) {
    float s = 0.0f;
    for (int32_t p = 3; p <= last; ++p)
      if (!any_wet || wet(p)) s = s + m.PNNP(I, p, k, L);
    SUM1[k - 1] = s / static_cast<float>(n);
    T = T + SUM1[k - 1];
  }
  if (T == 0.0f) return;
  for (int32_t k = 1; k <= classes; ++k) SUM1[k - 1] = SUM1[k - 1] / T;
}

void write_sections(Model& m) {
  textio::UnitTable& io = *m.io;
  const int32_t classes = std::clamp(m.NFRAC, 0, JNFRAC);
  const float u = m.UFAC;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      float SUM1[JNFRAC] = {};
      mean_fractions(m, I, L, classes, SUM1);
      textio::write(io, kStartGradation, kGradationRow, L, I, m.D50P(I, L) / kFootPerMm,
                    textio::seq(&m.PTPT(I, 1, L), classes, JIMAX));
      textio::write(io, kEndGradation, kGradationRow, L, I, m.D50PP(I, L) / kFootPerMm,
                    textio::seq(SUM1, classes));
      textio::write(io, kEnvelope, "(3I5,15F10.3)", L, I, std::abs(m.INSEC(I, L)),
                    m.RM(I, L) * m.DFAC, m.YMAX(I, L) * u, m.TALWMIN(I, L) * u, m.VELMAX(I, L) * u,
                    m.WATERGROWRATE(I, L));
    }
}

}  // namespace

void end_run(Model& m) {
  textio::UnitTable& io = *m.io;
  // What the listings still hold reaches its files first: a disk that cannot take it stops
  // the run as it would have in the loop, before the end files are made.
  io.flush_all();
  open_from_list(m, kStartGradation, false, "start gradation file");
  open_from_list(m, kEndGradation, false, "end gradation file");
  open_from_list(m, kEnvelope, false, "envelope file");
  gradation_header(m, kStartGradation, kStartGradationTitle);
  gradation_header(m, kEndGradation, kEndGradationTitle);
  textio::write(io, kEnvelope, kEnvelopeHeaderLayout, kEnvelopeHeader[0], kEnvelopeHeader[1]);
  write_sections(m);
  for (int unit : {7, kStartGradation, kEndGradation, kGeometryOut, kWsDepthOut, kEchoLog,
                   kRockLineStart, kRockLineEnd})
    io.close(unit);
  textio::write(io, kMainListing, "(/,/,/,T30,'END OF SIMULATION',/,T30,17('-'))");
  textio::stop(9999);
}

}  // namespace corvala
