#include "input/readcro.h"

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

using ReadCro = xsec_test::SectionReaders;

constexpr float kUfac = 0.3048f;

TEST_F(ReadCro, EverySectionGetsTheGeometryOfItsRecord) {
  for (const Release release : {Release::v38, Release::v36}) {
    SCOPED_TRACE(static_cast<int>(release));
    Model& m = network(release, {{5, 7}, {7, 9}}, kUfac);
    Line r5{5, points({0, 10, 10, 20, 30, 40}, {3, 1, 1, 0.5f, 1.5f, 3.5f})};
    r5.shift = 2.0f;
    r5.xl = 1.0f, r5.xr = 2.0f, r5.xb = 3.0f, r5.xt = 4.0f, r5.closs = 0.5f;
    Line r7{7, points({0, 5, 10}, {9999.5f, 10000, 10002})};
    r7.factor = 2.0f;
    const Line r9{-9, points({4}, {7})};
    const std::string records = r5.text() + r7.text() + r9.text();
    main_deck(records);
    READCRO(m);

    // Record positions, and the number as read on the first section that uses a record.
    EXPECT_EQ(m.NSEC(1, 1), 1);
    EXPECT_EQ(m.NSEC(2, 1), 2);
    EXPECT_EQ(m.NSEC(1, 2), 2);
    EXPECT_EQ(m.NSEC(2, 2), 3);
    EXPECT_EQ(m.INSEC(1, 1), 5);
    EXPECT_EQ(m.INSEC(2, 1), 7);
    EXPECT_EQ(m.INSEC(1, 2), 0);
    EXPECT_EQ(m.INSEC(2, 2), -9);

    // Six points on two point records; shifted elevations and stations in feet.
    EXPECT_EQ(m.NPOS(1, 1), 6);
    EXPECT_EQ(m.BOTBRA(1, 1, 1), 6.0f);
    EXPECT_EQ(m.CROBRA(1, 1, 1), m.RM(1, 1) * 5280.0f);
    EXPECT_EQ(m.BOTBRA(1, 1, 3), (2.0f + 3.0f) / kUfac);
    EXPECT_EQ(m.BOTBRA(1, 1, 8), (2.0f + 3.5f) / kUfac);  // the one point of the second record
    EXPECT_EQ(m.CROBRA(1, 1, 8), 40.0f / kUfac);
    EXPECT_EQ(m.CROBRA(1, 1, 2), m.CROBRA(1, 1, 3));
    EXPECT_EQ(m.BOTBRA(1, 1, 2), 99999.0f);
    EXPECT_EQ(m.CROBRA(1, 1, 9), 40.0f / kUfac + 1.0f);
    EXPECT_EQ(m.BOTBRA(1, 1, 9), 99999.0f);
    EXPECT_EQ(m.TALWEG(1, 1), (2.0f + 0.5f) / kUfac);
    EXPECT_EQ(m.XLF(1, 1), 1.0f / kUfac);
    EXPECT_EQ(m.XRT(1, 1), 2.0f / kUfac);
    EXPECT_EQ(m.XBT(1, 1), 3.0f / kUfac);
    EXPECT_EQ(m.XTP(1, 1), 4.0f / kUfac);
    EXPECT_EQ(m.CLOSS1(1, 1), 0.5f);
    EXPECT_EQ(m.NDIV1(1, 1), 1);
    EXPECT_EQ(m.DL1(1, 1, 1), 40.0f / kUfac);  // the default line at the last station

    // Three points: the right wall is cell 6; both sections of record 7 get it whole. All
    // points above 9999 leave the thalweg at 9999.
    for (const auto& [I, L] : {std::pair{2, 1}, std::pair{1, 2}}) {
      EXPECT_EQ(m.NPOS(I, L), 3);
      EXPECT_EQ(m.BOTBRA(I, L, 1), 3.0f);
      EXPECT_EQ(m.CROBRA(I, L, 5), 2.0f * 10.0f / kUfac);
      EXPECT_EQ(m.CROBRA(I, L, 6), m.CROBRA(I, L, 5) + 1.0f);
      EXPECT_EQ(m.BOTBRA(I, L, 6), 99999.0f);
      EXPECT_EQ(m.TALWEG(I, L), 9999.0f);
      EXPECT_EQ(m.CROBRA(I, L, 1), m.RM(I, L) * 5280.0f);
    }
    EXPECT_EQ(m.NPOS(2, 2), 1);
    EXPECT_EQ(m.CROBRA(2, 2, 4), 4.0f / kUfac + 1.0f);

    // Every header and point record is echoed as read; release 3.6 adds its insec lines.
    if (release == Release::v38) {
      EXPECT_EQ(echo(), records);
    } else {
      textio::ListLine a, b, c;
      a << "insec(" << 1 << " " << 1 << ")=" << 5;
      b << "insec(" << 2 << " " << 1 << ")=" << 7;
      c << "insec(" << 2 << " " << 2 << ")=" << -9;
      EXPECT_EQ(echo(), r5.header() + a.str() + "\n" + r5.point_cards() + r7.header() + b.str() +
                            "\n" + r7.point_cards() + r9.header() + c.str() + "\n" +
                            r9.point_cards());
    }
    // One point spans no width: record -9 (header on record 8) is reported, and kept.
    EXPECT_EQ(listing(), "\n" + error_line(err::SectionWithoutWidth.no, 8, 3, -9.0f) + "\n");
  }
}

