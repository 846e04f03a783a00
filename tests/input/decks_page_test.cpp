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
#include "driver/point_series.h"
#include "driver/print_times.h"
#include "driver/rating.h"
#include "driver/startup.h"
#include "hydraulics/network/frict1.h"
#include "hydraulics/network/grain_roughness.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/lateral_inflow.h"
#include "hydraulics/network/regime_roughness.h"
#include "hydraulics/network/relative_roughness.h"
#include "hydraulics/network/roughness.h"
#include "hydraulics/network/suspended_inflow.h"
#include "input/addbridge.h"
#include "input/bounds.h"
#include "input/points.h"
#include "input/readcro.h"
#include "input/readrock.h"
#include "input/readsed.h"
#include "input/sedred.h"
#include "input/topolo.h"
#include "sediment/formulas/ackers1973.h"
#include "sediment/formulas/ashida1983.h"
#include "sediment/formulas/brownlie1981.h"
#include "sediment/formulas/enghans1967.h"
#include "sediment/formulas/kalinske1947.h"
#include "sediment/formulas/laursen1958.h"
#include "sediment/formulas/myptmu1948.h"
#include "sediment/formulas/parker1990.h"
#include "sediment/formulas/schoklitch1935.h"
#include "sediment/formulas/toffaleti1968.h"
#include "sediment/formulas/transport.h"
#include "sediment/formulas/vanrijn1984.h"
#include "sediment/formulas/wu2000_bed.h"
#include "sediment/formulas/yang1973_1984.h"
#include "sediment/suspended/disper.h"
#include "support/model_fixture.h"
#include "support/options_page.h"
#include "textio/layout.h"
#include "textio/record.h"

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

// ---- what the other pages copy from the program ------------------------------------------

std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The first code block (indented lines) after the line containing `after` on a page.
std::vector<std::string> block_after(const std::string& page, const std::string& after) {
  std::istringstream in(page.substr(page.find(after)));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) {
    const bool code = line.rfind("    ", 0) == 0;
    if (code) out.push_back(line.substr(4));
    if (!code && !out.empty()) break;
  }
  return out;
}

// The file list of the first case is the example's, names only (a role note within columns
// 1-20 would become part of a name), and the point-series header of the outputs page is the
// line the program writes.
TEST(DecksPage, OtherPagesShowWhatTheProgramReadsAndWrites) {
  const std::filesystem::path root(CORVALA_SOURCE_DIR);
  const std::vector<std::string> list =
      block_after(read_file(root / "docs" / "first-case.md"), "`first.lst`, one name a record");
  std::vector<std::string> example;
  std::istringstream names(read_file(root / "examples" / "first_case" / "first.lst"));
  for (std::string l; std::getline(names, l);) example.push_back(l);
  EXPECT_EQ(list, example);
  const std::vector<std::string> series =
      block_after(read_file(root / "docs" / "outputs.md"), "## Point series files");
  ASSERT_FALSE(series.empty());
  EXPECT_EQ(series.front(), textio::format_record(kPointHeaderLayout, kPointHeaderLabel).front());
}

// ---- the option tables of docs/options.md, against the program's own tables -------------

