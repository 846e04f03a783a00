#include "hydraulics/network/inflow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/network/inflow_pass.h"
#include "hydraulics/network/lateral_inflow.h"
#include "hydraulics/network/suspended_inflow.h"
#include "hydraulics/network/tributary_inflow.h"
#include "hydraulics/section/fallvel.h"
#include "input/bounds.h"
#include "input/card_error.h"
#include "input/error_numbers.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "state/physics.h"
#include "state/text.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

namespace {

constexpr float kNoRecord = -9999.0f;  // TBND before the first record

int32_t node_count(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }
// The values a main-deck boundary record holds.
int32_t record_count(const Model& m) { return std::clamp(m.NBSER, 0, JNSER); }
// The series kept and interpolated: the record's, and the load series that a rating curve
// fills after the discharge series of each inflow node.
int32_t series_count(const Model& m) {
  int32_t n = record_count(m);
  for (int32_t N = 1; N <= node_count(m); ++N) n = std::max(n, load_series(m, N));
  return n;
}
int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }
bool valid_point(int32_t P) { return P >= 1 && P <= JNODES; }

// A section named by several laterals takes their sum. Marks each section once.
class SectionMarks {
 public:
  bool first(int32_t I, int32_t L) {
    const auto k = static_cast<std::size_t>((L - 1) * JIMAX + (I - 1));
    if (seen_[k]) return false;
    seen_[k] = true;
    return true;
  }

 private:
  std::array<bool, static_cast<std::size_t>(JIMAX) * JLINKS> seen_{};
};

// The latest record's laterals summed at each section they name: the water inflows RILI1
// into `water`, the sediment inflows RILI2 into `sediment`.
void sum_laterals(Model& m, FArray<float, JIMAX, JLINKS>& water,
                  FArray<float, JIMAX, JLINKS>& sediment) {
  const int32_t n = lateral_count(m);
  for (int32_t i = 1; i <= n; ++i) {
    water(m.LATI(i), m.LATL(i)) = 0.0f;
    sediment(m.LATI(i), m.LATL(i)) = 0.0f;
  }
  for (int32_t i = 1; i <= n; ++i) {
    water(m.LATI(i), m.LATL(i)) = water(m.LATI(i), m.LATL(i)) + m.RILI1(i);
    sediment(m.LATI(i), m.LATL(i)) = sediment(m.LATI(i), m.LATL(i)) + m.RILI2(i);
  }
}

// Pass step 1: the time line on the echo log.
void write_time_line(Model& m) {
  textio::UnitTable& io = *m.io;
  if (m.release == Release::v36) {
    textio::write(io, kEchoLog, "(/,T5,'SIMULATE TIME=',F15.5)", m.TTIME);
    if (m.iso == 1) textio::write(io, kEchoLog, "(T5,'SIMULATE TIME=',F15.5)", m.TTIME);
  } else {
    textio::write(io, kEchoLog, "(/,T5,'SIMULATE TIME(hr)=',F15.5)", m.TTIME * 24.0f);
    if (m.iso == 1) textio::write(io, kEchoLog, "(T5,'SIMULATE TIME(hr)=',F15.5)", m.TTIME * 24.0f);
  }
}

// Pass steps 2 to 5: the latest record's values become the previous.
void keep_latest(Model& m) {
  for (int32_t j = 1; j <= series_count(m); ++j) m.QTR1(j) = m.QTRIB(j);
  if (m.iso == 1)
    for (int32_t N = 1; N <= node_count(m); ++N) {
      const int32_t P = std::abs(m.NINC(N));
      if (m.NINC(N) == 0 || !valid_point(P)) continue;
      for (int32_t k = 1; k <= class_count(m); ++k) m.QTR2(P, k) = m.QTRIN(P, k);
    }
  if (m.ILATIN == 1) {
    check_laterals(m);
    sum_laterals(m, m.RI1, m.RI2);
  }
  m.TEMPP = m.TEMPF;
  m.TBNDP = m.TBND;
}

