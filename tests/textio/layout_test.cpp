// Every layout written in the source parses, so that a malformed layout in a rarely printed
// table fails here rather than in a user's run; where the items written after a layout are
// plainly integers, reals or texts, they must meet fields of their kind.
#include "textio/layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "textio/stop.h"

namespace corvala::textio {
namespace {

namespace fs = std::filesystem;

// A string literal of the source (adjacent literals joined), with the text that follows it.
struct Literal {
  std::string file;
  int line;
  std::string text;
  std::size_t end;  // offset just past the last quote in the source
};

// The string literals of C++ source `src`, comments and character literals skipped.
std::vector<Literal> string_literals(const std::string& file, const std::string& src) {
  std::vector<Literal> out;
  std::size_t i = 0;
  int line = 1;
  bool joinable = false;  // only blanks and comments since the last literal
  auto newline_count = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) line += src[k] == '\n';
  };
  while (i < src.size()) {
    const char c = src[i];
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      const std::size_t e = src.find('\n', i);
      i = e == std::string::npos ? src.size() : e;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      const std::size_t e = src.find("*/", i + 2);
      const std::size_t to = e == std::string::npos ? src.size() : e + 2;
      newline_count(i, to);
      i = to;
    } else if (c == '\'') {
      // A character literal (a digit separator stands between digits and is no literal).
      if (i > 0 && std::isalnum(static_cast<unsigned char>(src[i - 1]))) {
        ++i;
        continue;
      }
      ++i;
      while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
      ++i;
      joinable = false;
    } else if (c == '"') {
      const int at = line;
      std::string text;
      ++i;
      while (i < src.size() && src[i] != '"') {
        if (src[i] == '\\' && i + 1 < src.size()) {
          const char e = src[i + 1];
          text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          i += 2;
        } else {
          text += src[i++];
        }
      }
      ++i;
      if (joinable && !out.empty()) {
        out.back().text += text;
        out.back().end = i;
      } else {
        out.push_back({file, at, text, i});
      }
      joinable = true;
    } else {
      if (c == '\n') ++line;
      if (!std::isspace(static_cast<unsigned char>(c))) joinable = false;
      ++i;
    }
  }
  return out;
}

// The kinds of the data fields of one pass through a layout, repeat counts applied.
std::vector<Op> field_kinds(const Layout& lay) {
  std::vector<Op> kinds;
  struct Open {
    int32_t begin, left;
  };
  std::vector<Open> open;
  for (int32_t pc = 0;; ++pc) {
    const Ins& in = lay.at(pc);
    if (in.op == Op::Stop) break;
    if (in.data()) kinds.push_back(in.op);
    if (in.op == Op::Begin) open.push_back({pc, in.w});
    if (in.op == Op::End) {
      if (--open.back().left > 0) {
        pc = open.back().begin;
      } else {
        open.pop_back();
      }
    }
  }
  return kinds;
}

// The arguments after a layout in a call (split at top-level commas up to the call's closing
// parenthesis); none when the literal is not followed by a comma.
std::vector<std::string> items_after(const std::string& src, std::size_t end) {
  std::vector<std::string> items;
  std::size_t i = end;
  while (i < src.size() && std::isspace(static_cast<unsigned char>(src[i]))) ++i;
  if (i >= src.size() || src[i] != ',') return items;
  ++i;
  int depth = 0;
  std::string cur;
  for (; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '"') {  // a text item: keep it whole
      const std::size_t e = src.find('"', i + 1);
      cur += src.substr(i, e - i + 1);
      i = e;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) {
      items.push_back(cur);
      cur.clear();
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) cur += c;
  }
  if (!cur.empty()) items.push_back(cur);
  return items;
}

enum class Kind { integer, real, text, one, unknown };

// A variable of the model state: the kind of its values, and whether it is an array.
struct StateVar {
  Kind kind;
  bool array;
};
using StateVars = std::map<std::string, StateVar>;

