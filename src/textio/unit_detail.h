// One open unit of the UnitTable, shared by the table and the record reader and writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textio/units.h"

namespace corvala::textio::detail {

struct Unit {
  enum class Mode : uint8_t { idle, reading, writing };

  int number = 0;
  std::string name;
  std::string role;
  std::string key;      // identity of the file (UnitTable::identity)
  int list_record = 0;  // the record of the file list that named it (0: a fixed name)
  Status status = Status::unknown;
  Mode mode = Mode::idle;
  std::string* mem = nullptr;  // the in-memory file behind the unit, or null for a disk file
  int fd = -1;                 // the disk file being written
  bool cut = false;            // a write to it failed: the stop named it, nothing more reaches it

  std::string in;          // input: the whole file
  std::size_t in_pos = 0;  // start of the next record in `in`
  std::string out;         // output not yet written to the file
  int64_t records = 0;     // records read or written

  // Output reaches its file in blocks of this size: small enough that a full disk stops the
  // run soon after it fills, large enough that the writes cost nothing beside the formatting.
  static constexpr std::size_t flush_at = std::size_t{1} << 13;
};

// The record of `text` that starts at `at`, without its line end (a CR before the LF is part
// of the line end); `at` moves past it. False when no record is left.
bool next_line(std::string_view text, std::size_t& at, std::string_view& line);
// Writes the unit's buffered output to its file (or in-memory file).
void flush_output(Unit& u);
// "main deck "deck.dat" (unit 5)": the unit for messages.
std::string describe(const Unit& u);
// Why a file could not be written or created: "cannot write the main listing "run.out" (file
// list record 2, unit 4): No space left on device", `what` being "write" or "create" and
// `error` the errno of the failed call.
[[noreturn]] void fail_writing(const Unit& u, const char* what, int error);

}  // namespace corvala::textio::detail
