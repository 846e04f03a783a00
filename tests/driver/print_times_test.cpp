#include "driver/print_times.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "driver/startup.h"
#include "support/model_fixture.h"
#include "textio/stop.h"

namespace corvala {
namespace {

struct Result {
  std::string listing, echo, geometry, depth, next;  // next: the main deck's next record
  std::optional<textio::StopRun> stop;               // when the reading ended the run
};

class PrintTimes : public testing::SharedModel {
 protected:
  // Reads the two groups from `deck` with the counts as the option cards leave them
  // (NBDT already doubled) and `upd` time units per day.
  Result read(const std::string& deck, int32_t nitout, int32_t nbdt, float upd = 1.0f) {
    Model& m = fresh(Release::v38);
    m_ = &m;
    m.NITOUT = nitout;
    m.NBDT = nbdt;
    m.UPD = upd;
    units_.emplace();
    textio::UnitTable& io = units_->io;
    io.open_string(kMainDeck, deck + "C  BOUNDARY RECORDS\n", "main.dat");
    for (int unit : {kMainListing, kEchoLog, kGeometryOut, kWsDepthOut}) io.open_memory(unit);
    m.io = &io;
    Result r;
    try {
      read_print_times(m);
    } catch (const textio::StopRun& s) {
      r.stop = s;
    }
    r.listing = io.output(kMainListing);
    r.echo = io.output(kEchoLog);
    r.geometry = io.output(kGeometryOut);
    r.depth = io.output(kWsDepthOut);
    if (!io.read_record(kMainDeck, r.next)) r.next = "<end of file>";
    return r;
  }
  Model& m() { return *m_; }

