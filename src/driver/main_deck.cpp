#include "driver/main_deck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "driver/startup.h"
#include "input/bounds.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "state/limits.h"
#include "state/physics.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

using textio::Status;
using textio::UnitTable;

// Iterations, ramp steps and pier cards a deck may ask for: far above any run's need, low
// enough that a mistyped count cannot keep a run going for days.
constexpr int32_t kMaxCount = 1000;

// What the option cards hand on from one group to a later one and nothing else reads.
struct Head {
  int32_t friction_code;  // switch card: 0 Manning, 1 Chezy, 2 Darcy
  bool over_capacity;     // a count that later readers loop over exceeds its capacity
};

// Reports error e (step 0, no location) with the offending value.
void input_error(Model& m, const ErrorNumber& e, float value) { ERRWAR(m, e, 0, 0, 0, value); }

void report_if(Model& m, bool bad, const ErrorNumber& e, int32_t value) {
  if (bad) input_error(m, e, static_cast<float>(value));
}

// An on/off switch in field `field` of the card last read from the main deck: any value but
// 0 and 1 is a slip of the card, which the readers would take as on or off without a word.
struct Switch {
  int32_t field;
  float value;
};
void check_switches(Model& m, std::initializer_list<Switch> switches) {
  for (const Switch& s : switches)
    if (s.value != 0.0f && s.value != 1.0f)
      card_error(m, err::SwitchOutside, kMainDeck, card_field(s.field), s.value);
}
float as_real(int32_t v) { return static_cast<float>(v); }

// The ITITLE words of title t, as items of a record.
textio::Seq<Text<8>> title_words(Model& m, int t) { return textio::seq(&m.ITITLE(t, 1), 7, 3); }

// Three title cards of the main deck, each on the main listing.
void read_titles(Model& m) {
  UnitTable& io = *m.io;
  Text<2> tag;
  for (int t = 1; t <= 3; ++t) {
    textio::read_card(io, kMainDeck, kTitleCard, tag, title_words(m, t));
    textio::write(io, kMainListing, kTitleLine, title_words(m, t));
  }
  textio::write(io, kMainListing, "(15X,50('*'))");
}

// The output points, each with its point series file named by the file list.
void read_output_points(Model& m) {
  UnitTable& io = *m.io;
  Text<2> tag;
  skip_comment(m, kMainDeck);
  textio::read_card(io, kMainDeck, kPointCountCard, tag, m.NTEXT);
  // The later names of the file list are laid out by the count: a negative one stops here.
  if (!check_count(m, kMainDeck, 1, m.NTEXT, -1)) textio::stop(1000);
  if (m.NTEXT > JNTEXT) textio::stop_text("nu1.gt.itexil");
  skip_comment(m, kMainDeck);
  // The cards follow one another: card k is record point_card_record + k - 1.
  m.point_card_record = static_cast<int32_t>(io.records(kMainDeck)) + 1;
  for (int k = 1; k <= m.NTEXT; ++k) {
    textio::read_card(io, kMainDeck, kIntCard, tag, m.ITEXL(k), m.ITEXI(k));
    textio::read(io, kFileList, kFileNameRecord, m.FILN(k));
    io.open(kPointSeries + k, m.FILN(k).trimmed(), Status::unknown, "point series file",
            static_cast<int>(io.records(kFileList)));
  }
}

// A card echoed to the echo log and to both section files.
template <class... T>
void read_card_to_section_files(Model& m, T&... items) {
  textio::read_card(*m.io, kMainDeck, kIntCard, items...);
  textio::write_echo(*m.io, kGeometryOut, kIntCard, items...);
  textio::write_echo(*m.io, kWsDepthOut, kIntCard, items...);
}

