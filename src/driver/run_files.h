// The files of a run, known before any is opened for writing: the control file, the file
// list and every name in it, and the fixed-name files the main deck's switches ask for.
#pragma once

#include <string>

#include "state/file_units.h"
#include "state/model.h"

namespace corvala {

// The first six names of the file list: the files opened at start-up.
struct ListedFile {
  int unit;
  const char* role;
  bool input;
};
inline constexpr ListedFile kStartFiles[6] = {
    {kMainDeck, "main deck", true},         {kMainListing, "main listing", false},
    {kSedimentDeck, "sediment deck", true}, {kSedimentListing, "sediment listing", false},
    {kEchoLog, "echo log", false},          {kSectionListing, "cross-section listing", false}};

// With the file list open on its unit (`list` its name): reads the whole list, takes a first
// look at the main deck's option cards (echoing nothing; both files are set back to their
// first record), and stops the run with a message when the list holds more or fewer names
// than the main deck needs, or when an output is the same file as an input or another output
// of the run (same name, or same file on disk through a link).
void check_run_files(Model& m, const std::string& list);

}  // namespace corvala
