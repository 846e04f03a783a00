// The message page of the docs (docs/messages.md) against the table of numbered errors and
// warnings and against every stop of the source: a number or a stop code that the page does
// not give, or gives without its meaning, or that no longer exists, fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/error_numbers.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The rows of the tables of a markdown page, by the "## " heading above them: each row's cells
// trimmed, "\|" read as "|"; header rows and rules are left out.
std::map<std::string, std::vector<std::vector<std::string>>> table_rows(const std::string& page) {
  std::map<std::string, std::vector<std::vector<std::string>>> rows;
  std::istringstream in(page);
  std::string line, heading;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) heading = line.substr(3);
    if (line.empty() || line[0] != '|') {
      header = true;
      continue;
    }
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
        cell += line[++i];
      } else if (line[i] == '|') {
        const auto b = cell.find_first_not_of(' ');
        const auto e = cell.find_last_not_of(' ');
        cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        cell.clear();
      } else {
        cell += line[i];
      }
    }
    const bool rule = line.find_first_not_of("|-: ") == std::string::npos;
    if (!header && !rule) rows[heading].push_back(cells);
    header = false;
  }
  return rows;
}

// A table row as one line, for the messages of the checks.
std::string joined(const std::vector<std::string>& cells) {
  std::string s = "|";
  for (const std::string& c : cells) s += " " + c + " |";
  return s;
}

// The codes a text of source can stop with: numbers as "1999", stop texts as "`text`". The
// argument of a stop that is neither a number, a string nor a named number of the same text
// goes into `unknown`.
std::set<std::string> stop_codes(const std::string& source, std::vector<std::string>& unknown) {
  std::string text;  // the source without its comments
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) text += line.substr(0, line.find("//")) + "\n";
  static const std::regex call(R"re(\b(stop|stop_text)\(([^()]*)\)|StopRun\{([^,}]*)|\bfail\()re");
  static const std::regex number(R"re(\s*(\d+)\s*)re");
  static const std::regex quoted(R"re(\s*"([^"]*)"\s*)re");
  static const std::regex named(R"re(\s*(k\w+)\s*)re");
  std::set<std::string> codes;
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    const std::smatch& c = *it;
    const std::string arg = c[2].matched ? c[2].str() : c[3].str();
    std::smatch v, n;
    if (c[0].str().rfind("fail(", 0) == 0) {
      codes.insert("1");  // a failure with its message
    } else if (std::regex_match(arg, v, number)) {
      codes.insert(v[1]);
    } else if (c[1] == "stop_text" && std::regex_match(arg, v, quoted)) {
      codes.insert("`" + v[1].str() + "`");
    } else if (std::regex_match(arg, v, named) &&
               std::regex_search(text, n, std::regex("\\b" + v[1].str() + R"re(\s*=\s*(\d+))re"))) {
      codes.insert(n[1]);
    } else {
      unknown.push_back(c[0]);
    }
  }
  return codes;
}

TEST(MessagesPage, GivesEveryNumberOfTheTableWithItsKindAndMeaning) {
  const auto rows = table_rows(read_file(fs::path(CORVALA_SOURCE_DIR) / "docs" / "messages.md"));
  std::multiset<std::string> table, page;
  for (const ErrorNumber& e : kErrorNumbers) {
    const std::string no = std::to_string(e.no);
    if (e.kind == Severity::Warning) {
      table.insert(joined({no, e.meaning}));
    } else {
      table.insert(joined({no, e.kind == Severity::Fatal ? "fatal" : "error", e.meaning}));
    }
  }
  for (const char* heading : {"Warnings", "Errors"}) {
    ASSERT_TRUE(rows.contains(heading)) << heading;
    for (const auto& cells : rows.at(heading)) page.insert(joined(cells));
  }
  for (const std::string& r : table)
    if (page.count(r) < table.count(r)) ADD_FAILURE() << "not on the page: " << r;
  for (const std::string& r : page)
    if (table.count(r) < page.count(r)) ADD_FAILURE() << "not in the table: " << r;
}

TEST(MessagesPage, GivesEveryStopCodeOfTheSource) {
  const fs::path root = fs::path(CORVALA_SOURCE_DIR);
  std::set<std::string> source;
  for (const auto& f : fs::recursive_directory_iterator(root / "src")) {
    const fs::path& p = f.path();
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    if (p.parent_path().filename() == "textio" && p.stem() == "stop") continue;  // the mechanism
    std::vector<std::string> unknown;
    source.merge(stop_codes(read_file(p), unknown));
    for (const std::string& u : unknown)
      ADD_FAILURE() << p << ": a stop whose code is not written out: " << u;
  }
  std::set<std::string> page;
  const auto rows = table_rows(read_file(root / "docs" / "messages.md"));
  ASSERT_TRUE(rows.contains("Stop codes"));
  for (const auto& cells : rows.at("Stop codes")) {
    EXPECT_EQ(cells.size(), 2u) << joined(cells);
    if (cells.size() < 2 || cells[1].empty()) ADD_FAILURE() << "no meaning: " << joined(cells);
    if (!cells.empty()) page.insert(cells[0]);
  }
  for (const std::string& c : source)
    if (!page.contains(c)) ADD_FAILURE() << "stop " << c << " is not on the page";
  for (const std::string& c : page)
    if (!source.contains(c)) ADD_FAILURE() << "stop " << c << " is on the page but in no source";
}

TEST(MessagesPage, ReadsTheStopsOfASource) {
  struct Case {
    std::string source;
    std::set<std::string> codes;
    std::size_t unknown;
  };
  const Case cases[] = {
      {"if (x) textio::stop(1999);\n  stop( 777 );", {"1999", "777"}, 0},
      {"constexpr int32_t kBankAreaStop = 2999;\nif (a) textio::stop(kBankAreaStop);", {"2999"}, 0},
      {R"(textio::stop_text("3000"); stop_text("nu1.gt.itexil");)",
       {"`3000`", "`nu1.gt.itexil`"},
       0},
      {R"(throw textio::StopRun{1984, "", line}; textio::fail("no file");)", {"1984", "1"}, 0},
      {"// stop(1234) is not called\n", {}, 0},
      {"textio::stop(code); stop(kUnnamed); stop_text(text);", {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::string> unknown;
    EXPECT_EQ(stop_codes(c.source, unknown), c.codes);
    EXPECT_EQ(unknown.size(), c.unknown);
  }
}

TEST(MessagesPage, ReadsTableRowsUnderTheirHeading) {
  const auto rows = table_rows(
      "# Page\n\n## Errors\n\n| No. | Kind | Meaning |\n|---:|---|---|\n"
      "| 76 | error | series above 62: \\|NINQ\\| |\n| 2 | fatal |  x  |\n\n"
      "## Stop codes\n\n| Stop | Meaning |\n|---|---|\n| `3000` | pier |\n");
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<std::vector<std::string>> errors = {{"76", "error", "series above 62: |NINQ|"},
                                                        {"2", "fatal", "x"}};
  EXPECT_EQ(rows.at("Errors"), errors);
  EXPECT_EQ(rows.at("Stop codes"), (std::vector<std::vector<std::string>>{{"`3000`", "pier"}}));
}

}  // namespace
}  // namespace corvala
