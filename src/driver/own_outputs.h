// The outputs of a run told by how the program begins each of them, so that a file found
// under an output's name can be known for one the program wrote as that output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/model.h"

namespace corvala {

// The outputs by their first records (the two updated-section files begin alike).
enum class Output : uint8_t {
  main_listing,
  sediment_listing,
  echo_log,
  section_listing,
  point_series,
  concentration,
  start_gradation,
  end_gradation,
  envelope,
  updated_sections,
  rock_line,
  rock_line_start,
  rock_line_end,
  bridge_work,
};

// The records of a file's head that settle which output it is.
inline constexpr int kOutputHeadRecords = 4;

// True when `head`, the first records of a file that is not empty, begins as the program
// begins output `o` in either release: each record a fixed text the program writes first
// there, or a card of the layout it writes there (the record reads under the layout and is
// written back the same). An echo log cut short before its fourth record (a run stopped at
// the output-point count) is known by `titles`, this run's echo of the main deck's title
// cards.
bool begins_as_written(Output o, const std::vector<std::string>& head,
                       const std::vector<std::string>& titles);

}  // namespace corvala
