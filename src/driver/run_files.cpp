#include "driver/run_files.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/main_deck.h"
#include "driver/pier_cards.h"
#include "driver/startup.h"
#include "input/addbridge.h"
#include "input/errwar.h"
#include "input/readcro.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

using textio::UnitTable;

// As read_file_name; false at the end of the file.
bool try_read_file_name(Model& m, int unit, int32_t record, std::string& name) {
  Text<20> head;
  std::string rest;
  if (!textio::try_read(*m.io, unit, "(A20,A)", head, rest)) return false;
  name = std::string(head.trimmed());
  if (head.c[19] == ' ') return true;
  const std::size_t tail = rest.find_last_not_of(' ');
  const auto length = static_cast<int32_t>(20 + (tail == std::string::npos ? 0 : tail + 1));
  std::ostringstream msg;
  msg << "WARNING NO. " << err::FileNameFillsField.no << ": the name \"" << name << "\" of "
      << (record == 0 ? "the control file" : "the file list, record " + std::to_string(record))
      << " fills all 20 columns";
  if (length > 20) msg << "; the " << length << " characters of its record are cut to 20";
  textio::console(*m.io, msg.str());
  if (m.long_names < kLongNamesHeld) {
    m.long_names = m.long_names + 1;
    m.long_name_record(m.long_names) = record;
    m.long_name_length(m.long_names) = length;
  }
  return true;
}

// The names of the file list after the point series files.
constexpr ListedFile kEndFiles[6] = {
    {kSuspendedDeck, "suspended-load deck", std::nullopt},
    {kConcentrationFile, "concentration file", Output::concentration},
    {kLateralDeck, "lateral-inflow deck", std::nullopt},
    {kStartGradation, "start gradation file", Output::start_gradation},
    {kEndGradation, "end gradation file", Output::end_gradation},
    {kEnvelope, "envelope file", Output::envelope}};

// What the option cards say about the run's files; empty where the look did not get.
struct DeckFiles {
  std::vector<std::string> titles;  // the echo of the title cards, as the echo log begins
  std::optional<int32_t> points;    // output points (none where the reader stops at the count)
  std::optional<int32_t> rock;      // bedrock switch
  std::optional<int32_t> card_file, pier_cards, bridge;
};

// The option cards up to the boundary card, record for record as the option-card reader
// takes them. A card that cannot be read ends the look: the reader stops at the same card.
void look_at_option_cards(UnitTable& io, bool v36, DeckFiles& f) {
  Text<2> tag;
  int32_t v[10] = {};
  int32_t dims[10] = {};
  float time[8] = {};
  const auto card = [&](const char* fmt, auto items) {
    textio::skip_comment(io, kMainDeck);
    textio::read(io, kMainDeck, fmt, tag, items);
  };
  for (int t = 1; t <= 3; ++t) {
    Text<8> words[7];
    const auto w = textio::seq(words, 7);
    textio::read(io, kMainDeck, kTitleCard, tag, w);
    f.titles.push_back(textio::format_record(kTitleCard, tag, w).front());
  }
  int32_t points = 0;
  card(kPointCountCard, textio::seq(&points, 1));
  if (points < 0 || points > JNTEXT) return;  // the reader stops at once
  f.points = points;
  textio::skip_comment(io, kMainDeck);
  for (int32_t k = 1; k <= points; ++k) textio::read(io, kMainDeck, kIntCard, tag, v[0], v[1]);
  card(kIntCard, textio::seq(dims, 10));
  card(kIntCard, textio::seq(v, 9));
  f.rock = dims[8];
  card(kTimeCard, textio::seq(time, v36 ? 7 : 8));
  card(kIntCard, textio::seq(v, v36 ? 8 : 10));
  card(kIntCard, textio::seq(v, v36 ? 6 : 7));
  f.card_file = v36 ? 0 : v[3];
  f.pier_cards = v36 ? v[5] : 0;
  card(kIntCard, textio::seq(v, 6));
  f.bridge = v[5];
}