Kind kind_of_type(const std::string& type) {
  if (type == "float" || type == "double") return Kind::real;
  if (type == "int32_t") return Kind::integer;
  if (type.rfind("Text<", 0) == 0) return Kind::text;
  return Kind::one;
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier at `at` (empty when none) and the position after it.
std::string word_at(const std::string& s, std::size_t& at) {
  const std::size_t from = at;
  while (at < s.size() && is_word_char(s[at])) ++at;
  return s.substr(from, at - from);
}

// A value type of the state ("float", "int32_t", "Text<8>", ...) at `at`, or empty.
std::string value_type_at(const std::string& s, std::size_t& at) {
  for (const char* t : {"float", "double", "int32_t", "bool"}) {
    const std::size_t n = std::strlen(t);
    if (s.compare(at, n, t) == 0 && (at + n >= s.size() || !is_word_char(s[at + n]))) {
      at += n;
      return t;
    }
  }
  if (s.compare(at, 5, "Text<") == 0) {
    const std::size_t e = s.find('>', at);
    if (e == std::string::npos) return {};
    const std::string t = s.substr(at, e + 1 - at);
    at = e + 1;
    return t;
  }
  return {};
}

// The variables declared in the records of the model state (m.NAME), from their headers:
// "T NAME;" a scalar, "Array<T, ...> NAME;" an array of T.
StateVars state_vars(const std::vector<fs::path>& headers) {
  StateVars vars;
  for (const fs::path& h : headers) {
    std::ifstream in(h);
    std::string line;
    while (std::getline(in, line)) {
      std::size_t i = line.find_first_not_of(' ');
      if (i == std::string::npos) continue;
      std::string type = value_type_at(line, i);
      bool array = false;
      if (type.empty()) {
        if (word_at(line, i).empty() || i >= line.size() || line[i] != '<') continue;
        ++i;
        type = value_type_at(line, i);
        if (type.empty()) continue;
        int depth = 1;  // to the '>' that closes the array's template
        for (; i < line.size() && depth > 0; ++i)
          depth += line[i] == '<' ? 1 : line[i] == '>' ? -1 : 0;
        if (depth != 0) continue;
        array = true;
      }
      if (i >= line.size() || line[i] != ' ') continue;
      i = line.find_first_not_of(' ', i);
      if (i == std::string::npos) continue;
      const std::string name = word_at(line, i);
      if (name.empty() || i >= line.size() || line[i] != ';') continue;
      vars[name] = {kind_of_type(type), array};
    }
  }
  return vars;
}

// What an item plainly is, from its spelling and the declarations of the state; `one` a
// single value of a kind not told here, `unknown` anything that may stand for several.
Kind kind_of(const std::string& item, const StateVars& vars = {}) {
  if (item.rfind("m.", 0) == 0) {
    std::size_t i = 2;
    const auto v = vars.find(word_at(item, i));
    if (v == vars.end()) return Kind::unknown;
    const bool element = i < item.size() && item[i] == '(' && item.back() == ')';
    if (!element && i != item.size()) return Kind::unknown;  // a call on it, or more
    if (v->second.array != element) return Kind::unknown;    // a whole array: several items
    return v->second.kind;
  }
  if (item.rfind("static_cast<float>(", 0) == 0 || item.rfind("static_cast<double>(", 0) == 0)
    return Kind::real;
  if (item.rfind("static_cast<int32_t>(", 0) == 0 || item.rfind("static_cast<int>(", 0) == 0)
    return Kind::integer;
  if (!item.empty() && item.front() == '"') return Kind::text;
  bool digits = !item.empty();
  bool real = false;
  for (std::size_t k = item.front() == '-' ? 1 : 0; k < item.size(); ++k) {
    const char c = item[k];
    if (c == '.' || c == 'e' || c == 'E' || c == 'f' || c == '+' || c == '-') {
      real = true;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      digits = false;
    }
  }
  if (digits) return real ? Kind::real : Kind::integer;
  return Kind::unknown;
}

bool fits(Kind k, Op op) {
  switch (k) {
    case Kind::integer:
      return op == Op::I || op == Op::G;
    case Kind::real:
      return op == Op::F || op == Op::E || op == Op::G;
    case Kind::text:
      return op == Op::A;
    default:
      return true;
  }
}

TEST(LayoutLiterals, EveryLayoutInTheSourceParsesAndMeetsItsItems) {
  const fs::path root = fs::path(CORVALA_SOURCE_DIR) / "src";
  std::vector<fs::path> state_headers;
  for (const auto& e : fs::directory_iterator(root / "state"))
    if (e.path().extension() == ".h") state_headers.push_back(e.path());
  const StateVars vars = state_vars(state_headers);
  ASSERT_EQ(vars.at("TALWEG").kind, Kind::real);
  ASSERT_EQ(vars.at("NODES").kind, Kind::integer);
  int layouts = 0;
  int checked_items = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string src = buf.str();
    const std::string rel = fs::relative(entry.path(), CORVALA_SOURCE_DIR).string();
    for (const Literal& lit : string_literals(rel, src)) {
      if (lit.text.size() < 2 || lit.text.front() != '(' || lit.text.back() != ')') continue;
      SCOPED_TRACE(lit.file + ":" + std::to_string(lit.line) + " " + lit.text);
      ++layouts;
      Layout lay;
      try {
        lay = Layout::parse(lit.text);
      } catch (const StopRun& s) {
        ADD_FAILURE() << s.message;
        continue;
      }
      // The items of one pass, in order, as far as each one is plainly a single value.
      const std::vector<Op> kinds = field_kinds(lay);
      const std::vector<std::string> items = items_after(src, lit.end);
      if (!items.empty()) {
        EXPECT_TRUE(lay.has_data()) << "items written to a layout without fields";
      }
      for (std::size_t k = 0; k < items.size() && k < kinds.size(); ++k) {
        const Kind kind = kind_of(items[k], vars);
        if (kind == Kind::unknown) break;
        if (kind == Kind::one) continue;
        ++checked_items;
        EXPECT_TRUE(fits(kind, kinds[k])) << "item " << k + 1 << " (" << items[k] << ")";
      }
    }
  }
  // The scan really finds the layouts of the readers and printers.
  EXPECT_GT(layouts, 100);
  EXPECT_GT(checked_items, 50);
}