TEST_F(ReadCro, DecreasingStationsAreListedAndStopTheRunAtTheEnd) {
  struct Case {
    std::vector<float> sta;
    std::string lines;
  };
  const Case cases[] = {
      {{0, 10, 10, 20}, ""},
      {{0, 10, 9.99f}, "error: secnum=     -3point=      3dist=   10.00    9.99\n"},
      {{5, 4, 6, 1},
       "error: secnum=     -3point=      4dist=    5.00    4.00\n"
       "error: secnum=     -3point=      4dist=    6.00    1.00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Model& m = network(Release::v38, {{3}});
    m.IXSPR = 1;
    m.NTEXT = 1;
    m.ITEXL(1) = 1;
    m.ITEXI(1) = 1;
    const std::vector<float> elev(c.sta.size(), 1.0f);
    main_deck(Line{-3, points(c.sta, elev)}.text());
    EXPECT_EQ(stop_code([&] { READCRO(m); }), c.lines.empty() ? 0 : 9000);
    EXPECT_EQ(listing(), c.lines);
    // The sections and the listing are complete before the stop.
    EXPECT_EQ(m.NPOS(1, 1), static_cast<int32_t>(c.sta.size()));
    EXPECT_NE(u.io.output(kSectionListing), "");
  }
}

TEST_F(ReadCro, ASectionWithoutRecordEndsTheReaderThere) {
  Model& m = network(Release::v38, {{1, 4, 1}, {1}});
  m.ICARD = 1;  // "card.dat" does not exist: reading it would end the run
  m.IXSPR = 1;
  m.NTEXT = 1;
  m.ITEXL(1) = 1;
  m.ITEXI(1) = 1;
  main_deck(Line{1, points({0, 5, 2}, {1, 1, 1})}.text() + Line{-2, points({0, 1}, {1, 1})}.text());
  EXPECT_EQ(stop_code([&] { READCRO(m); }), 0);  // no stop for the station error either
  textio::ListLine where;
  where << 1 << 2;
  EXPECT_EQ(u.console.str(), "  LINKS  POINT  HAVE NO CORRECT SECN VALUE\n" + where.str() + "\n");
  EXPECT_EQ(m.NSEC(1, 1), 1);
  EXPECT_EQ(m.NPOS(1, 1), 3);
  EXPECT_EQ(m.NSEC(2, 1), -4);  // the section named and every later one keep their value
  EXPECT_EQ(m.NSEC(3, 1), -1);
  EXPECT_EQ(m.NSEC(1, 2), -1);
  EXPECT_EQ(m.NPOS(3, 1), 0);
  EXPECT_EQ(u.io.output(kSectionListing), "");
}

TEST_F(ReadCro, DivisionLinesFromTheCardFileGoToTheFirstSectionOfARecordPosition) {
  Model& m = network(Release::v38, {{5, 6, 6}, {7, 5}});
  m.ICARD = 1;
  main_deck(Line{5, points({0, 50}, {1, 1})}.text() + Line{6, points({0, 60}, {1, 1})}.text() +
            Line{-7, points({0, 70}, {1, 1})}.text());
  std::vector<float> many(22, 1.0f);
  const std::string cards =
      "C  DIVISION LINES\n" + card("(A2,I6)", "NC", 6) + "C\n" +
      // the third record of the deck (number 7), whatever its number
      card("(A2,I6,I8,1(9F8.2))", "DV", 3, 2, 20.0f, 40.0f, 0.5f, 0.25f) +
      // eleven lines: more than a section can split into; the record is read and dropped
      card("(A2,I6,I8,1(9F8.2))", "DV", 1, 11, textio::seq(many.data(), 22)) +
      // the second record: only its first section gets the lines
      card("(A2,I6,I8,1(9F8.2))", "DV", 2, 1, 33.0f, 0.0f) +
      card("(A2,I6,I8,1(9F8.2))", "DV", 1, 0) +              // none: the default line stays
      card("(A2,I6,I8,1(9F8.2))", "DV", 9, 1, 9.0f, 0.0f) +  // no record 9: ignored
      card("(A2,I6,I8,1(9F8.2))", "DV", 1, -2);
  u.io.add_memory_file("card.dat", cards);
  READCRO(m);

  EXPECT_EQ(m.NDIV1(1, 2), 2);
  EXPECT_EQ(m.DL1(1, 2, 1), 20.0f);
  EXPECT_EQ(m.DL1(1, 2, 2), 40.0f);
  EXPECT_EQ(m.DL1(1, 2, 3), 0.5f);
  EXPECT_EQ(m.DL1(1, 2, 4), 0.25f);
  EXPECT_EQ(m.NDIV1(2, 1), 1);
  EXPECT_EQ(m.DL1(2, 1, 1), 33.0f);
  EXPECT_EQ(m.NDIV1(3, 1), 1);
  EXPECT_EQ(m.DL1(3, 1, 1), 60.0f);  // same record, later section: the default line
  EXPECT_EQ(m.NDIV1(1, 1), 1);
  EXPECT_EQ(m.DL1(1, 1, 1), 50.0f);
  const std::string out = listing();
  EXPECT_NE(out.find(error_line(err::DivisionLinesOverCapacity.no, 10, 1, 11.0f)),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(error_line(err::DivisionLinesOverCapacity.no, 10, 1, -2.0f)),
            std::string::npos)
      << out;
  EXPECT_EQ(m.NERR, 2);
  EXPECT_EQ(echo().find("DV"), std::string::npos);  // "card.dat" is not echoed
}

TEST_F(ReadCro, ListsTheSectionsOfTheOutputPointsOnce) {
  Model& m = network(Release::v38, {{1, 2}, {1}});
  m.IXSPR = 1;
  m.NTEXT = 3;
  m.ITEXL(1) = 1, m.ITEXI(1) = 2;
  m.ITEXL(2) = 2, m.ITEXI(2) = 1;
  m.ITEXL(3) = 1, m.ITEXI(3) = 2;
  testing::set_clock(m, 2, 12.0f);
  m.DTSED = 0.5f;
  m.UPD = 24.0f;
  main_deck(Line{1, points({0, 10}, {5, 4})}.text() +
            Line{-2, points({0, 1, 2, 3, 4, 5}, {9, 8, 7, 6, 5, 4})}.text());
  READCRO(m);
  EXPECT_EQ(u.io.output(kSectionListing),
            // links from the last, sections from the upstream end
            " sect no.=     1and now itime =     2time=   24.00\n"
            "       2       1       211088.00  100.00\n"
            "    5.00    0.00    4.00   10.00\n"
            " sect no.=     2and now itime =     2time=   24.00\n"
            "       1       2       6 6336.00  100.00\n"
            "    9.00    0.00    8.00    1.00    7.00    2.00    6.00    3.00    5.00    4.00\n"
            "    4.00    5.00\n");
}

TEST_F(ReadCro, Release36CarriesDivisionLinesAndPierFacesInTheDeck) {
  Model& m = network(Release::v36, {{5, 6, 8}}, kUfac);
  m.ICARD = 1;
  m.IBRID(1, 1) = 1;
  m.IDIA(1, 1) = 2;
  m.IBRID(3, 1) = 1;
  m.IDIA(3, 1) = 301;  // 602 faces: more than a section holds
  std::vector<float> faces(602, 1.0f);
  const std::string pier5 = card("(A2,1(T3,F6.1,9F8.2))", "PR", 2.5f, 3.5f, 7.5f, 8.5f);
  main_deck(Line{5, points({0, 10}, {1, 1})}.header() +
                card("(A2,I6,1(9F8.2))", "DV", 2, 3.0f, 8.0f) + pier5 +
                Line{5, points({0, 10}, {1, 1})}.point_cards() +
                Line{6, points({0, 20}, {1, 1})}.header() +
                card("(A2,I6,1(9F8.2))", "DV", 12, textio::seq(faces.data(), 12)) +
                Line{6, points({0, 20}, {1, 1})}.point_cards() +
                Line{8, points({0, 30}, {1, 1})}.header() + card("(A2,I6,1(9F8.2))", "DV", 0) +
                card("(A2,1(T3,F6.1,9F8.2))", "PR", textio::seq(faces.data(), 602)) +
                Line{8, points({0, 30}, {1, 1})}.point_cards() +
                Line{-9, points({0, 1}, {1, 1})}.header() + card("(A2,I6,1(9F8.2))", "DV", 0) +
                Line{-9, points({0, 1}, {1, 1})}.point_cards(),
            3);
  READCRO(m);

  // Division lines as they stand, for every section of the record.
  EXPECT_EQ(m.NDIV1(1, 1), 2);
  EXPECT_EQ(m.DL1(1, 1, 1), 3.0f);
  EXPECT_EQ(m.DL1(1, 1, 2), 8.0f);
  EXPECT_EQ(m.NDIV1(2, 1), 1);  // twelve lines refused: the default line
  EXPECT_EQ(m.DL1(2, 1, 1), 20.0f / kUfac);
  EXPECT_EQ(m.NDIV1(3, 1), 1);
  // Pier faces divided by the length factor, echoed as read; the oversized list is read
  // and dropped, and the deck stays in step.
  EXPECT_EQ(m.POSB(1, 1, 1), 2.5f / kUfac);
  EXPECT_EQ(m.POSB(1, 1, 4), 8.5f / kUfac);
  EXPECT_EQ(m.POSB(3, 1, 1), 0.0f);
  EXPECT_EQ(m.NPOS(3, 1), 2);
  EXPECT_EQ(m.CROBRA(3, 1, 4), 30.0f / kUfac);
  EXPECT_NE(echo().find(pier5), std::string::npos);
  const std::string out = listing();
  EXPECT_NE(out.find(error_line(err::DivisionLinesOverCapacity.no, 10, 6, 12.0f)),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(error_line(err::PierFacesOverCapacity.no, 600, 8, 602.0f)), std::string::npos)
      << out;
  EXPECT_EQ(m.NERR, 2);
}

// A station factor at or below zero would give a section of no width (every conveyance a
// division by zero) or reversed stations: error 40 names the record, the stations stay as read.
TEST_F(ReadCro, StationFactorNotPositiveIsReported) {
  for (const float factor : {0.0f, -2.0f}) {
    Model& m = network(Release::v38, {{4}});
    Line r{-4, points({0, 10, 20}, {3, 1, 3})};
    r.factor = factor;
    main_deck(r.text());
    READCRO(m);
    EXPECT_NE(listing().find(error_line(err::StationFactorNotPositive.no, 1, -4, factor)),
              std::string::npos)
        << listing();
    EXPECT_EQ(m.NERR, 1);
    EXPECT_EQ(m.CROBRA(1, 1, 4), 10.0f);
    EXPECT_EQ(m.CROBRA(1, 1, 5), 20.0f);
  }
}

TEST_F(ReadCro, RecordsAndPointsBeyondTheCapacityAreReportedNotStored) {
  // 1001 records: the last is read and dropped, and named in the report.
  {
    Model& m = network(Release::v38, {{1}});
    std::string deck;
    for (int k = 1; k <= 1000; ++k) deck += Line{k, points({0, 1}, {1, 1})}.text();
    main_deck(deck + Line{-1001, points({0, 1}, {1, 1})}.text());
    READCRO(m);
    EXPECT_NE(listing().find(error_line(err::XsecRecordsOverCapacity.no, 1000, -1001, 1001.0f)),
              std::string::npos);
    EXPECT_EQ(m.NERR, 1);
    EXPECT_EQ(m.NSEC(1, 1), 1);
  }
  // 601 points in a record: 600 kept; a section holds 597 of them. A negative count reads
  // no points and gives a section without points.
  {
    Model& m = network(Release::v38, {{4, 2}});
    std::vector<float> sta, elev;
    for (int p = 0; p < 601; ++p) {
      sta.push_back(static_cast<float>(p));
      elev.push_back(static_cast<float>(p % 7));
    }
    Line neg{2, {}};
    neg.np = -4;
    main_deck(Line{4, points(sta, elev)}.text() + neg.text() +
              Line{-3, points({0, 1}, {1, 1})}.text());
    READCRO(m);
    const std::string out = listing();
    EXPECT_NE(out.find(error_line(err::XsecPointsOverCapacity.no, 600, 4, 601.0f)),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(error_line(err::XsecPointsOverCapacity.no, 597, 4, 600.0f)),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(error_line(err::XsecPointsOverCapacity.no, 600, 2, -4.0f)),
              std::string::npos)
        << out;
    EXPECT_EQ(m.NERR, 3);
    EXPECT_EQ(m.NPOS(1, 1), 597);
    EXPECT_EQ(m.CROBRA(1, 1, 599), 596.0f);
    EXPECT_EQ(m.CROBRA(1, 1, 600), 597.0f);  // the right wall in the last cell
    EXPECT_EQ(m.BOTBRA(1, 1, 600), 99999.0f);
    EXPECT_EQ(m.NPOS(2, 1), 0);
    EXPECT_EQ(m.BOTBRA(2, 1, 2), 99999.0f);
    EXPECT_EQ(m.BOTBRA(2, 1, 3), 99999.0f);
    EXPECT_EQ(m.TALWEG(2, 1), 9999.0f);
    EXPECT_EQ(m.NDIV1(2, 1), 1);
    EXPECT_EQ(m.DL1(2, 1, 1), 0.0f);
  }
}

}  // namespace
}  // namespace corvala