// Dimension and switch cards, the bedrock files and the switch checks.
void read_dimensions_and_switches(Model& m, Head& h) {
  UnitTable& io = *m.io;
  Text<2> tag;
  skip_comment(m, kMainDeck);
  read_card_to_section_files(m, tag, m.NODES, m.KMAX, m.LINKS, m.IMAX, m.MAXG, m.NGROUP, m.NSECS,
                             m.FIXBED, m.IROCK, m.ROCKSW);
  check_switches(m, {{8, as_real(m.FIXBED)}, {9, as_real(m.IROCK)}, {10, as_real(m.ROCKSW)}});
  skip_comment(m, kMainDeck);
  read_card_to_section_files(m, tag, m.NITOUT, m.NBDT, m.IUNIT, m.iso, m.IPROC, m.IDISP, m.ILATIN,
                             m.IBEDLV, h.friction_code);

  if (m.IROCK != 0) {
    io.open(kRockScour, fixed_file::kRockScour.name, Status::old, fixed_file::kRockScour.role);
    if (m.release != Release::v36)
      io.open(kRockLine, fixed_file::kRockLine.name, Status::unknown, fixed_file::kRockLine.role);
    io.open(kRockLineStart, fixed_file::kRockLineStart.name, Status::unknown,
            fixed_file::kRockLineStart.role);
    io.open(kRockLineEnd, fixed_file::kRockLineEnd.name, Status::unknown,
            fixed_file::kRockLineEnd.role);
  }

  report_if(m, m.NITOUT < 1, err::PrintTimesBelowOne, m.NITOUT);
  report_if(m, m.NBDT < 1, err::StepChangesBelowOne, m.NBDT);
  report_if(m, m.IPROC < 1 || m.IPROC > 15, err::ProcessOptionOutside, m.IPROC);
  report_if(m, m.IBEDLV < 0 || m.IBEDLV > 3, err::BedLevelOptionOutside, m.IBEDLV);
  report_if(m, h.friction_code < 0 || h.friction_code > 2, err::FrictionLawOutside,
            h.friction_code);
  check_switches(
      m,
      {{3, as_real(m.IUNIT)}, {4, as_real(m.iso)}, {6, as_real(m.IDISP)}, {7, as_real(m.ILATIN)}});
  m.IMODE = 2;
}

// The time card against itself, at its fields, with the values as read: an end before the
// start, a step longer than a run of positive length (a step that is not positive is error
// 69, where the step count is formed), and a negative stage limit, which no change of depth
// could meet. Whether the steps come to more than a run may ask for is known once the
// time-step changes are read.
void check_time_card(Model& m) {
  const auto at = [&](const ErrorNumber& e, int32_t field, float value) {
    card_error(m, e, kMainDeck, card_field(field), value);
  };
  const double span = static_cast<double>(m.TEND) - static_cast<double>(m.TBEG);
  // The three values were rounded on reading: a step within a millionth of the run fits it.
  const double slack = 1.0e-6 * std::max({std::fabs(m.TBEG), std::fabs(m.TEND), std::fabs(m.DELT)});
  if (span < 0.0) {
    at(err::RunEndsBeforeStart, 2, m.TEND);
  } else if (span > 0.0 && m.DELT > 0.0f) {
    if (m.DELT - span > slack) at(err::StepLongerThanRun, 3, m.DELT);
  }
  if (m.stupid < 0.0f) at(err::StageLimitNegative, 6, m.stupid);
  check_switches(m, {{7, m.SUSALL}});
}

// Time card (echoed after its defaults, in a layout of its own) and print card.
void read_time_and_print_cards(Model& m) {
  UnitTable& io = *m.io;
  const bool v36 = m.release == Release::v36;
  Text<2> tag;
  skip_comment(m, kMainDeck);
  {
    textio::Reader r(io, kMainDeck, kTimeCard);
    r >> tag >> m.TBEG >> m.TEND >> m.DELT >> m.conmax >> m.conxmax >> m.stupid >> m.SUSALL;
    if (!v36) r >> m.RATMAX;
    r.done();
  }
  m.time_card = io.records(kMainDeck);
  check_time_card(m);
  if (m.stupid == 0.0f) m.stupid = 3.0f;
  if (!v36 && m.RATMAX == 0.0f) m.RATMAX = 2.0f;
  {
    textio::Writer w(io, kEchoLog, "(A2,F6.2,2F8.2,F8.5,E16.3,4F8.2)", textio::Fit::exact);
    w << tag << m.TBEG << m.TEND << m.DELT << m.conmax << m.conxmax << m.stupid << m.SUSALL;
    if (!v36) w << m.RATMAX;
    w.done();
  }
  m.DTHR = m.DELT;

  skip_comment(m, kMainDeck);
  if (v36)
    textio::read_card(io, kMainDeck, kIntCard, tag, m.IPLINK, m.IPNODE, m.IPOINT, m.IPSECT,
                      m.ISEDPR, m.ICONPR, m.IXSPR, m.ITUBPR);
  else
    textio::read_card(io, kMainDeck, kIntCard, tag, m.IPLINK, m.IPNODE, m.IPOINT, m.IPSECT,
                      m.ISEDPR, m.ICONPR, m.IXSPR, m.ITUBPR, m.NOCLIP, m.IPRTALL);
  // IPSECT is read and echoed only: any value will do.
  check_switches(m, {{1, as_real(m.IPLINK)},
                     {2, as_real(m.IPNODE)},
                     {3, as_real(m.IPOINT)},
                     {5, as_real(m.ISEDPR)},
                     {6, as_real(m.ICONPR)},
                     {7, as_real(m.IXSPR)},
                     {8, as_real(m.ITUBPR)}});
  if (!v36) check_switches(m, {{9, as_real(m.NOCLIP)}, {10, as_real(m.IPRTALL)}});
}

