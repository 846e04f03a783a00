// River stations too wide for their field widen it, as step numbers and times do, in both
// listings that print them: the print table's STATION (F9.3: 100 km and more on a metric
// deck) and the cross-section listing's station (F8.2 of feet or metres: past 18.94 miles,
// 100 km). Each reads back as the station of the deck's section card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::Folder;
using testing::lines_of;

struct River {
  const char* folder;
  double from;            // added to every station of the deck's section cards
  const char* form;       // the field of the new station (columns 3-8)
  double listing_factor;  // cross-section listing's station per deck unit
};

// The first number of `s` from column `col` (1-based).
double number_at(const std::string& s, std::size_t col) { return std::stod(s.substr(col - 1)); }

TEST(StationField, StationsPastTheirFieldWidenIt) {
  const River rivers[] = {
      // English: ten sections at 20.00 to 21.80 miles (105,600 ft and more)
      {"examples/first_case", 20.0, "%6.2f", 5280.0},
      // metric: fourteen sections 100,000 to 103,250 m from a distant mouth
      {"metric_lateral", 100000.0, "%6.0f", 1.0},
  };
  for (int release : {38, 36}) {
    for (const River& river : rivers) {
      SCOPED_TRACE(std::string(river.folder) + " release " + std::to_string(release));
      Folder f(river.folder);
      const std::string deck_name = Folder::trimmed(f.list().at(0));
      std::string deck;
      std::vector<double> stations;  // as the section cards now give them
      for (std::string l : lines_of(f.read(deck_name))) {
        if (l.rfind("S2", 0) == 0) {
          stations.push_back(river.from + std::stod(l.substr(2, 6)));
          char field[16];
          std::snprintf(field, sizeof field, river.form, stations.back());
          l.replace(2, 6, field);
        }
        if (l.rfind("PR", 0) == 0) l.replace(48, 8, "       1");  // IXSPR: the listing on
        deck += l + "\n";
      }
      f.write_input(deck_name, deck);
      const testing::CaseRun r = testing::run_in(f.dir, release);
      ASSERT_EQ(r.status, 0) << r.console;

      const std::vector<testing::PrintTable> tables =
          testing::print_tables(f.read(Folder::trimmed(f.list().at(1))));
      ASSERT_FALSE(tables.empty());
      for (const testing::PrintTable& t : tables) {
        ASSERT_EQ(t.rows.size(), stations.size());
        for (std::size_t k = 0; k < stations.size(); ++k)
          EXPECT_NEAR(number_at(t.rows[k].line, 14), stations[k], 0.02) << t.rows[k].line;
      }

      // The listing's second line of each section: link, section, points, station, stage.
      const std::string listing = f.read(Folder::trimmed(f.list().at(5)));
      EXPECT_EQ(listing.find('*'), std::string::npos) << listing;
      int lines = 0;
      for (const std::string& l : lines_of(listing)) {
        if (l.size() < 40 || testing::has(l, "sect no.")) continue;
        const int section = std::stoi(l.substr(8, 8));
        if (l.substr(0, 8) != "       1" || section < 1 || section > int(stations.size())) continue;
        const double at = stations[static_cast<std::size_t>(section) - 1] * river.listing_factor;
        EXPECT_NEAR(std::stod(l.substr(24, l.size() - 32)), at, 0.05) << l;
        ++lines;
      }
      EXPECT_GE(lines, 2);
    }
  }
}

}  // namespace
}  // namespace corvala