// Columns of series j on its record: eight a record from column 17.
Columns series_columns(int32_t j) { return card_field(3 + (j - 1) % 8); }

// A series a node takes from the records lies beyond the text of its record: the run stops
// naming the node, the series and where the record should hold it.
void refuse_short_record(Model& m, int32_t N, int32_t j, float tdat, int64_t first) {
  textio::UnitTable& io = *m.io;
  const Columns cols = series_columns(j);
  const int64_t record = first + (j - 1) / 8;
  ERRWAR(m, err::BoundarySeriesMissing, m.IT, m.NODNAM(N), j, tdat);
  std::ostringstream msg;
  msg << "boundary record " << record << " (time " << tdat << ") of the " << io.role(kMainDeck)
      << " \"" << io.name(kMainDeck) << "\" ends before columns " << cols.first << "-" << cols.last
      << ", where node " << m.NODNAM(N) << " takes its "
      << (j == std::abs(m.NINQ(N)) ? (m.NINQ(N) > 0 ? "discharge" : "stage")
                                   : "sediment load (NINQS positive)")
      << " from series " << j << ": each record holds " << record_count(m)
      << " values, eight a record from column 17";
  textio::fail(msg.str());
}

// Every series a node takes from the record (its discharge or stage series and, with NINQS
// positive, its load series) must stand within the text of its record: a field past the end
// of its record would read as a silent 0.
void check_record_reaches(Model& m, const textio::Reader& r, float tdat, int64_t first) {
  for (int32_t N = 1; N <= node_count(m); ++N) {
    const int32_t J = m.NINQ(N);
    const int32_t given[] = {std::abs(J), J > 0 && m.NINQS(N) > 0 ? J + 1 : 0};
    for (const int32_t j : given)
      // Series j is field j + 2 of the read (after the tag, the time and the temperature).
      if (j >= 1 && j <= record_count(m) && r.absent(j + 2))
        refuse_short_record(m, N, j, tdat, first);
  }
}

// Pass steps 6 to 9: the next main-deck record, echoed as read; its time (input units) is
// returned. A series named by several nodes is converted once.
float read_main_record(Model& m) {
  textio::UnitTable& io = *m.io;
  Text<2> tag;
  float tdat = 0.0f;
  float temp = 0.0f;
  textio::Reader r(io, kMainDeck, kBoundaryRecord,
                   textio::ReadOptions{.eof_ok = true, .echo = true});
  r >> tag >> tdat >> temp >> textio::seq(&m.QTRIB(1), record_count(m));
  if (!r.done()) end_of_inflow_data(m, m.TBND == kNoRecord ? m.TBND : m.TBND * m.UPD);
  const int64_t first = io.records(kMainDeck) - (std::max(record_count(m), 1) - 1) / 8;
  check_record_reaches(m, r, tdat, first);
  note_unread_values(m, kMainDeck, r);
  m.TEMPF = temp;
  if (m.IUNIT != 0) m.TEMPF = 1.8f * m.TEMPF + 32.0f;
  // An unlikely value is listed at the first record that holds one in its series (series j,
  // or the temperature as series JNSER + 1) on its side of the likely range: the records of a
  // deck repeat their slips record after record, and a slip of another kind still shows.
  const auto within = [&](Bounded f, int32_t series, int64_t record, Columns cols, double value,
                          float as_read) {
    const Judgement j = judge(bound_of(f), value);
    if (j == Judgement::unlikely_low || j == Judgement::unlikely_high) {
      bool& listed = m.unlikely_listed(series, j == Judgement::unlikely_low ? 1 : 2);
      if (listed) return true;
      listed = true;
    }
    return check_bound(m, f, kMainDeck, record, cols, value, as_read);
  };
  bool possible = within(Bounded::WaterTemperature, JNSER + 1, first, card_field(2), m.TEMPF, temp);
  std::array<bool, JNSER + 1> converted{};
  for (int32_t N = 1; N <= node_count(m); ++N) {
    const int32_t J = std::abs(m.NINQ(N));
    if (J < 1 || J > record_count(m) || converted[static_cast<std::size_t>(J)]) continue;
    converted[static_cast<std::size_t>(J)] = true;
    const float as_read = m.QTRIB(J);
    const bool discharge = m.NINQ(N) > 0;
    m.QTRIB(J) = m.QTRIB(J) / (discharge ? m.QFAC : m.UFAC);
    // Series j stands in field 3 + (j - 1) % 8 of the record's (j - 1) / 8-th continuation.
    possible = within(discharge ? Bounded::Discharge : Bounded::Stage, J, first + (J - 1) / 8,
                      series_columns(J), m.QTRIB(J), as_read) &&
               possible;
  }
  if (!possible)
    textio::fail("a value of boundary record " + std::to_string(first) + " of the " +
                 io.role(kMainDeck) + " \"" + io.name(kMainDeck) +
                 "\" is outside what a river can hold (error 89 above; docs/decks.md, Physical "
                 "bounds)");
  return tdat;
}

