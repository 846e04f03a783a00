// The table of file units: unit number -> open file, its name, role and record count, the
// console stream and the cache of parsed layouts. Every reader and writer goes through it.
//
// Inputs are loaded whole when first read; outputs are buffered and written in large blocks.
// A unit can also be backed by an in-memory file, so tests need no files on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace corvala::textio {

class Layout;

// The longest input file the run reads: far beyond any deck within the model's capacities, so
// a file longer than this is not a deck (and is not loaded into memory).
inline constexpr std::uintmax_t kMaxInputBytes = std::uintmax_t{1} << 30;

// The most of a file head() reads: far more than the first records of any output need.
inline constexpr std::size_t kHeadBytes = std::size_t{1} << 16;

enum class Status {
  old,      // an input that must exist
  unknown,  // an output, created or replaced (an existing file that is read first is kept)
};

namespace detail {
struct Unit;
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept;
};
}  // namespace detail

// What a name stands for before the run writes to it: no file, something that is no regular
// file (a folder, a device), or a regular file with its first records.
struct FileHead {
  enum class Kind : uint8_t { missing, other, file };
  Kind kind = Kind::missing;
  bool empty = true;                 // a regular file of no bytes
  std::vector<std::string> records;  // its first records, without their line ends
};

class UnitTable {
 public:
  UnitTable();
  ~UnitTable();
  UnitTable(const UnitTable&) = delete;
  UnitTable& operator=(const UnitTable&) = delete;

  // Opens `name` on `unit`. Status::old: the file must exist and be a regular file of at most
  // kMaxInputBytes, else the run ends through fail() with a message naming the file and its
  // `role` ("main deck"). Status::unknown: created when missing; an existing file is replaced
  // by the first write (or emptied when the unit is closed unwritten) but can be read back when
  // the first use is a read. Opening a unit that is already open on another file closes that
  // file first. A file open on another unit, or opened as an input before (even if closed
  // since), is never opened as an output: the run stops at the open.
  // `list_record` is the record of the file list that named the file (0: a fixed name), for
  // the message of a write that fails.
  void open(int unit, std::string_view name, Status status, std::string_view role = {},
            int list_record = 0);
  // Sets an input unit back to its first record (its record count to 0).
  void rewind(int unit);
  // What makes names one file: the device and inode of an existing file (so links count as the
  // file they lead to), the absolute path of one not yet made, the name of an in-memory file.
  // Two names stand for one file exactly when their identities are equal.
  std::string identity(std::string_view name) const;
  // The first `count` records of the file `name` (on disk or in memory), read from at most its
  // first kHeadBytes; the file is not opened on a unit.
  FileHead head(std::string_view name, int count) const;
  // Why an output could not be created under `name` (no name, a missing folder, a folder
  // that is no folder or takes no new file; under the name a folder, a named pipe, a device,
  // a socket, a link that leads to no file, or a file that may not be written): an output is
  // a regular file or a new name. Empty when it can. Nothing is created.
  std::string why_not_creatable(std::string_view name) const;
  // Empties the regular file (on disk or in memory) standing under `name`, if any: an output
  // of an earlier run that this run will write again. Nothing is created.
  void empty_file(std::string_view name);
  // Closes the unit (flushing its output); closing a unit that is not open does nothing.
  void close(int unit);
  bool is_open(int unit) const;
  // Flushes and closes every unit (the end of a run). Units whose files cannot take what they
  // hold end the run afterwards with one message line for each, in the order of unit numbers.
  void close_all();
  // Writes every buffered output to its file (the units stay open).
  void flush_all();

  // Name and role the unit was opened with ("" when it is not open).
  const std::string& name(int unit) const;
  const std::string& role(int unit) const;
  // Records read from (or written to) the unit so far.
  int64_t records(int unit) const;

  // In-memory files. A name registered here is opened from memory instead of the disk; with
  // memory_only set every open() uses memory (a missing old file still fails).
  void add_memory_file(std::string_view name, std::string_view content = {});
  void set_memory_only(bool on) { memory_only_ = on; }
  // Content of an in-memory file (nullptr when there is none). Output still buffered for it
  // is flushed first.
  const std::string* memory_file(std::string_view name);
  // Shorthands for tests: an input unit reading `text`, an output unit kept in memory, and
  // what a unit (open or already closed) has written.
  void open_string(int unit, std::string_view text, std::string_view name = {});
  void open_memory(int unit, std::string_view name = {});
  std::string output(int unit);

  // Console lines (std::cout unless replaced, e.g. by a test's std::ostringstream).
  std::ostream& console() { return *console_; }
  void set_console(std::ostream& os) { console_ = &os; }

  // The parsed form of a layout such as "(A2,I6,1(T9,9I8))", parsed once and cached.
  // A malformed layout ends the run through fail().
  const Layout& layout(std::string_view fmt);

  // One raw record: the next input record without its line end (false at end of file), and
  // a whole output record. Readers and writers use the unit directly; these are for the rest.
  bool read_record(int unit, std::string& line);
  void write_record(int unit, std::string_view line);

  // For the record reader and writer: the unit, opened or switched to reading or writing.
  // A unit that is not open ends the run through fail().
  detail::Unit& input_unit(int unit);
  detail::Unit& output_unit(int unit);

 private:
  detail::Unit* find(int unit) const;
  detail::Unit& must_find(int unit) const;
  void release(detail::Unit& u);

  bool in_memory(std::string_view name) const;
  void refuse_clash(int unit, const std::string& name, const std::string& key, Status status,
                    std::string_view role) const;

  std::unordered_map<int, std::unique_ptr<detail::Unit>> units_;
  std::map<std::string, std::string> inputs_;  // identity -> the input opened under it
  std::map<int, std::string> memory_names_;    // unit -> in-memory file it last used
  std::unordered_map<std::string, std::string, detail::StringHash, std::equal_to<>> memory_;
  std::unordered_map<std::string, std::unique_ptr<Layout>, detail::StringHash, std::equal_to<>>
      layouts_;
  const Layout* last_layout_ = nullptr;  // the layout used last: loops use one layout many times
  std::ostream* console_;
  bool memory_only_ = false;
  std::string empty_;
};

}  // namespace corvala::textio
