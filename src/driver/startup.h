// Start-up of a run: floating-point mode, initial values, the control file, the file list,
// the first files and the banner.
#pragma once

#include <string>
#include <vector>

#include "state/file_units.h"
#include "state/model.h"

namespace corvala {

// A name of the control file and of the file list: columns 1-20.
inline constexpr const char* kFileNameRecord = "(A20)";

// Flush-to-zero and denormals-are-zero for the whole run.
void set_float_mode();

// Takes the next name from the file list (unit 23) and opens it on `unit`.
void open_from_list(Model& m, int unit, bool must_exist, const char* role);

// Steps 1 to 7 of a run: everything before the main deck. No file is opened for writing
// before the files of the whole run are checked (check_run_files).
void start_up(Model& m);

// The records of the start-up banner of the main listing, and their writing.
std::vector<std::string> banner_records(Release release);
void write_banner(Model& m);

}  // namespace corvala
