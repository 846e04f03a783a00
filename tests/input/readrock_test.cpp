/*
 * Tests READROCK, which reads the bedrock deck on kRockScour: three title cards listed in a star
 * box, the PA parameter card, the NR count card, then NROCK bedrock lines. Each line is placed on
 * the first section whose INSEC equals its name in absolute value, and its points are stored in a
 * slot layout with sentinels at both ends. The fixture builds a two-link network, sets INSEC, and
 * opens the memory unit that receives a copy of every line read; rock_file must run before
 * READROCK. Checks cover stored values, the copy and echo, two stop codes, and lines reported but
 * not stored.
 */
#include "input/readrock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/readcro_fixture.h"

namespace corvala {
namespace {

using xsec_test::card;
using xsec_test::error_line;
using xsec_test::Line;
using xsec_test::points;
using xsec_test::stop_code;

// Passed to the network as ufac; stored stations and elevations below are the read values divided
// by it, so a value other than 1 makes that division visible.
constexpr float kUfac = 0.3048f;

class ReadRock : public xsec_test::SectionReaders {
 protected:
  // Sections naming 12 and 14 on link 1 and 12 on link 2, as the cross-section reader
  // leaves them: INSEC on the first section of each record.
  Model& rock_network(Release release, float ufac = 1.0f) {
    Model& m = network(release, {{12, 14}, {12}}, ufac);
    m.INSEC(1, 1) = 12;
    // The minus sign checks that lines match INSEC by absolute value: the line named 14 lands on
    // section 2 of link 1.
    m.INSEC(2, 1) = -14;
    // Memory unit that receives each bedrock line as READROCK reads it; tests compare its output
    // with the lines' text.
    u.io.open_memory(kRockLineStart, "rockline_start.out");
    return m;
  }

