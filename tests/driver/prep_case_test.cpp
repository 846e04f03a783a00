// The preparation run through to its summary on small working folders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "input/network_decks.h"
#include "support/case_run.h"
#include "textio/units.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::Report;
using testing::reports;
using testing::run_case;

using testing::has;

// A link whose sections lack a distribution (5), a reach (19), a cross-section record (17)
// and roughness (4): every error is listed with the link name and section, the summary
// counts them, and the run stops with 1000 before the parameter headers.
TEST(PrepCase, GeometryErrorsStopTheRunAfterTheSummary) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_case("prep_errors", release);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
    const std::string listing = r.file("main.out");
    EXPECT_EQ(
        reports(listing),
        (std::vector<Report>{
            {2, 5, 5, 2, 0.0f}, {2, 19, 5, 2, 0.0f}, {2, 17, 5, 4, 0.0f}, {2, 4, 5, 4, 0.0f}}));
    EXPECT_TRUE(has(listing, "PHYSICAL DATA CHECKS:"));
    EXPECT_TRUE(
        has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    4 ERRORS AND    0 WARNINGS"));
    EXPECT_FALSE(has(listing, "PARMETER READ"));
  }
}

// A sound deck prepares without errors under both programs and goes on into the time loop
// after the parameter headers.
TEST(PrepCase, SoundDeckPreparesAndGoesOnIntoTheTimeLoop) {
  for (const auto& [name, release] :
       {std::pair{"prep_iso", 38}, std::pair{"prep_iso", 36}, std::pair{"prep_piers36", 36}}) {
    SCOPED_TRACE(std::string(name) + " " + std::to_string(release));
    const CaseRun r = run_case(name, release);
    EXPECT_TRUE(has(r.console, " CALLING READCRO.........\n     0.0    10.0\n")) << r.console;
    const std::string listing = r.file("main.out");
    EXPECT_TRUE(has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    0 ERRORS AND    0 WARNINGS"))
        << listing;
    EXPECT_TRUE(has(listing, "PARMETER READ\nnstube,iunst,isedi,iso,ised,ttend,tnal\n"));
    EXPECT_TRUE(has(r.file("sed.out"), "nstube,iunst,isedi,iso,ised,ttend,tnal\n"));
  }
  // Release 3.6 reads its pier card and the pier faces of that section.
  const CaseRun r = run_case("prep_piers36", 36);
  const std::string echo = r.file("echo.out");
  EXPECT_TRUE(has(echo, "PC     1       2       2       1    1.50    0.00    1.00\n")) << echo;
  EXPECT_TRUE(has(echo, "PF  20.0   21.50   30.00   31.50\n")) << echo;
}

// The bundled example prepares without an error or a warning under both programs; its
// listing shows the check table and the summary, and the run goes on to its end. Its only
// reports are the last reaches of the two tributaries, which end on the main stem's larger
// section at their junction: too long for that change of conveyance (warning 34, listed in
// the first pass and counted in the others).
TEST(PrepCase, BundledExamplePrepares) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_case(std::string(CORVALA_SOURCE_DIR) + "/examples/river", release);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
    const std::string listing = r.file("river.out");
    EXPECT_TRUE(has(listing, "END OF SIMULATION"));
    // The four print times of days 7.5 to 30 print the table: quarter-day steps to day 10,
    // half-day steps after it.
    for (const char* t : {"IT=  31 tTIME=    8.", "IT=  51 tTIME=   15.", "IT=  66 tTIME=   22.",
                          "IT=  81 tTIME=   30."})
      EXPECT_TRUE(has(listing, t)) << t;
    EXPECT_EQ(reports(listing),
              (std::vector<Report>{{1, 34, 1, 1, 0.0f}, {1, 34, 2, 1, 0.0f}, {1, 1, 34, 2, 0.0f}}))
        << listing;
    EXPECT_TRUE(has(listing, "PHYSICAL DATA CHECKS:"));
    EXPECT_TRUE(has(listing, "TALWEG:     100.      116."));
    EXPECT_TRUE(
        has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    0 ERRORS AND    0 WARNINGS"));
    // The two output points' sections on the cross-section listing, the outlet first.
    const std::string xs = r.file("river_xs.out");
    EXPECT_TRUE(has(xs, "       4       1      12    0.00  108.00\n")) << xs;
    EXPECT_TRUE(has(xs, "       3       1      1213200.00  113.00\n")) << xs;
  }
}

// The case folder loaded into memory and prepared in this process, so that the state can
// be inspected.
struct Prepared {
  ModelPtr m = new_model();
  textio::UnitTable io;
  std::ostringstream console;
  explicit Prepared(const std::string& name) {
    namespace fs = std::filesystem;
    io.set_memory_only(true);
    io.set_console(console);
    for (const auto& e :
         fs::directory_iterator(fs::path(CORVALA_SOURCE_DIR) / "tests/cases" / name)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      io.add_memory_file(e.path().filename().string(), s.str());
    }
    m->release = Release::v38;
    m->io = &io;
    start_up(*m);
    read_main_deck(*m);
    prepare_model(*m);
  }
};

// The initial suspended state of a rectangular channel 50 ft wide, 5 ft deep, carrying
// 500 cfs at n = 0.03, worked out by hand: water at 0 F, Rubey's fall velocities of the
// four classes, the shear velocity from Manning's conveyance, and the first class that
// settles (fall velocity / 0.4 / u* of 5 or more) is the third: the first two share the
// 500 ppm of the section by their bed fractions 0.1 and 0.3.
TEST(PrepCase, SuspendedStateMatchesAHandCalculation) {
  Prepared p("prep_iso");
  const Model& m = *p.m;
  const double nu = 1.93e-5 * std::exp(-0.03 * ((0.0 - 32.0) / 1.8));
  const double bounds[] = {0.0625, 0.25, 1.0, 4.0, 16.0};
  const double area = 50.0 * 5.0, perimeter = 50.0 + 2.0 * 5.0;
  const double conveyance = 1.486 * area * std::pow(5.0, 2.0 / 3.0) / 0.03;
  const double ustar = std::sqrt(32.2 * area / perimeter * std::pow(500.0 / conveyance, 2));
  int settles = 0;
  for (int k = 1; k <= 4 && settles == 0; ++k) {
    const double d = std::sqrt(bounds[k - 1] * bounds[k]) * 0.0032808396;
    const double fv = (std::sqrt(35.387 * d * d * d + 36.0 * nu * nu) - 6.0 * nu) / d;
    const double ratio = fv / 0.4 / ustar;
    ASSERT_GT(std::fabs(ratio - 5.0), 1.0) << "class " << k << " too near the threshold";
    if (ratio >= 5.0) settles = k;
  }
  ASSERT_EQ(settles, 3);
  const double cbod = 500.0e-6;
  const double want[] = {cbod * 0.1 / 0.4, cbod * 0.3 / 0.4, 0.0, 0.0};
  for (int32_t I = 1; I <= 3; ++I)
    for (int32_t k = 1; k <= 4; ++k)
      for (int32_t t = 1; t <= 3; ++t) {
        EXPECT_NEAR(m.CON(I, 1, k, t), want[k - 1], 1e-6 * cbod) << I << " " << k << " " << t;
        EXPECT_EQ(m.CONP(I, 1, k, t), m.CON(I, 1, k, t));
      }
  EXPECT_NEAR(std::sqrt(32.2 * m.RH(1, 1) * m.SF(1, 1)), ustar, 1e-4 * ustar);
}

}  // namespace
}  // namespace corvala