// The suspended-load deck and the concentration file; the deck's titles when iso = 1.
void open_suspended_load(Model& m) {
  UnitTable& io = *m.io;
  open_from_list(m, kSuspendedDeck, true, "suspended-load deck");
  open_from_list(m, kConcentrationFile, false, "concentration file");
  if (m.iso != 1) return;
  Text<2> tag;
  for (int t = 1; t <= 3; ++t) {
    textio::read_card(io, kSuspendedDeck, kTitleCard, tag, title_words(m, t));
    if (m.ICONPR != 0) textio::write(io, kConcentrationFile, kTitleLine, title_words(m, t));
  }
  if (m.ICONPR != 0) textio::write(io, kConcentrationFile, kSuspendedTitleRule);
}

// The lateral-inflow deck; its titles and lateral table when ILATIN = 1. Laterals beyond
// the table's capacity are read and echoed but not kept, so the deck stays in step.
void open_lateral_inflow(Model& m) {
  UnitTable& io = *m.io;
  open_from_list(m, kLateralDeck, true, "lateral-inflow deck");
  if (m.ILATIN != 1) return;
  Text<2> tag;
  for (int t = 1; t <= 3; ++t)
    textio::read_card(io, kLateralDeck, kTitleCard, tag, title_words(m, t));
  skip_comment(m, kLateralDeck);
  textio::read_card(io, kLateralDeck, kIntCard, tag, m.NLAT);
  check_count(m, kLateralDeck, 1, m.NLAT, -1);
  if (m.NLAT > JNLAT) ERRWAR(m, err::NlatOverCapacity, 0, JNLAT, 0, static_cast<float>(m.NLAT));
  skip_comment(m, kLateralDeck);
  for (int k = 1; k <= m.NLAT; ++k) {
    if (k <= JNLAT) {
      textio::read_card(io, kLateralDeck, kLateralCard, tag, m.LATL(k), m.LATI(k), m.AC1(k),
                        m.BC1(k), m.RATELAT(k));
      if (m.RATELAT(k) <= 0.0f) m.RATELAT(k) = 1.0f;
    } else {
      int32_t link = 0, section = 0;
      float ac = 0.0f, bc = 0.0f, rate = 0.0f;
      textio::read_card(io, kLateralDeck, kLateralCard, tag, link, section, ac, bc, rate);
    }
  }
  skip_comment(m, kLateralDeck);
}