DeckFiles look_at_main_deck(Model& m, const std::string& name) {
  DeckFiles f;
  UnitTable& io = *m.io;
  io.open(kMainDeck, name, textio::Status::old, kStartFiles[0].role);
  try {
    look_at_option_cards(io, m.release == Release::v36, f);
  } catch (const textio::StopRun&) {
  }
  io.rewind(kMainDeck);
  return f;
}

// The names of the file list as the run reads them; blank records at its end name nothing.
std::vector<std::string> read_list(Model& m) {
  UnitTable& io = *m.io;
  std::vector<std::string> names;
  std::string name;
  while (try_read_file_name(m, kFileList, static_cast<int32_t>(names.size()) + 1, name))
    names.push_back(name);
  while (!names.empty() && names.back().empty()) names.pop_back();
  io.rewind(kFileList);
  return names;
}

struct RunFile {
  std::string name;
  std::string role;
  int record;                    // of the file list; 0 for a fixed name
  int unit;                      // an input's unit, opened before any output (0: none here)
  std::optional<Output> output;  // none: an input, or a name whose role is not known
};

std::string describe(const RunFile& f) {
  std::string s = "the " + f.role + " \"" + f.name + "\"";
  if (f.record > 0) s += " (file list record " + std::to_string(f.record) + ")";
  return s;
}

// Every file the run reads or writes, by what the look at the main deck found.
std::vector<RunFile> plan_files(const std::string& list, const std::vector<std::string>& names,
                                const DeckFiles& f, bool v36) {
  std::vector<RunFile> files = {
      {fixed_file::kControl.name, fixed_file::kControl.role, 0, 0, std::nullopt},
      {list, "file list", 0, 0, std::nullopt}};
  const auto listed = [&](std::size_t r, const ListedFile& l) {
    if (r < names.size())
      files.push_back({names[r], l.role, static_cast<int>(r) + 1, l.unit, l.output});
  };
  const auto input = [&](const FixedFile& file, int unit) {
    files.push_back({file.name, file.role, 0, unit, std::nullopt});
  };
  const auto output = [&](const FixedFile& file, Output kind) {
    files.push_back({file.name, file.role, 0, 0, kind});
  };
  for (std::size_t k = 0; k < 6; ++k) listed(k, kStartFiles[k]);
  if (f.points) {
    const auto points = static_cast<std::size_t>(*f.points);
    for (std::size_t k = 0; k < points; ++k)
      listed(6 + k,
             {kPointSeries + static_cast<int>(k) + 1, "point series file", Output::point_series});
    for (std::size_t k = 0; k < 6; ++k) listed(6 + points + k, kEndFiles[k]);
  } else {
    // The roles past the start-up files are not known: any of them may be an input.
    for (std::size_t r = 6; r < names.size(); ++r)
      listed(r, {0, "file named in the file list", std::nullopt});
  }
  output(fixed_file::kGeometry, Output::updated_sections);
  output(fixed_file::kWsDepth, Output::updated_sections);
  if (f.rock.value_or(0) != 0) {
    input(fixed_file::kRockScour, kRockScour);
    if (!v36) output(fixed_file::kRockLine, Output::rock_line);
    output(fixed_file::kRockLineStart, Output::rock_line_start);
    output(fixed_file::kRockLineEnd, Output::rock_line_end);
  }
  if (f.card_file.value_or(0) != 0) input(fixed_file::kCard, kCardFile);
  if (f.pier_cards.value_or(0) > 0) input(fixed_file::kScourBri, kScourBri);
  if (f.bridge.value_or(0) != 0) {
    input(fixed_file::kBridge, kBridgeFile);
    output(fixed_file::kBridgeOut, Output::bridge_work);
  }
  return files;
}