// Pass steps 12 and 13: the converted series on the echo log, and the record on the main
// listing with the odd series and the last one.
void write_record_lines(Model& m, float tdat) {
  textio::UnitTable& io = *m.io;
  const int32_t n = record_count(m);
  textio::write(io, kEchoLog, "(A14,(10E12.5))", "qtrib(ft**3)=", textio::seq(&m.QTRIB(1), n));
  if (m.release == Release::v36)
    textio::write(io, kEchoLog, "(A6,F10.4)", "dtime=", m.DTSED);
  else
    textio::write(io, kEchoLog, "(A10,F10.4)", "dtime(hr)=", m.DTSED * 24.0f);
  std::vector<float> shown;
  for (int32_t j = 1; j <= n - 1; j += 2) shown.push_back(m.QFAC * m.QTRIB(j));
  if (n >= 1) shown.push_back(m.UFAC * m.QTRIB(n));
  // A discharge too wide for F8.2 (100,000 cfs and more) in its shortest form there.
  textio::write_fit(
      io, kMainListing,
      "(/,T5,'TIME-DEPENDENT DATAREAD FOR TDAT=',F6.1,':',T46,F6.1,F8.2,(T61,5G13.6))",
      textio::Fit::implied, textio::full(tdat), m.TEMPF,
      textio::seq(shown.data(), static_cast<int32_t>(shown.size())));
}

// Pass step 18: the record time in days, after the time of the record before.
void set_record_time(Model& m, float tdat, int64_t record) {
  m.TBND = tdat / m.UPD;
  if (m.TBND > m.TBNDP) return;
  textio::UnitTable& io = *m.io;
  const auto& e = err::BoundaryTimeNotIncreasing;
  ERRWAR(m, static_cast<int32_t>(e.kind), e.no, m.IT, static_cast<int32_t>(record), 0, tdat);
  std::ostringstream msg;
  msg << "boundary record " << record << " of the " << io.role(kMainDeck) << " \""
      << io.name(kMainDeck) << "\" has the time " << tdat
      << ", which is not after the time of the record before (" << m.TBNDP * m.UPD
      << "); boundary record times must increase";
  textio::fail(msg.str());
}

// The water temperature of the record within the fits of the viscosity (at most 40 C).
// Beyond them the fall velocities would have no viscosity: the run stops at the record.
void check_temperature(Model& m, float tdat, int64_t record) {
  if (!(physics::celsius(m.TEMPF) > 40.0f)) return;
  textio::UnitTable& io = *m.io;
  const bool metric = m.IUNIT != 0;
  const float as_read = metric ? physics::celsius(m.TEMPF) : m.TEMPF;
  const auto& e = err::WaterAboveFortyDegrees;
  ERRWAR(m, static_cast<int32_t>(e.kind), e.no, m.IT, static_cast<int32_t>(record), 0, as_read);
  std::ostringstream msg;
  msg << "boundary record " << record << " (time " << tdat << ") of the " << io.role(kMainDeck)
      << " \"" << io.name(kMainDeck) << "\", columns 9-16: a water temperature of " << as_read
      << (metric ? " C" : " F") << " is above 40 C (104 F), where no viscosity of water is fitted";
  if (metric)
    msg << "; the deck is metric (IUNIT " << m.IUNIT
        << "), so temperatures are read in degrees Celsius: English values read with the metric "
           "switch on are a likely cause";
  textio::fail(msg.str());
}