// Unit factors, derived counts, the limit lines and the allocation line of the listing.
void set_factors_and_counts(Model& m, Head& h) {
  UnitTable& io = *m.io;
  const bool metric = m.IUNIT != 0;
  m.UFAC = metric ? physics::kMetrePerFoot : 1.0f;
  m.DFAC = metric ? 1609.344f : 1.0f;
  m.QFAC = metric ? 0.028316848f : 1.0f;

  m.NBDT = 2 * m.NBDT;
  m.NODESI = m.NODES + 1;
  m.NODES2 = 2 * m.NODES;
  m.IMAXM1 = m.IMAX - 1;

  // Error 0: a console line only (the count bounds no array of its own).
  struct Limit {
    const char* text;
    int32_t value;
    int32_t limit;
    const ErrorNumber* error;  // none: a console line only
    bool stops;  // later readers loop over the count: the run cannot go on past the options
  };
  const Limit limits[] = {
      {"JNODES.gt.NODES", m.NODES, JNODES, &err::NodesOverCapacity, true},
      {"JKMAX.gt.KMAX", m.KMAX, JKMAX, &err::KmaxOverCapacity, true},
      {"JLINKS.gt.LINKS", m.LINKS, JLINKS, &err::LinksOverCapacity, true},
      {"JIMAX.gt.IMAX", m.IMAX, JIMAX, &err::ImaxOverCapacity, true},
      {"JMAXG.gt.MAXG", m.MAXG, JMAXG, &err::MaxgOverCapacity, true},
      {"JNGROUP.gt.NGROUP", m.NGROUP, JNGROUP, &err::NgroupOverCapacity, true},
      {"JNSECS.gt.NSECS", m.NSECS, JNSECS, nullptr, false},
      {"JNITOUT.gt.NITOUT", m.NITOUT, JNITOUT, &err::NitoutOverCapacity, false},
      {"JNBDT.gt.NBDT", m.NBDT, JNBDT, &err::NbdtOverCapacity, false},
      {"JNODESI.gt.NODESI", m.NODESI, JNODESI, nullptr, false},
      {"JNODES2.gt.NODES2", m.NODES2, JNODES2, nullptr, false},
      {"JIMAXM1.gt.IMAXM1", m.IMAXM1, JIMAXM1, nullptr, false},
  };
  for (const Limit& l : limits)
    if (l.value > l.limit) textio::console(io, l.text, l.value);
  for (const Limit& l : limits) {
    if (l.value <= l.limit || l.error == nullptr) continue;
    ERRWAR(m, *l.error, 0, l.limit, 0, static_cast<float>(l.value));
    if (l.stops) h.over_capacity = true;
  }
  // Every node names a group from 1 up: without one, error 65 here rather than error 12 at
  // every node (the topology reader leaves that check to this one).
  if (m.NGROUP < 1) ERRWAR(m, err::NgroupOverCapacity, 0, JNGROUP, 0, static_cast<float>(m.NGROUP));

  textio::write(io, kMainListing,
                "(/,T5,'DYNAMIC ALLOCATION PARAMETERS: NODES=',I4,' KMAX=',I4,' LINKS=',I4,"
                "' IMAX=',I4,' MAXG=',I4,' NGROUP=',I4,' NSECS=',I4,/,T45,' NITOUT=',I4,"
                "' NBDT=',I4)",
                m.NODES, m.KMAX, m.LINKS, m.IMAX, m.MAXG, m.NGROUP, m.NSECS, m.NITOUT, m.NBDT);
}

