// The files of a run, known and checked before any is opened for writing: the control file,
// the file list and every name in it, and the fixed-name files the main deck's switches ask
// for.
#pragma once

#include <optional>
#include <string>

#include "driver/own_outputs.h"
#include "state/file_units.h"
#include "state/model.h"

namespace corvala {

// A name of the file list: the unit it is opened on and its role; an output says how the
// program begins it.
struct ListedFile {
  int unit;
  const char* role;
  std::optional<Output> output;  // none: an input
  bool input() const { return !output.has_value(); }
};
// The first six names of the file list: the files opened at start-up.
inline constexpr ListedFile kStartFiles[6] = {
    {kMainDeck, "main deck", std::nullopt},
    {kMainListing, "main listing", Output::main_listing},
    {kSedimentDeck, "sediment deck", std::nullopt},
    {kSedimentListing, "sediment listing", Output::sediment_listing},
    {kEchoLog, "echo log", Output::echo_log},
    {kSectionListing, "cross-section listing", Output::section_listing}};

// With the file list open on its unit (`list` its name): reads the whole list and takes a
// first look at the main deck's option cards (echoing nothing; both files are set back to
// their first record). Then, before any output is created, it opens every input of the run
// on its unit (the decks read later stay open until their readers come to them), and stops
// the run with a message when the list holds more or fewer names than the main deck needs,
// when an output cannot be created (a blank name, a missing folder), when an output is the
// same file as an input or another output of the run (same name, or
// same file on disk through a link), when an input is missing or no deck, or when an output
// would replace a file that is not empty and that the program did not write as that output.
// When every check has passed, the outputs of an earlier run standing under the outputs'
// names are emptied.
void check_run_files(Model& m, const std::string& list);

// The name of the file list, read from the control file (columns 1-20, trailing blanks
// dropped). Like every name of the file list (read by check_run_files), one that fills all 20
// columns is told on the console and noted for report_long_names: a longer one was cut.
// `record` is the record of the file list, 0 for the control file.
std::string read_file_name(Model& m, int unit, int32_t record);

// Warning 35 on the main listing for every name noted by read_file_name.
void report_long_names(Model& m);

}  // namespace corvala
