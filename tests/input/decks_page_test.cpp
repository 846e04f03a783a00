// The deck reference of the docs (docs/decks.md) against the layouts the readers use: every
// card the page describes names the layout its reader reads it with, and the columns and
// edit descriptors of its field table are those of the layout's first record. A reader whose
// layout changes, or a page that drifts from it, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/main_deck.h"
#include "driver/pier_cards.h"
#include "driver/print_times.h"
#include "driver/rating.h"
#include "driver/startup.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/lateral_inflow.h"
#include "hydraulics/network/suspended_inflow.h"
#include "input/addbridge.h"
#include "input/bounds.h"
#include "input/points.h"
#include "input/readcro.h"
#include "input/readrock.h"
#include "input/readsed.h"
#include "input/sedred.h"
#include "input/topolo.h"
#include "textio/layout.h"

namespace corvala {
namespace {

// The cards of the page, by their heading, with the layout their reader uses.
const std::map<std::string, std::string> kCards = {
    {"Control file `corv.dat`", kFileNameRecord},
    {"File list", kFileNameRecord},
    {"Title cards", kTitleCard},
    {"Output-point count card", kPointCountCard},
    {"Output-point cards", kIntCard},
    {"Dimension card", kIntCard},
    {"Switch card", kIntCard},
    {"Time card", kTimeCard},
    {"Print card", kIntCard},
    {"Control card", kIntCard},
    {"Boundary card", kIntCard},
    {"Iteration card", kIntCard},
    {"Tolerance card", kRealCard},
    {"Constants card", kRealCard},
    {"Link cards", kLinkCard},
    {"Node cards", kNodeCard},
    {"Node link lists", kNodeCard},
    {"First section cards", kSectionCard1},
    {"Second section cards", kSectionCard2},
    {"Cross-section header cards", kSectionHeaderCard},
    {"Point records", kSectionPointCard},
    {"Division-line cards (release 3.6)", kDeckDivisionCard},
    {"Pier-face cards (release 3.6)", kPierFaceCard},
    {"Print-time cards", kPrintTimesCard},
    {"Time-step-change card", kStepChangeCard},
    {"Boundary records", kBoundaryRecord},
    {"Sediment title cards", kSedimentTitleCard},
    {"Scalar cards", kScalarCard},
    {"Size-class cards", kScalarCard},
    {"Bed-material cards", kBedMaterialCard},
    {"Tributary cards", kTributaryCard},
    {"Rating cards", kRatingCard},
    {"Suspended-load title cards", kTitleCard},
    {"Suspended-load section cards", kSuspendedSectionCard},
    {"Suspended-load records", kSuspendedRecord},
    {"Lateral-inflow title cards", kTitleCard},
    {"Lateral count card", kIntCard},
    {"Lateral cards", kLateralCard},
    {"Lateral-inflow records", kLateralRecord},
    {"Division-line count card", kCardFileCount},
    {"Division-line records", kCardFileRecord},
    {"Rock title cards", kRockTitleCard},
    {"Rock-parameter card", kRockParameterCard},
    {"Rock count card", kRockCountCard},
    {"Bridge count card", kBridgeCountCard},
    {"Bridge records (release 3.8)", kBridgeRecord38},
    {"Bridge records (release 3.6)", kBridgeRecord36},
    {"Pier cards (release 3.6)", kPierCard},
};

// A field of a record: its first and last column and its edit descriptor ("F8.2").
struct Field {
  int first, last;
  std::string edit;
  bool operator==(const Field&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Field& f) {
  return o << f.first << "-" << f.last << " " << f.edit;
}

// The data fields of the first record a layout reads, in order.
std::vector<Field> first_record(const std::string& text) {
  const textio::Layout lay = textio::Layout::parse(text);
  std::vector<Field> out;
  std::vector<std::pair<int32_t, int32_t>> groups;  // (Begin, repetitions left)
  int32_t pos = 0;
  for (int32_t pc = 0;;) {
    const textio::Ins& in = lay.at(pc);
    using textio::Op;
    if (in.op == Op::Stop || in.op == Op::Slash) break;
    if (in.op == Op::Begin) {
      groups.emplace_back(pc, in.w);
    } else if (in.op == Op::End) {
      if (--groups.back().second > 0) {
        pc = groups.back().first + 1;
        continue;
      }
      groups.pop_back();
    } else if (in.op == Op::T) {
      pos = in.w - 1;
    } else if (in.op == Op::X) {
      pos += in.w;
    } else if (in.data()) {
      const char* name = in.op == Op::I   ? "I"
                         : in.op == Op::F ? "F"
                         : in.op == Op::E ? "E"
                         : in.op == Op::G ? "G"
                                          : "A";
      std::string edit = name + std::to_string(in.w);
      if (in.op == Op::F || in.op == Op::E || in.op == Op::G) edit += "." + std::to_string(in.d);
      out.push_back({pos + 1, pos + in.w, edit});
      pos += in.w;
    }
    ++pc;
  }
  return out;
}

struct Card {
  std::string layout;
  std::vector<Field> fields;
  std::vector<std::string> bad_rows;
};

// The cards of the page: under each "### " heading, the layout of its "Layout `...`" line and
// the rows of its first table, with "9-80 | 9F8.2" read as nine fields of eight columns.
std::map<std::string, Card> page_cards(const std::string& page) {
  std::map<std::string, Card> cards;
  std::istringstream in(page);
  std::string line, heading;
  bool in_table = false, table_done = false;
  static const std::regex layout_line(R"re(^Layout `([^`]+)`)re");
  static const std::regex row(R"re(^\|\s*(\d+)-(\d+)\s*\|\s*(\d*)([AIFEG])(\d+)(\.\d+)?\s*\|)re");
  while (std::getline(in, line)) {
    if (line.rfind("### ", 0) == 0) {
      heading = line.substr(4);
      const auto paren = heading.find(" (`");
      if (paren != std::string::npos) heading = heading.substr(0, paren);
      in_table = table_done = false;
      continue;
    }
    if (heading.empty()) continue;
    std::smatch s;
    if (std::regex_search(line, s, layout_line) && cards[heading].layout.empty()) {
      cards[heading].layout = s[1];
      continue;
    }
    if (line.rfind("|", 0) != 0) {
      if (in_table) table_done = true;
      in_table = false;
      continue;
    }
    if (table_done) continue;
    in_table = true;
    if (line.find("---") != std::string::npos || line.find("Columns") != std::string::npos)
      continue;
    if (!std::regex_search(line, s, row)) {
      cards[heading].bad_rows.push_back(line);
      continue;
    }
    const int first = std::stoi(s[1]), last = std::stoi(s[2]);
    const int count = s[3].str().empty() ? 1 : std::stoi(s[3]);
    const int width = std::stoi(s[5]);
    const std::string edit = s[4].str() + s[5].str() + s[6].str();
    if (count * width != last - first + 1) {
      cards[heading].bad_rows.push_back(line);
      continue;
    }
    for (int k = 0; k < count; ++k)
      cards[heading].fields.push_back({first + k * width, first + (k + 1) * width - 1, edit});
  }
  return cards;
}

std::string read_page() {
  std::ifstream f(std::filesystem::path(CORVALA_SOURCE_DIR) / "docs" / "decks.md");
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(DecksPage, EveryCardHasTheLayoutAndColumnsOfItsReader) {
  const std::map<std::string, Card> cards = page_cards(read_page());
  for (const auto& [heading, layout] : kCards) {
    SCOPED_TRACE(heading);
    const auto c = cards.find(heading);
    ASSERT_NE(c, cards.end()) << "no section \"### " << heading << "\" on the page";
    EXPECT_EQ(c->second.layout, layout);
    EXPECT_TRUE(c->second.bad_rows.empty()) << c->second.bad_rows.front();
    const std::vector<Field> fields = first_record(layout);
    ASSERT_FALSE(c->second.fields.empty()) << "no field table";
    ASSERT_LE(c->second.fields.size(), fields.size());
    for (std::size_t k = 0; k < c->second.fields.size(); ++k)
      EXPECT_EQ(c->second.fields[k], fields[k]) << "field " << k + 1;
  }
}

// A bound as the page writes it: whole numbers without decimals, others as short as they read.
std::string number(double v) {
  std::ostringstream o;
  if (v == static_cast<double>(static_cast<int64_t>(v)))
    o << static_cast<int64_t>(v);
  else
    o << v;
  return o.str();
}

// The row of the page's table of physical bounds for one entry of the readers' table.
std::string bounds_row(const FieldBound& b) {
  const std::string unit = *b.unit ? std::string(" ") + b.unit : std::string();
  const auto range = [&](double low, double high, bool low_open, bool high_open) {
    std::vector<std::string> parts;
    if (low > -1.0e29) parts.push_back((low_open ? "at or below " : "below ") + number(low) + unit);
    if (high < 1.0e29)
      parts.push_back((high_open ? "at or above " : "above ") + number(high) + unit);
    if (parts.empty()) return std::string("-");
    return parts.size() == 1 ? parts[0] : parts[0] + " or " + parts[1];
  };
  const double low = std::max(b.unlikely_low, b.impossible_low);
  const double high = std::min(b.unlikely_high, b.impossible_high);
  const std::string unlikely = range(low > b.impossible_low ? low : -1.0e30,
                                     high < b.impossible_high ? high : 1.0e30, false, false);
  const char* unjudged = b.unjudged == Unjudged::not_positive ? "0 or less (its default)"
                         : b.unjudged == Unjudged::blank      ? "0 (a blank field)"
                                                              : "-";
  return std::string("| ") + b.name + " | " + b.where + " | " +
         range(b.impossible_low, b.impossible_high, b.lower_open, b.upper_open) + " | " + unlikely +
         " | " + unjudged + " |";
}

TEST(DecksPage, PhysicalBoundsAreThoseOfTheReaders) {
  const std::string page = read_page();
  std::string table;
  for (const FieldBound& b : field_bounds()) table += bounds_row(b) + "\n";
  EXPECT_NE(page.find(table), std::string::npos) << "the page's table of bounds should read:\n"
                                                 << table;
}

// The page's reading of a layout, on layouts of each shape the decks use.
TEST(DecksPage, FirstRecordOfALayout) {
  const struct {
    const char* layout;
    std::vector<Field> fields;
  } cases[] = {
      {"(A2,I6)", {{1, 2, "A2"}, {3, 8, "I6"}}},
      {"(A2,F6.3,G8.2,F8.1)", {{1, 2, "A2"}, {3, 8, "F6.3"}, {9, 16, "G8.2"}, {17, 24, "F8.1"}}},
      {"(A2,I6,I8,(T17,2F8.2))",
       {{1, 2, "A2"}, {3, 8, "I6"}, {9, 16, "I8"}, {17, 24, "F8.2"}, {25, 32, "F8.2"}}},
      {"(A2,1(T3,F6.1,2F8.2))", {{1, 2, "A2"}, {3, 8, "F6.1"}, {9, 16, "F8.2"}, {17, 24, "F8.2"}}},
      {"(A2,2A8)", {{1, 2, "A2"}, {3, 10, "A8"}, {11, 18, "A8"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(first_record(c.layout), c.fields) << c.layout;
}

}  // namespace
}  // namespace corvala