  // "rockscour.dat" with the given count card values and lines.
  void rock_file(int32_t nrock, const std::string& lines, int32_t abrsw = 0) {
    // PA values 1..10 make each ROCKPAR's source field visible; the count card puts nrock in
    // columns 3-8 and abrsw in columns 9-16.
    const std::string text =
        "R1ROCK    SCOUR   TEST\n"
        "R2SECOND  TITLE\n"
        "R3THIRD   TITLE\n"
        "C  PARAMETERS\n"
        // fields 1..9 go to ROCKPAR2..ROCKPAR10, field 10 to ROCKPAR1
        "PA   1.0    2.00    3.00    4.00     5.0     6.0    7.00    8.00     9.0   10.00\n"
        "C  COUNT\n" +
        card("(A2,I6,I8)", "NR", nrock, abrsw) + "C  BEDROCK LINES\nC\n" + lines;
    // READROCK is expected to close this unit when done, as the first test checks.
    u.io.open_string(kRockScour, text, "rockscour.dat");
  }
};

TEST_F(ReadRock, ReadsParametersAndLinesAndCopiesTheLinesAsRead) {
  // Both releases must give identical results for the same deck.
  for (const Release release : {Release::v38, Release::v36}) {
    SCOPED_TRACE(static_cast<int>(release));
    Model& m = rock_network(release, kUfac);
    // Seven points with shift 1 and factor 2, so the stored values show both being applied.
    Line a(-12, points({0, 1, 2, 3, 4, 5, 6}, {5, 4, 3, 2, 3, 4, 5}));
    a.shift = 1.0f, a.factor = 2.0f;
    a.xl = 1.5f, a.xr = 2.5f, a.xb = 3.5f, a.xt = 4.5f, a.closs = 0.1f;
    const Line b(14, points({0, 10}, {8, 9}));
    // The count card says 2, so this third line must stay unread.
    const Line never(12, points({0}, {1}));
    rock_file(2, a.text() + b.text() + never.text(), 1);
    READROCK(m);

    EXPECT_EQ(m.ROCKPAR2, 1.0f);
    EXPECT_EQ(m.ROCKPAR5, 4.0f);
    EXPECT_EQ(m.ROCKPAR10, 9.0f);
    EXPECT_EQ(m.ROCKPAR1, 10.0f);
    EXPECT_EQ(m.NROCK, 2);
    EXPECT_EQ(m.ABRSW, 1);
    // Each title is listed as 20 blanks, then its text after the two-character tag padded to 56
    // columns; the listing holds only the three titles and the rule of 15 blanks and 50 stars.
    const auto title = [](const std::string& words) {
      return std::string(20, ' ') + words + std::string(56 - words.size(), ' ') + "\n";
    };
    EXPECT_EQ(listing(), title("ROCK    SCOUR   TEST") + title("SECOND  TITLE") +
                             title("THIRD   TITLE") + std::string(15, ' ') + std::string(50, '*') +
                             "\n");

    // Values of the lines as read; each line on the first section with its |INSEC|.
    EXPECT_EQ(m.NAMROCK(1), -12);
    EXPECT_EQ(m.NPROCK(1), 7);
    EXPECT_EQ(m.ROCKBEDC(1), 1.0f);
    EXPECT_EQ(m.ROCKWIDC(1), 2.0f);
    EXPECT_EQ(m.ROCKCLF(1), 1.5f);
    EXPECT_EQ(m.ROCKCTP(1), 4.5f);
    EXPECT_EQ(m.ROCKCLOSSP(1), 0.1f);
    EXPECT_EQ(m.IROCKLK(1), 1);
    EXPECT_EQ(m.IROCKIK(1), 1);
    EXPECT_EQ(m.IROCKLK(2), 1);
    EXPECT_EQ(m.IROCKIK(2), 2);

    // The rock surfaces in the point layout, in feet; the third line is never read.
    EXPECT_EQ(m.ROCKCROSS(1, 1, 1), m.RM(1, 1) * 5280.0f);
    // Slot 1 holds the section's RM scaled and the point count 7. Slot 2 is a leading sentinel
    // with station 0 and bottom 99999, so points start at slot 3.
    EXPECT_EQ(m.ROCKBOTTOM(1, 1, 1), 7.0f);
    EXPECT_EQ(m.ROCKCROSS(1, 1, 2), 0.0f);
    EXPECT_EQ(m.ROCKBOTTOM(1, 1, 2), 99999.0f);
    // Slot 4 is point 2 (station 1, elevation 4): the station is 2*1/0.3048 and the bottom is
    // (1+4)/0.3048, so factor scales stations and shift adds to elevations before the division by
    // ufac.
    EXPECT_EQ(m.ROCKCROSS(1, 1, 4), 2.0f * 1.0f / kUfac);
    EXPECT_EQ(m.ROCKBOTTOM(1, 1, 4), (1.0f + 4.0f) / kUfac);
    // Slot 10, one past the seventh point in slot 9, is a trailing sentinel: the last station
    // 2*6/ufac plus 1, with bottom 99999.
    EXPECT_EQ(m.ROCKCROSS(1, 1, 10), 2.0f * 6.0f / kUfac + 1.0f);
    EXPECT_EQ(m.ROCKBOTTOM(1, 1, 10), 99999.0f);
    // Line b sets no shift or factor; its second point, in slot 4, is elevation 9 over ufac.
    EXPECT_EQ(m.ROCKBOTTOM(2, 1, 1), 2.0f);
    EXPECT_EQ(m.ROCKBOTTOM(2, 1, 4), 9.0f / kUfac);
    EXPECT_EQ(m.ROCKBOTTOM(1, 2, 1), 0.0f);  // the later section of record 12 has no line

    // Only the two counted lines are copied, not the unread third one.
    EXPECT_EQ(u.io.output(kRockLineStart), a.text() + b.text());
    const std::string e = echo();
    EXPECT_EQ(e.find("R1ROCK    SCOUR   TEST"), 0u);
    EXPECT_NE(e.find(a.text() + b.text()), std::string::npos);
    // The echo ends with the count line, built here through ListLine so its exact format does not
    // have to be written out by hand.
    textio::ListLine count;
    count << "numrock=" << 2;
    EXPECT_EQ(e.substr(e.size() - count.str().size() - 1), count.str() + "\n");
    EXPECT_FALSE(u.io.is_open(kRockScour));
    EXPECT_EQ(m.NERR, 0);
  }
}

TEST_F(ReadRock, ACountBelowOneReadsOneLineAndStops1500) {
  // Zero and negative counts take the same path.
  for (const int32_t nrock : {0, -3}) {
    SCOPED_TRACE(nrock);
    Model& m = rock_network(Release::v38);
    const Line a(12, points({0, 10}, {1, 2}));
    // Only line a is consumed before the stop; the second line stays in the file.
    rock_file(nrock, a.text() + Line(14, points({0}, {1})).text());
    EXPECT_EQ(stop_code([&] { READROCK(m); }), 1500);
    EXPECT_EQ(u.io.output(kRockLineStart), a.text());
    EXPECT_NE(echo().find(a.text()), std::string::npos);
    EXPECT_EQ(u.console.str(), " rock number error!\n");
    // Cleared so that the next count's console message is compared on its own.
    u.console.str("");
  }
}

TEST_F(ReadRock, DecreasingStationsAreCountedAndStopTheRun9000) {
  Model& m = rock_network(Release::v38);
  // Station 5 follows 10, so the stations decrease; the listed report carries the pair 10.00 and
  // 5.00.
  const Line a(12, points({0, 10, 5, 20}, {1, 2, 3, 4}));
  const Line b(14, points({0, 10}, {1, 2}));
  rock_file(2, a.text() + b.text());
  // Code 9000 is raised only after the whole file is read, as the checks below show.
  EXPECT_EQ(stop_code([&] { READROCK(m); }), 9000);
  EXPECT_NE(listing().find("error: secnum=     12point=      4dist=   10.00    5.00\n"),
            std::string::npos);
  // Every line is read, copied and stored before the stop.
  EXPECT_EQ(u.io.output(kRockLineStart), a.text() + b.text());
  EXPECT_EQ(m.ROCKBOTTOM(2, 1, 1), 2.0f);
}

TEST_F(ReadRock, LinesWithoutSectionOrBeyondCapacityAreReportedNotStored) {
  {
    Model& m = rock_network(Release::v38);
    std::vector<float> sta, elev;
    // 598 points, one more than a line can hold: the extra point is reported with count 598 and
    // dropped, yet it is still consumed from the file.
    for (int p = 0; p < 598; ++p) {
      sta.push_back(static_cast<float>(p));
      elev.push_back(1.0f);
    }
    // Number 0 is no section's either, although sections not first for their record hold
    // INSEC 0.
    rock_file(4, Line(99, points({0, 1}, {7, 7})).text() + Line(14, points(sta, elev)).text() +
                     Line(12, points({0}, {3})).text() + Line(0, points({0, 1}, {7, 7})).text());
    // No stop here; the three problems are only counted in NERR.
    READROCK(m);
    const std::string out = listing();
    EXPECT_NE(out.find(error_line(err::RockLineWithoutSection.no, 1, 99, 0.0f)), std::string::npos)
        << out;
    EXPECT_NE(out.find(error_line(err::RockOverCapacity.no, 597, 14, 598.0f)), std::string::npos)
        << out;
    EXPECT_NE(out.find(error_line(err::RockLineWithoutSection.no, 4, 0, 0.0f)), std::string::npos)
        << out;
    EXPECT_EQ(m.NERR, 3);
    EXPECT_EQ(m.IROCKLK(1), 0);
    EXPECT_EQ(m.IROCKIK(1), 0);
    for (const auto& [I, L] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 2}}) {
      for (int32_t c = 1; c <= 4; ++c) EXPECT_NE(m.ROCKBOTTOM(I, L, c), 7.0f);  // lines 99, 0
    }
    EXPECT_EQ(m.ROCKBOTTOM(1, 2, 1), 0.0f);
    // The count is capped at 597, and the trailing sentinel falls at slot 597+3 = 600 with station
    // 596+1 (ufac 1).
    EXPECT_EQ(m.NPROCK(2), 597);
    EXPECT_EQ(m.ROCKBOTTOM(2, 1, 1), 597.0f);
    EXPECT_EQ(m.ROCKCROSS(2, 1, 600), 597.0f);
    EXPECT_EQ(m.ROCKBOTTOM(2, 1, 600), 99999.0f);
    EXPECT_EQ(m.ROCKBOTTOM(1, 1, 3), 3.0f);  // the file stayed in step
  }
  {
    Model& m = rock_network(Release::v38);
    std::string lines;
    // 1000 lines, all named 12, each with elevation equal to its order, under a count of 1001.
    for (int j = 1; j <= 1000; ++j) lines += Line(12, points({0}, {static_cast<float>(j)})).text();
    rock_file(1001, lines);
    READROCK(m);
    // The excess count is reported once with value 1001, and NROCK is cut to 1000.
    EXPECT_NE(listing().find(error_line(err::RockOverCapacity.no, 1000, 0, 1001.0f)),
              std::string::npos);
    EXPECT_EQ(m.NROCK, 1000);
    // Every line lands on the same section, so the last one read (elevation 1000) is the one that
    // remains.
    EXPECT_EQ(m.ROCKBOTTOM(1, 1, 3), 1000.0f);
  }
}

}  // namespace
}  // namespace corvala