 private:
  Model* m_ = nullptr;
  std::optional<testing::MemoryUnits> units_;
};

// Ten F8 fields after a six-column one: the layout of both groups.
std::string times_record(const char* tag, int first, int count) {
  std::string s = tag;
  for (int k = 0; k < count; ++k) {
    const std::string v = std::to_string(first + k) + ".";
    s += std::string((k == 0 ? 6 : 8) - v.size(), ' ') + v;
  }
  return s + "\n";
}

// A print-time card that fails to read ends the run naming the field, and none of its values
// reaches the echo log, the section files or the listing (not even a part of the card without
// its line end).
TEST_F(PrintTimes, CardThatFailsToReadLeavesNothingWritten) {
  const std::string bad = "PT    1.      2.     3.x      4.\n";
  for (const std::string& deck :
       {"C  PRINT TIMES\n" + bad, "C  PRINT TIMES\n" + times_record("PT", 1, 10)}) {
    const Result r = read(deck, deck.find('x') != std::string::npos ? 4 : 14, 0);
    ASSERT_TRUE(r.stop.has_value());
    EXPECT_EQ(r.stop->code, 1);
    EXPECT_EQ(r.echo, "");
    EXPECT_EQ(r.geometry, "");
    EXPECT_EQ(r.depth, "");
    EXPECT_EQ(r.listing, "");
  }
  const Result r = read("C  PRINT TIMES\n" + bad, 4, 0);
  EXPECT_NE(r.stop->message.find("columns 17-24: \"     3.x\""), std::string::npos)
      << r.stop->message;
}

TEST_F(PrintTimes, TwentyFivePrintTimesTakeThreeRecords) {
  const std::string deck = "C  PRINT TIMES\n" + times_record("PT", 1, 10) +
                           times_record("  ", 11, 10) + times_record("  ", 21, 5) +
                           "C  TIME STEP CHANGES\nDT   24.     0.5\n";
  const Result r = read(deck, 25, 2, 24.0f);
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(m().TOUT(k), static_cast<float>(k));  // input units
  const std::string echoed =
      "PT    1.      2.      3.      4.      5.      6.      7.      8.      9.     10.\n"
      "     11.     12.     13.     14.     15.     16.     17.     18.     19.     20.\n"
      "     21.     22.     23.     24.     25.\n";
  EXPECT_EQ(r.geometry, echoed);
  EXPECT_EQ(r.depth, echoed);
  EXPECT_EQ(r.echo.substr(0, echoed.size()), echoed);
  // Two empty records, the label from column 5, ten times a line from column 30.
  std::string listed = "\n\n    PRINTED OUTPUT times:    ";
  for (int k = 1; k <= 25; ++k) {
    const std::string v = std::to_string(k) + ".0000";
    listed += std::string(10 - v.size(), ' ') + v;
    if (k % 10 == 0 || k == 25) listed += k == 25 ? "\n" : "\n" + std::string(29, ' ');
  }
  EXPECT_EQ(r.listing.substr(0, listed.size()), listed);

  // The change card: listed as read, held in days.
  EXPECT_TRUE(r.echo.ends_with("DT   24.     0.5\n")) << r.echo;
  EXPECT_TRUE(r.listing.ends_with("\n\n    TIME STEP CHANGES:          24.0000    0.5000\n"))
      << r.listing;
  EXPECT_FLOAT_EQ(m().DTCHG(1), 1.0f);
  EXPECT_FLOAT_EQ(m().DTCHG(2), 0.5f / 24.0f);
  EXPECT_EQ(r.next, "C  BOUNDARY RECORDS");
  EXPECT_EQ(m().NERR, 0);
}

TEST_F(PrintTimes, ChangeValuesAndImpliedDecimals) {
  struct Case {
    const char* card;
    int32_t nbdt;
    std::vector<float> days;  // DTCHG after the conversion (UPD = 24)
  };
  const Case cases[] = {
      // The F8.1 fields take the digits 12 as 1.2; with a point they read as written.
      {"DT    48      12", 2, {2.0f, 1.2f / 24.0f}},
      {"DT    48     12.", 2, {2.0f, 0.5f}},
      // Two changes; a third pair on the card is not read.
      {"DT    24     1.0     48.     2.0     72.     3.0", 4, {1.0f, 1.0f / 24, 2.0f, 2.0f / 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    const Result r = read(std::string("C  CHANGES\n") + c.card + "\n", 0, c.nbdt, 24.0f);
    for (std::size_t k = 0; k < c.days.size(); ++k) EXPECT_FLOAT_EQ(m().DTCHG(k + 1), c.days[k]);
    EXPECT_EQ(m().DTCHG(c.nbdt + 1), 0.0f);
    EXPECT_EQ(r.geometry, "");  // the change card is echoed to the echo log only
    EXPECT_EQ(r.next, "C  BOUNDARY RECORDS");
  }
}

TEST_F(PrintTimes, GroupsWithoutCountsAreNotRead) {
  const Result r = read("C  NOT A COMMENT OF THESE GROUPS\n", 0, 0);
  EXPECT_EQ(r.next, "C  NOT A COMMENT OF THESE GROUPS");
  EXPECT_EQ(r.listing, "");
  EXPECT_EQ(r.echo, "");
}

TEST_F(PrintTimes, ChangeToAStepThatIsNotPositiveIsAnError) {
  const Result r = read("C\nDT    10     1.0     20.      0.     30.    -0.5\n", 0, 6);
  EXPECT_EQ(m().NERR, 2);
  const std::string e = " ******************** ERROR NO. 70 IT=  0 ID1=    ";
  EXPECT_NE(r.listing.find(e + "2 ID2=    0 PARAM="), std::string::npos) << r.listing;
  EXPECT_NE(r.listing.find(e + "3 ID2=    0 PARAM="), std::string::npos) << r.listing;
}

TEST_F(PrintTimes, CountsBeyondCapacityKeepWhatFits) {
  // 502 print times (already reported with the option cards): 500 kept, all read, so the
  // change card that follows is still found.
  std::string deck = "C  PRINT TIMES\n" + times_record("PT", 1, 10);
  for (int first = 11; first <= 502; first += 10)
    deck += times_record("  ", first, std::min(10, 503 - first));
  deck +=
      "C  CHANGES\nDT     1     2.0     2.0     3.0     3.0     4.0     4.0     5.0"
      "     5.0     6.0\n";
  const Result r = read(deck, 502, 12);
  EXPECT_EQ(m().TOUT(500), 500.0f);
  EXPECT_NE(r.geometry.find("    501.    502.\n"), std::string::npos);
  EXPECT_EQ(m().DTCHG(10), 6.0f);  // the ten values of the one record
  EXPECT_EQ(r.next, "C  BOUNDARY RECORDS");
  EXPECT_EQ(m().NERR, 0);
}

}  // namespace
}  // namespace corvala