// A list shorter or longer than the deck needs would shift every later name into another
// role, inputs becoming outputs. Where the output points are not known, the list must at
// least name the files opened before the main deck is read.
void check_list_length(const std::string& list, const std::vector<std::string>& names,
                       const DeckFiles& f) {
  const std::size_t start = std::size(kStartFiles);
  if (!f.points) {
    if (names.size() >= start) return;
    textio::fail("the file list \"" + list + "\" holds " + std::to_string(names.size()) +
                 " names, but a run opens " + std::to_string(start) +
                 " before it reads its main deck");
  }
  const std::size_t needed = 12 + static_cast<std::size_t>(*f.points);
  if (names.size() == needed) return;
  textio::fail("the file list \"" + list + "\" holds " + std::to_string(names.size()) +
               " names, but the main deck \"" + names[0] + "\" needs " + std::to_string(needed) +
               " (12 and one for each of its " + std::to_string(*f.points) + " output points)");
}

void check_one_file_one_role(const UnitTable& io, const std::vector<RunFile>& files) {
  std::vector<std::string> keys;
  for (const RunFile& f : files) keys.push_back(io.identity(f.name));
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (!files[i].output && !files[j].output) continue;
      if (files[i].name.empty() || files[j].name.empty() || keys[i] != keys[j]) continue;
      textio::fail(describe(files[i]) + " and " + describe(files[j]) +
                   " are one file: an output may not replace an input or another output");
    }
  }
}

// Every input is opened (and so checked: present, a regular file, no longer than any deck)
// before any output is created; each stays open on its unit until its reader takes it.
void open_inputs(UnitTable& io, const std::vector<RunFile>& files) {
  for (const RunFile& f : files)
    if (!f.output && f.unit != 0) io.open(f.unit, f.name, textio::Status::old, f.role);
}

// Every output can be created: a blank name or a missing folder stops the run before any
// output is created or emptied, naming its record of the file list and its role.
void check_outputs_can_be_created(const UnitTable& io, const std::vector<RunFile>& files) {
  for (const RunFile& f : files) {
    if (!f.output) continue;
    const std::string why = io.why_not_creatable(f.name);
    if (!why.empty()) textio::fail("cannot create " + describe(f) + ": " + why);
  }
}

// An existing file under an output's name is replaced only when it is empty or begins as
// the program begins that output: a deck or a user's file named there stops the run.
void check_outputs_replace_their_own(const UnitTable& io, const std::vector<RunFile>& files,
                                     const std::vector<std::string>& titles) {
  for (const RunFile& f : files) {
    if (!f.output || f.name.empty()) continue;
    const textio::FileHead h = io.head(f.name, kOutputHeadRecords);
    if (h.kind != textio::FileHead::Kind::file || h.empty) continue;
    if (begins_as_written(*f.output, h.records, titles)) continue;
    textio::fail(describe(f) + " names a file that the program did not write as the " + f.role +
                 ": an output replaces only an empty file or the same output of an earlier run");
  }
}

// Once every check has passed, an output that holds a file of an earlier run is emptied: a
// run that stops early leaves no earlier run's file (the end-of-run files above all) beside
// its own outputs, to be taken for this run's.
void empty_earlier_outputs(UnitTable& io, const std::vector<RunFile>& files) {
  for (const RunFile& f : files)
    if (f.output && !f.name.empty()) io.empty_file(f.name);
}

}  // namespace

void check_run_files(Model& m, const std::string& list) {
  UnitTable& io = *m.io;
  const std::vector<std::string> names = read_list(m);
  DeckFiles f;
  if (!names.empty() && !names[0].empty()) f = look_at_main_deck(m, names[0]);
  check_list_length(list, names, f);
  const std::vector<RunFile> files = plan_files(list, names, f, m.release == Release::v36);
  check_one_file_one_role(io, files);
  check_outputs_can_be_created(io, files);
  open_inputs(io, files);
  check_outputs_replace_their_own(io, files, f.titles);
  empty_earlier_outputs(io, files);
}

std::string read_file_name(Model& m, int unit, int32_t record) {
  std::string name;
  if (!try_read_file_name(m, unit, record, name)) textio::read(*m.io, unit, kFileNameRecord, name);
  return name;
}

void report_long_names(Model& m) {
  for (int32_t k = 1; k <= m.long_names; ++k)
    ERRWAR(m, err::FileNameFillsField, 0, m.long_name_record(k), 0,
           static_cast<float>(m.long_name_length(k)));
}

}  // namespace corvala
