/*
 * Writes one file per output point, on unit kPointSeries + k. In the first pass each file gets a
 * parameter line and column labels sized to the tube count. Every pass then adds a row of stage,
 * discharge, roughness, velocity, bed, load and per-tube values, converted to deck units.
 */
#include "driver/point_series.h"

#include "driver/loop_common.h"

namespace corvala {

namespace {

void write_header(Model& m, int unit, int32_t I, int32_t L, int32_t tubes) {
  textio::UnitTable& io = *m.io;
  textio::write(io, unit, kPointHeaderLayout, kPointHeaderLabel);
  // The end time and station are converted to deck units, and `implied` fit lets values too wide
  // for F8.0 still be written.
  textio::write_fit(io, unit, "(7I4,2F8.0,F8.2)", textio::Fit::implied, m.LNKNAM(L), I, m.nstube,
                    m.iunst, m.ISEDI, m.iso, m.ised, m.TEND * m.UPD, m.RM(I, L) * m.DFAC, m.tnalt);
  textio::Writer w(io, unit, "(A33,A34,40(A10,I2))");
  w << " ttime      Y        Q  roughness"
    << "    VEL   TALWEG     qstot    be  ";
  for (int32_t t = 1; t <= tubes; ++t) w << "       vel" << t;
  for (int32_t t = 1; t <= tubes; ++t) w << "       wid" << t;
  w << "    width_" << m.nstube;
  for (int32_t t = 1; t <= tubes; ++t) w << "       con" << t;
  w << "    avgcon" << m.nstube;
  w.done();
}

void write_row(Model& m, int unit, int32_t I, int32_t L, int32_t tubes) {
  const float u = m.UFAC;
  // IBEDLV 1 to 3 prints the mean bed AVTALW instead of the thalweg, as the print table does.
  const bool mean_bed = m.IBEDLV >= 1 && m.IBEDLV <= 3;
  const int32_t classes = std::clamp(m.NFRAC, 0, JNFRAC);
  float con0[JNTUBE] = {};
  float S = 0.0f;
  for (int32_t t = 1; t <= tubes; ++t) {
    // A tube's con0 sums all size classes and S totals the tubes, so two tubes summing 0.1 and 0.3
    // give a mean of 0.2.
    for (int32_t k = 1; k <= classes; ++k) con0[t - 1] = con0[t - 1] + m.CON(I, L, k, t);
    S = S + con0[t - 1];
  }
  textio::Writer w(*m.io, unit, "(F8.2,F8.2,F8.1,F8.3,F8.3,F8.2,G11.2,F8.3,40F12.6)");
  w << textio::full(clock_time(m)) << m.Y(I, L) * u << m.Q(I, L) * m.QFAC
    << m.FFACT(I, L) * roughness_deck_factor(m) << m.VEL(I, L) * u
    << (mean_bed ? m.AVTALW(I, L) : m.TALWEG(I, L)) * u << m.QSTOT(I, L) << m.ACF(I, L) * u;
  for (int32_t t = 1; t <= tubes; ++t) w << m.VEL4(I, L, t) * u;
  for (int32_t t = 1; t <= tubes; ++t) w << m.WID4(I, L, t) * u;
  w << m.WIDTH(I, L) * u;
  // Concentration columns are written only when ISEDI is at least 1 and iso is 1.
  if (m.ISEDI >= 1 && m.iso == 1) {
    for (int32_t t = 1; t <= tubes; ++t) w << con0[t - 1];
    w << (tubes > 0 ? S / static_cast<float>(tubes) : 0.0f);
  }
  w.done();
}

}  // namespace

void write_point_series(Model& m) {
  // Clamped so a negative nstube writes no tube columns and a large one stays within con0.
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  for (int32_t k = 1; k <= std::clamp(m.NTEXT, 0, JNTEXT); ++k) {
    const int32_t L = m.ITEXL(k);
    const int32_t I = m.ITEXI(k);
    const int unit = kPointSeries + k;
    if (m.IT == 1) write_header(m, unit, I, L, tubes);
    write_row(m, unit, I, L, tubes);
  }
}

}  // namespace corvala