// The routines a row may name, by their name as the page writes it.
#define ROUTINE(f) \
  { "`" #f "`", f }
const std::map<std::string, TransportFormula> kTransportRoutines = {
    ROUTINE(YANG1973_1984),
    ROUTINE(ACKERS1973),
    ROUTINE(ENGHANS1967),
    ROUTINE(MYPTMU1948),
    ROUTINE(VANRIJN1984_1985),
    ROUTINE(VANRIJN1984),
    ROUTINE(SCHOKLITCH1935),
    ROUTINE(TOFFALETI1968),
    ROUTINE(LAURSEN1958),
    ROUTINE(BROWNLIE1981),
    ROUTINE(PARKER1990),
    ROUTINE(WU2000_TOTAL),
    ROUTINE(PARKERENGHANS),
    ROUTINE(YANG1979_1984),
    ROUTINE(ENGHANS1972),
    ROUTINE(ACKERS_HR1990),
    ROUTINE(SCHOKLITCH1943),
    ROUTINE(ASHIDA1983),
    ROUTINE(SCHOK),
    ROUTINE(WU2000_BED),
    ROUTINE(WILCOCKCROWE2003),
    ROUTINE(YELLOW1996),
    ROUTINE(KALINSKE1947),
    ROUTINE(ROTTNER1959),
    ROUTINE(WANGPARKER_MYPTMU2006),
    ROUTINE(LAURSEN_MADDEN1993),
};
const std::map<std::string, RoughnessFormula> kRoughnessRoutines = {
    ROUTINE(FRICT1),      ROUTINE(LIMERINOS), ROUTINE(EINSTEIN),     ROUTINE(LANE),
    ROUTINE(MAYERPETER),  ROUTINE(HUANGTYPE), ROUTINE(STRICKLER),    ROUTINE(BRUSCHIN),
    ROUTINE(JARRETT),     ROUTINE(LEOPOLD),   ROUTINE(SANLUISRIVER), ROUTINE(BRAY),
    ROUTINE(AHMAD),       ROUTINE(BLODGETT),  ROUTINE(ROBINSON),     ROUTINE(BARNES),
    ROUTINE(DIETER),      ROUTINE(BROWNLIE),  ROUTINE(BENCHIEYEN),   ROUTINE(AHMET),
    ROUTINE(ENGINEERING),
};
#undef ROUTINE

// Every transport code the program has a formula for has a row naming that formula's routine,
// and no row names a code without one.
TEST(OptionsPage, TransportFormulasNameTheRoutineOfTheirCode) {
  const std::vector<testing::OptionRow> rows = testing::option_rows("(`ISEDL`)");
  ASSERT_FALSE(rows.empty());
  for (int code = -1; code <= kTransportCodes + 2; ++code)
    EXPECT_EQ(testing::page_names(rows, code), transport_formula(code) != nullptr) << code;
  for (const testing::OptionRow& r : rows) {
    SCOPED_TRACE(r.cells.front());
    ASSERT_EQ(r.lo, r.hi) << "one code a row";
    ASSERT_GE(r.cells.size(), 6u);
    const auto named = kTransportRoutines.find(r.cells[1]);
    ASSERT_NE(named, kTransportRoutines.end()) << r.cells[1];
    EXPECT_EQ(transport_formula(r.lo), named->second);
    for (const std::string& c : r.cells) EXPECT_FALSE(c.empty()) << "a cell left blank";
  }
}

class OptionsPageRoughness : public testing::SharedModel {};

// Code 0 keeps the deck's roughness; every other code the program has a formula for names its
// routine (release 3.8's), and no row names a code without one.
TEST_F(OptionsPageRoughness, RoughnessFormulasNameTheRoutineOfTheirCode) {
  const Model& m = fresh(Release::v38);
  const std::vector<testing::OptionRow> rows = testing::option_rows("(`IFFACT`)");
  ASSERT_FALSE(rows.empty());
  for (int code = -1; code <= kRoughnessCodes + 2; ++code)
    EXPECT_EQ(testing::page_names(rows, code), code == 0 || roughness_formula(m, code) != nullptr)
        << code;
  for (const testing::OptionRow& r : rows) {
    SCOPED_TRACE(r.cells.front());
    ASSERT_GE(r.cells.size(), 3u);
    if (r.lo == 0) continue;
    const auto named = kRoughnessRoutines.find(r.cells[1]);
    ASSERT_NE(named, kRoughnessRoutines.end()) << r.cells[1];
    EXPECT_EQ(roughness_formula(m, r.lo), named->second);
  }
}

// Each process option's row marks the blocks the suspended step runs for it, and only those.
TEST(OptionsPage, ProcessOptionsMarkTheBlocksTheyRun) {
  const std::vector<testing::OptionRow> rows = testing::option_rows("(`IPROC`)");
  ASSERT_FALSE(rows.empty());
  const ProcessBlock blocks[] = {ProcessBlock::advection, ProcessBlock::dispersion,
                                 ProcessBlock::transverse, ProcessBlock::bed_exchange};
  for (int code = -1; code <= 17; ++code) {
    bool runs = false;
    for (ProcessBlock b : blocks) runs = runs || process_includes(code, b);
    EXPECT_EQ(testing::page_names(rows, code), runs) << code;
  }
  for (const testing::OptionRow& r : rows) {
    SCOPED_TRACE(r.cells.front());
    ASSERT_EQ(r.cells.size(), 5u);
    for (std::size_t b = 0; b < 4; ++b)
      EXPECT_EQ(r.cells[b + 1] == "x", process_includes(r.lo, blocks[b])) << "block " << b + 1;
  }
}

// The page's reading of an option table.
TEST(OptionsPage, RowsNameTheirCodes) {
  const std::vector<testing::OptionRow> rows = testing::option_rows("(`ITRIB`)");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].names(1) && rows[0].names(1000) && !rows[0].names(0));
  EXPECT_TRUE(rows[1].names(0) && !rows[1].names(1) && !rows[1].names(-1));
  EXPECT_TRUE(rows[2].names(-1) && rows[2].names(-1000) && !rows[2].names(0));
  EXPECT_TRUE(testing::option_rows("(`NO SUCH OPTION`)").empty());
}

}  // namespace
}  // namespace corvala