// The scanner itself: joined literals, comments, character literals and the items after.
TEST(LayoutLiterals, ScannerFindsJoinedLiteralsAndTheirItems) {
  const std::string src =
      "// \"(I5)\" in a comment\n"
      "char q = '\"';\n"
      "write(io, 4, \"(1X,I5,\"\n"
      "             \"F8.2)\", static_cast<int32_t>(n), 0.5f);\n"
      "/* \"(A)\" */ int x = 1'000;\n";
  const std::vector<Literal> lits = string_literals("s.cpp", src);
  ASSERT_EQ(lits.size(), 1u);
  EXPECT_EQ(lits[0].text, "(1X,I5,F8.2)");
  EXPECT_EQ(lits[0].line, 3);
  const std::vector<std::string> items = items_after(src, lits[0].end);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(kind_of(items[0]), Kind::integer);
  EXPECT_EQ(kind_of(items[1]), Kind::real);
  const StateVars vars = {{"Y", {Kind::real, true}}, {"NODES", {Kind::integer, false}}};
  EXPECT_EQ(kind_of("m.Y(I,L)", vars), Kind::real);
  EXPECT_EQ(kind_of("m.Y", vars), Kind::unknown);  // the whole array: several items
  EXPECT_EQ(kind_of("m.NODES", vars), Kind::integer);
  EXPECT_EQ(kind_of("m.other(1)", vars), Kind::unknown);
  const std::vector<Op> kinds = field_kinds(Layout::parse("(A2,2(I3,F4.1),G8.2)"));
  EXPECT_EQ(kinds, (std::vector<Op>{Op::A, Op::I, Op::F, Op::I, Op::F, Op::G}));
}

}  // namespace
}  // namespace corvala::textio
