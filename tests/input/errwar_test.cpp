#include "input/errwar.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/stop.h"

namespace corvala {
namespace {

using ErrWar = testing::SharedModel;

TEST_F(ErrWar, WritesCountsAndStopsByKind) {
  struct Case {
    int32_t kind, no, it, id1, id2;
    float param;
    std::string lines;  // what the report adds to the main listing
    int32_t errors, warnings;
    bool stops;
  };
  const Case cases[] = {
      // A warning: one record, no empty record before it; KIND 0 counts as a warning.
      {1, 8, 0, 12, 3, 0.0f,
       " -------------------- WARNING NO.  8 IT=  0 ID1=   12 ID2=    3 PARAM=     0.000000000    "
       "\n",
       0, 1, false},
      {0, 5, 0, 101, 7, -0.5f,
       " -------------------- WARNING NO.  5 IT=  0 ID1=  101 ID2=    7 PARAM=   -0.5000000000    "
       "\n",
       0, 1, false},
      // An error: an empty record, then its line.
      {2, 53, 0, 0, 0, 3.0f,
       "\n ******************** ERROR NO. 53 IT=  0 ID1=    0 ID2=    0 PARAM=     3.000000000    "
       "\n",
       1, 0, false},
      // Fields too wide print as asterisks and the line still counts; the step number
      // alone is written in full, its field growing as long runs need.
      {2, 2, 1000, 123456, -10000, 1.0e12f,
       "\n ******************** ERROR NO.  2 IT=1000 ID1=***** ID2=***** PARAM=    "
       "0.9999999959E+12\n",
       1, 0, false},
      {1, 30, 123456, 7, 0, 0.5f,
       " -------------------- WARNING NO. 30 IT=123456 ID1=    7 ID2=    0 PARAM=   "
       " 0.5000000000    \n",
       0, 1, false},
      // A fatal kind writes and counts the error line, then stops with 1002.
      {3, 2, 7, 1, 0, 0.25f,
       "\n ******************** ERROR NO.  2 IT=  7 ID1=    1 ID2=    0 PARAM=    0.2500000000    "
       "\n",
       1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Model& m = fresh(Release::v38);
    testing::MemoryUnits u;
    u.io.open_memory(kMainListing);
    m.io = &u.io;
    bool stopped = false;
    try {
      ERRWAR(m, c.kind, c.no, c.it, c.id1, c.id2, c.param);
    } catch (const textio::StopRun& s) {
      stopped = true;
      EXPECT_EQ(s.code, 1002);
    }
    EXPECT_EQ(stopped, c.stops);
    EXPECT_EQ(u.io.output(kMainListing), c.lines);
    EXPECT_EQ(m.NERR, c.errors);
    EXPECT_EQ(m.NWARN, c.warnings);
  }
}

TEST_F(ErrWar, CountersAddUp) {
  Model& m = fresh(Release::v36);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  m.io = &u.io;
  for (int k = 0; k < 3; ++k) ERRWAR(m, 2, 44, 0, 0, 0, 22.0f);
  ERRWAR(m, 1, 3, 0, 4, 2, 0.4f);
  EXPECT_EQ(m.NERR, 3);
  EXPECT_EQ(m.NWARN, 1);
}

// report_once lists an entry the first time only, keyed by its number and series: numbers 31
// apart (12 and 43, 27 and 58) are different messages, the routines of every step share the
// one set, and a fresh model (the state layer's reset) has listed nothing.
TEST_F(ErrWar, ReportOnceListsEachNumberOfASeriesOnce) {
  struct Case {
    std::vector<ErrorNumber> reports;
    std::vector<std::string> listed;  // W or E and the number, in listing order
  };
  const Case cases[] = {
      {{err::BedExchangeNotFinite, err::ScourAtLowerBedLimit, err::BedExchangeNotFinite,
        err::ScourAtLowerBedLimit},
       {"W12", "W43"}},
      {{err::ScourAtLowerBedLimit, err::ScourAtLowerBedLimit, err::BedExchangeNotFinite},
       {"W43", "W12"}},
      {{err::InflowConcentrationKept, err::NodeWithoutStageRelation, err::WsInflowShared,
        err::NodeWithoutStageRelation, err::InflowConcentrationKept, err::WsInflowShared},
       {"W27", "W58", "W45"}},
      // Warning 52 and error 52 are two messages.
      {{err::OutletRelationUndefined, err::BedLevelOptionOutside, err::OutletRelationUndefined,
        err::BedLevelOptionOutside},
       {"W52", "E52"}},
  };
  const std::regex line(R"((WARNING|ERROR) NO\. *(\d+) IT= *7 )");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.front());
    Model& m = fresh(Release::v38);
    testing::MemoryUnits u;
    u.io.open_memory(kMainListing);
    m.io = &u.io;
    m.IT = 7;
    for (const ErrorNumber& e : c.reports) report_once(m, e, 1, 2, 0.0f);
    std::vector<std::string> listed;
    const std::string out = u.io.output(kMainListing);
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
      listed.push_back(((*it)[1] == "WARNING" ? "W" : "E") + (*it)[2].str());
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(m.NWARN + m.NERR, static_cast<int32_t>(c.listed.size()));
  }
}

// report_per_place lists a warning once per place (number, ID1, ID2) and counts the rest; the
// end of the run lists, per number, the places where it arose again and how often (warning
// 1). A table full of places still counts what it cannot place.
TEST_F(ErrWar, ReportPerPlaceListsEachPlaceOnceAndCountsTheRest) {
  Model& m = fresh(Release::v38);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  m.io = &u.io;
  m.IT = 3;
  const int places[][2] = {{10, 1}, {11, 1}, {10, 1}, {10, 2}, {10, 1}, {11, 1}};
  for (const auto& p : places) report_per_place(m, err::TubeWithoutDepth, p[0], p[1], 2.0f);
  report_per_place(m, err::PierRampZeroLength, 4, 1, 0.0f);
  const std::regex line(R"(WARNING NO\. *(\d+) IT= *\d+ ID1= *(\d+) ID2= *(\d+) PARAM= *(\S+))");
  std::vector<std::string> rows;
  report_repeats(m);
  const std::string out = u.io.output(kMainListing);
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
    rows.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + " " +
                   std::to_string(std::stoi((*it)[4].str())));
  const std::vector<std::string> want = {"17 10 1 2", "17 11 1 2", "17 10 2 2", "87 4 1 0",
                                         "1 17 2 3"};
  EXPECT_EQ(rows, want) << out;
  EXPECT_EQ(m.NWARN, 5);

  Model& full = fresh(Release::v38);
  testing::MemoryUnits v;
  v.io.open_memory(kMainListing);
  full.io = &v.io;
  for (int32_t k = 0; k < kRepeatPlacesHeld + 5; ++k)
    report_per_place(full, err::TubeWithoutDepth, k, 1, 0.0f);
  EXPECT_EQ(full.NWARN, kRepeatPlacesHeld);
  report_repeats(full);
  EXPECT_NE(
      v.io.output(kMainListing).find("WARNING NO.  1 IT=  0 ID1=   17 ID2=    0 PARAM=     5.0"),
      std::string::npos);
}

}  // namespace
}  // namespace corvala