// Sediment share of an inflow's weight above which the flow is hyperconcentrated: the
// transport formulas, made for sediment carried by water, do not describe it.
constexpr double kHyperconcentrated = 0.4;

// Sediment share of the weight of node N's inflow in the record (1 for a load without water,
// 0 without a load): the load and the discharge are interpolated linearly between records,
// so records within a bound on the share keep every time between them within it.
double sediment_share(const Model& m, const InflowPass& pass, int32_t N) {
  const float load = pass.load[static_cast<std::size_t>(N)];
  if (!(load > 0.0f) || !(m.DTSED > 0.0f)) return 0.0;
  const double grains = static_cast<double>(load) / (static_cast<double>(m.DTSED) * 86400.0) *
                        static_cast<double>(m.SGRAV);  // ft3 of water of the same weight, per s
  const double water = std::max(0.0, static_cast<double>(m.QTRIB(m.NINQ(N))));
  return grains / (grains + water);
}

// A record whose sediment load at an inflow node makes a hyperconcentrated flow (a dry or
// nearly dry tributary left with its load) stops the run at the record, naming the node, its
// series and the record's time: the sediment routing would choke the trickle.
void check_inflow_loads(Model& m, const InflowPass& pass, float tdat, int64_t record) {
  if (m.ISEDI < 1) return;
  for (int32_t N = 1; N <= node_count(m); ++N) {
    const int32_t J = m.NINQ(N);
    if (J < 1 || J + 1 > JNSER) continue;
    const double share = sediment_share(m, pass, N);
    if (!(share > kHyperconcentrated)) continue;
    ERRWAR(m, err::InflowTooLowToCarry, m.IT, m.NODNAM(N), J, tdat);
    textio::UnitTable& io = *m.io;
    std::ostringstream msg;
    msg << "boundary record " << record << " (time " << tdat << ") of the " << io.role(kMainDeck)
        << " \"" << io.name(kMainDeck) << "\": node " << m.NODNAM(N)
        << " brings a sediment load of " << pass.tons[static_cast<std::size_t>(N)]
        << " tons per day ";
    if (rated_load(m, N))
      msg << "(the rating curve of link " << m.LNKNAM(first_leaving_link(m, N)) << ")";
    else
      msg << "(series " << J + 1 << ")";
    msg << " with a discharge of " << m.QTRIB(J) * m.QFAC << (m.IUNIT != 0 ? " m3/s" : " cfs")
        << " (series " << J << "): the sediment would be " << std::lround(100.0 * share)
        << " % of the inflow's weight, a hyperconcentrated flow (above "
        << std::lround(100.0 * kHyperconcentrated)
        << " %) that the transport formulas, made for water, do not describe";
    textio::fail(msg.str());
  }
}

// The main deck's records have ended with the latest at or after TEND: the run's last pass,
// up to half a step after TEND, takes the latest record's values (warning 39).
bool records_cover_run(const Model& m) {
  return m.TBND != kNoRecord && !(m.TBND < m.TEND) && textio::at_end(*m.io, kMainDeck);
}

void hold_latest(Model& m) {
  keep_latest(m);
  m.records_held = true;
  ERRWAR(m, err::RecordsEndBeforePass, m.IT, 0, 0, m.TBND * m.UPD);
}