// Integer part (towards zero) of a single-precision value; values beyond the range of an
// int32 are held at its ends rather than converted into undefined behaviour.
int32_t truncate_to_int(float v) {
  if (!(v < 2147483648.0f)) return INT32_MAX;
  if (!(v > -2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Control card, step count, boundary card, time unit and the time option line.
void read_control_and_boundary(Model& m) {
  UnitTable& io = *m.io;
  const bool v36 = m.release == Release::v36;
  Text<2> tag;
  skip_comment(m, kMainDeck);
  if (v36) {
    textio::read_card(io, kMainDeck, kIntCard, tag, m.ITRIB, m.indti, m.iunst, m.ICARD, m.ISTMOD,
                      m.NPIERC);
    check_count(m, kMainDeck, 6, m.NPIERC, kMaxCount);
    check_switches(m, {{4, as_real(m.ICARD)}});
  } else {
    textio::read_card(io, kMainDeck, kIntCard, tag, m.ITRIB, m.indti, m.iunst, m.ICARD, m.ISTMOD,
                      m.IPIER, m.NSCDIV);
    if (m.NSCDIV == 0) m.NSCDIV = 48;
    check_switches(m, {{4, as_real(m.ICARD)}, {6, as_real(m.IPIER)}});
  }
  report_if(m, m.indti < 0 || m.indti > 3, err::TimeUnitOutside, m.indti);
  report_if(m, m.iunst < 0 || m.iunst > 4, err::HydraulicModeOutside, m.iunst);

  // The step count from the values as read, in single precision. A step that is not
  // positive would divide by zero here and stall the time loop: it is an input error.
  if (m.DELT > 0.0f) {
    m.ITMAX = truncate_to_int((m.TEND - m.TBEG) / m.DELT + 2.0f);
  } else {
    m.ITMAX = 0;
    input_error(m, err::StepNotPositive, m.DELT);
  }

  skip_comment(m, kMainDeck);
  if (v36) {
    int32_t unused1 = 0, unused2 = 0, unused3 = 0;
    textio::read_card(io, kMainDeck, kIntCard, tag, m.IDSBC, m.ISUSBC, unused1, unused2, unused3,
                      m.IBRSW);
  } else {
    textio::read_card(io, kMainDeck, kIntCard, tag, m.IDSBC, m.ISUSBC, m.ISPLIT, m.ICONFRM,
                      m.IDEPCAP, m.IBRSW);
  }
  report_if(m, m.IDSBC < 0 || m.IDSBC > 4, err::DownstreamBoundaryOutside, m.IDSBC);
  report_if(m, m.ISUSBC < 0 || m.ISUSBC > 4, err::SuspendedBoundaryOutside, m.ISUSBC);
  // Release 3.6 reads the three fields before the bridge switch and uses none of them.
  if (!v36)
    check_switches(m, {{3, as_real(m.ISPLIT)}, {4, as_real(m.ICONFRM)}, {5, as_real(m.IDEPCAP)}});
  check_switches(m, {{6, as_real(m.IBRSW)}});

  const char* unit_name = "   day";
  m.UPD = 1.0f;
  struct TimeUnit {
    const char* name;
    float upd;
    float spu;
  };
  static constexpr TimeUnit kUnits[4] = {{"   day", 1.0f, 86400.0f},
                                         {"  hour", 24.0f, 3600.0f},
                                         {"minute", 1440.0f, 60.0f},
                                         {"second", 86400.0f, 1.0f}};
  if (m.indti >= 0 && m.indti <= 3) {
    const TimeUnit& u = kUnits[m.indti];
    unit_name = u.name;
    m.UPD = u.upd;
    m.SPU = u.spu;
  } else {
    m.SPU = 0.0f;  // an unknown unit (error 47) keeps days and no seconds per unit
  }
  textio::write(io, kMainListing, "(10X,'input and output time unit= ',A6)", unit_name);

  if (m.ITMAX < 3) m.ITMAX = 10;
  textio::write(io, kMainListing,
                "(/,/,T3,'tTBEG=',F5.0,' tTEND=',F5.0,' tDELT=',F5.2,' ITMAX=',I5,' IPLINK=',"
                "I5,' IPNODE=',I5,' IPOINT=',I5,/,T5,' IPSECT=',I5,' ITRIB=',I5,' indti=',I5,"
                "' iunst=',I5)",
                textio::full(m.TBEG), textio::full(m.TEND), textio::full(m.DELT),
                textio::full(m.ITMAX), m.IPLINK, m.IPNODE, m.IPOINT, m.IPSECT, m.ITRIB, m.indti,
                m.iunst);

  m.TBEGIN = m.TBEG;
  m.TENDIN = m.TEND;
  m.TBEG = m.TBEG / m.UPD;
  m.TEND = m.TEND / m.UPD;
  m.DELT = m.DELT / m.UPD;
}

// The counts of the iteration card: each bounded, none negative (MITHYD below 1 has the
// meaning 1 and is only bounded above).
void check_iteration_counts(Model& m) {
  check_count(m, kMainDeck, 1, std::max(m.MITHYD, 0), kMaxCount);
  const struct {
    int32_t field, count;
  } counts[] = {{4, m.MITUNS}, {5, m.MITDYT}, {6, m.NDTSTP}, {7, m.NDTSTG}, {9, m.MITWS}};
  for (const auto& c : counts) check_count(m, kMainDeck, c.field, c.count, kMaxCount);
}

// Iteration, tolerance and constants cards with their conversions, defaults and lines.
void read_iterations_and_constants(Model& m, const Head& h) {
  UnitTable& io = *m.io;
  Text<2> tag;
  int32_t unused = 0;
  skip_comment(m, kMainDeck);
  textio::read_card(io, kMainDeck, kIntCard, tag, m.MITHYD, m.IFFACT, m.ISEDI, m.MITUNS, m.MITDYT,
                    m.NDTSTP, m.NDTSTG, unused, m.MITWS);
  check_iteration_counts(m);
  if (m.MITHYD < 1) m.MITHYD = 1;
  report_if(m, m.IFFACT < 0 || m.IFFACT > 21, err::RoughnessFormulaOutside, m.IFFACT);
  // Sediment routing is on for any ISEDI of 1 or more: only a negative one is a slip.
  if (m.ISEDI < 0) card_error(m, err::SwitchOutside, kMainDeck, card_field(3), as_real(m.ISEDI));
  check_bound(m, Bounded::SedimentSwitch, kMainDeck, card_field(3), m.ISEDI, as_real(m.ISEDI));

  skip_comment(m, kMainDeck);
  if (m.IDSBC == 2 || m.IDSBC == 4)
    textio::read_card(io, kMainDeck, kRealCard, tag, m.EPSHYD, m.EPSQ, m.DRYQ, m.DYNTOL, m.DYTOL0,
                      m.DT0, m.DSA, m.DSB);
  else
    textio::read_card(io, kMainDeck, kRealCard, tag, m.EPSHYD, m.EPSQ, m.DRYQ, m.DYNTOL, m.DYTOL0,
                      m.DT0);
  const float stage_tolerance = m.EPSHYD, discharge_tolerance = m.EPSQ;
  m.EPSHYD = m.EPSHYD / m.UFAC;
  m.DYTOL0 = m.DYTOL0 / m.UFAC;
  m.EPSQ = m.EPSQ / m.QFAC;
  m.DRYQ = m.DRYQ / m.QFAC;
  check_bound(m, Bounded::StageTolerance, kMainDeck, card_field(1), m.EPSHYD, stage_tolerance);
  check_bound(m, Bounded::DischargeTolerance, kMainDeck, card_field(2), m.EPSQ,
              discharge_tolerance);

  skip_comment(m, kMainDeck);
  textio::read_card(io, kMainDeck, kRealCard, tag, m.SGRAV, m.POROS, m.THETA, m.PSI, m.SLOPEDS,
                    m.EPSWS, m.CFRIC, m.EFRIC);
  const struct {
    Bounded field;
    float value;
  } constants[] = {{Bounded::SpecificGravity, m.SGRAV},
                   {Bounded::Porosity, m.POROS},
                   {Bounded::TimeWeight, m.THETA},
                   {Bounded::SpaceWeight, m.PSI}};
  for (int32_t k = 1; const auto& c : constants)
    check_bound(m, c.field, kMainDeck, card_field(k++), c.value, c.value);
  m.EPSWS = m.EPSWS / m.UFAC;
  if (m.CFRIC == 0.0f) m.CFRIC = 1.0f;
  if (m.EFRIC == 0.0f) m.EFRIC = 1.0f;
  if (m.EPSHYD <= 0.0f) m.EPSHYD = 0.01f;
  if (m.EPSQ <= 0.0f) m.EPSQ = 1.0f;
  if (m.DRYQ <= 0.0f) m.DRYQ = 100.0f;
  if (m.SGRAV <= 0.0f) m.SGRAV = 2.65f;
  if (m.POROS <= 0.0f) m.POROS = 0.4f;
  if (m.THETA <= 0.0f) m.THETA = 1.0f;
  m.FFIMP = 0.025f;
  m.FXIMP = 5.93f;
  if (m.PSI <= 0.0f) m.PSI = 0.5f;
  m.ALIMP = 1.0f;
  m.BEIMP = 1.0f;
  m.FZIMP = 0.23f;

  if (h.friction_code == 0) m.FRLAW.assign("MANNING ");
  if (h.friction_code == 1) m.FRLAW.assign("CHEZY   ");
  if (h.friction_code == 2) m.FRLAW.assign("DARCY   ");
  if (m.FRLAW == "MANNING ") m.IFRLAW = 1;
  if (m.FRLAW == "CHEZY   ") m.IFRLAW = 2;
  if (m.FRLAW == "DARCY   ") m.IFRLAW = 3;

  textio::write(io, kMainListing, "(/,/,T5,' MITHYD=',I5,' IFFACT=',I5,' ISEDI=',I5)", m.MITHYD,
                m.IFFACT, m.ISEDI);
  // A value too wide for its field is written in its shortest form within its columns.
  textio::write_fit(io, kMainListing, "(/,/,T5,'EPSHYD=',F10.5,' EPSQ=',F10.5,' DRYQ=',F10.2)",
                    textio::Fit::implied, m.EPSHYD * m.UFAC, m.EPSQ * m.QFAC, m.DRYQ * m.QFAC);
  textio::write(io, kMainListing,
                "(/,/,T5,'SGRAV=',F10.4,T25,'POROS=',F10.4,T45,'THETA=',F5.2,T60,' FFIMP=',"
                "F5.3,' ALIMP=',F5.2,' BEIMP=',F5.2)",
                m.SGRAV, m.POROS, m.THETA, m.FFIMP, m.ALIMP, m.BEIMP);
}

}  // namespace

void read_main_deck(Model& m) {
  Head h{};
  read_titles(m);
  read_output_points(m);
  read_dimensions_and_switches(m, h);
  read_time_and_print_cards(m);
  open_suspended_load(m);
  open_lateral_inflow(m);
  set_factors_and_counts(m, h);
  read_control_and_boundary(m);
  read_iterations_and_constants(m, h);
  if (h.over_capacity) {
    textio::console(*m.io, "COUNTS OF THE DIMENSION CARD EXCEED THE MODEL CAPACITY");
    textio::stop(1000);
  }
}

}  // namespace corvala
