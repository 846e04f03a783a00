// The option tables of docs/options.md, read as the page gives them: under the "## " heading
// that names an option (such as "(`IPROC`)"), the rows of its first table. The first cell of a
// row names the codes it describes: "7", "1 or more" or "negative".
#pragma once

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvala::testing {

struct OptionRow {
  int lo, hi;                      // the codes of the row
  std::vector<std::string> cells;  // every cell, trimmed, the first included
  bool names(int code) const { return code >= lo && code <= hi; }
};

inline std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The rows of the option table under the heading that contains `option`; a row whose first
// cell is no code gets lo > hi, so that it names none.
inline std::vector<OptionRow> option_rows(const std::string& option) {
  std::ifstream f(std::filesystem::path(CORVALA_SOURCE_DIR) / "docs" / "options.md");
  std::vector<OptionRow> rows;
  bool under = false, in_table = false;
  for (std::string line; std::getline(f, line);) {
    if (line.rfind("## ", 0) == 0) {
      if (under) break;
      under = line.find(option) != std::string::npos;
      continue;
    }
    if (!under) continue;
    if (line.rfind("|", 0) != 0) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    if (line.find("---") != std::string::npos || line.find("| Code |") == 0) continue;
    OptionRow r{1, 0, {}};
    std::istringstream cells(line.substr(1));
    for (std::string c; std::getline(cells, c, '|');) r.cells.push_back(trimmed(c));
    const std::string& first = r.cells.empty() ? "" : r.cells.front();
    if (first == "negative") {
      r.lo = INT_MIN, r.hi = -1;
    } else if (!first.empty() && first.find_first_not_of("0123456789") != 0) {
      const int n = std::stoi(first);
      const bool upward = first.find(" or more") != std::string::npos;
      if (upward || first.find_first_not_of("0123456789") == std::string::npos)
        r.lo = n, r.hi = upward ? INT_MAX : n;
    }
    rows.push_back(r);
  }
  return rows;
}

// Whether some row of `rows` names `code`.
inline bool page_names(const std::vector<OptionRow>& rows, int code) {
  for (const OptionRow& r : rows)
    if (r.names(code)) return true;
  return false;
}

}  // namespace corvala::testing