void record_pass(Model& m) {
  if (records_cover_run(m)) {
    hold_latest(m);
    return;
  }
  InflowPass pass;
  write_time_line(m);
  keep_latest(m);
  const int64_t record = m.io->records(kMainDeck) + 1;
  const float tdat = read_main_record(m);
  check_temperature(m, tdat, record);
  FALLVEL(m);
  tributary_inflow(m, pass);
  check_inflow_loads(m, pass, tdat, record);
  write_record_lines(m, tdat);
  float tsus = tdat;
  float tlat = tdat;
  if (m.iso == 1) tsus = suspended_inflow(m, pass, tdat);
  concentration_table(m);
  if (m.ILATIN == 1) tlat = lateral_inflow(m, tdat);
  if (m.iso == 1 && tsus != tdat) textio::stop(1993);
  if (m.ILATIN == 1 && tlat != tdat) textio::stop(1892);
  set_record_time(m, tdat, record);
}

// Every output between the record before the latest and the latest, at weight w.
void interpolate(Model& m) {
  // Held: the previous values are the latest's.
  const float w = m.records_held ? 0.0f : (m.TTIME - m.TBNDP) / (m.TBND - m.TBNDP);
  for (int32_t j = 1; j <= series_count(m); ++j)
    m.QTR(j) = m.QTR1(j) + (m.QTRIB(j) - m.QTR1(j)) * w;
  if (m.iso == 1)
    for (int32_t N = 1; N <= node_count(m); ++N) {
      const int32_t P = std::abs(m.NINC(N));
      if (m.NINC(N) == 0 || !valid_point(P)) continue;
      for (int32_t k = 1; k <= class_count(m); ++k)
        m.QTRNPS(P, k) = m.QTR2(P, k) + (m.QTRIN(P, k) - m.QTR2(P, k)) * w;
    }
  if (m.ILATIN == 1) {
    const int32_t n = lateral_count(m);
    // The latest record's sum per section, then one interpolation per section.
    sum_laterals(m, m.RI, m.QLTR);
    SectionMarks marks;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t I = m.LATI(i);
      const int32_t L = m.LATL(i);
      if (!marks.first(I, L)) continue;
      m.RI(I, L) = m.RI1(I, L) + (m.RI(I, L) - m.RI1(I, L)) * w;
      m.QLTR(I, L) = m.RI2(I, L) + (m.QLTR(I, L) - m.RI2(I, L)) * w;
    }
  }
  m.TEMPI = m.TEMPP + (m.TEMPF - m.TEMPP) * w;
}

}  // namespace

void end_of_inflow_data(Model& m, float tdat) {
  textio::write(*m.io, kMainListing,
                "(/,20('*'),' ERROR: tTIME=',F6.1,' EXCEEDS LAST INFLOW DATA TDAT=',F6.1)",
                textio::full(clock_time(m)), textio::full(tdat));
  textio::stop(777);
}

void follow_step(Model& m, float step) {
  if (m.DTSED > 0.0f && step != m.DTSED) {
    const float ratio = step / m.DTSED;
    std::array<bool, JNSER + 1> scaled{};
    for (int32_t N = 1; N <= node_count(m); ++N) {
      const int32_t j = load_series(m, N);
      if (j == 0 || scaled[static_cast<std::size_t>(j)]) continue;
      scaled[static_cast<std::size_t>(j)] = true;
      m.QTRIB(j) = m.QTRIB(j) * ratio;
      m.QTR1(j) = m.QTR1(j) * ratio;
    }
    if (m.ILATIN == 1) {
      for (int32_t i = 1; i <= lateral_count(m); ++i) m.RILI2(i) = m.RILI2(i) * ratio;
      // The previous record's sums, formed from RILI2 at the step before.
      SectionMarks marks;
      for (int32_t i = 1; i <= lateral_count(m); ++i) {
        const int32_t I = m.LATI(i);
        const int32_t L = m.LATL(i);
        if (I >= 1 && I <= JIMAX && L >= 1 && L <= JLINKS && marks.first(I, L))
          m.RI2(I, L) = m.RI2(I, L) * ratio;
      }
    }
  }
  m.DTSED = step;
}

void INFLOW(Model& m) {
  while (m.TBND <= m.TTIME && !m.records_held) record_pass(m);
  interpolate(m);
}

}  // namespace corvala
