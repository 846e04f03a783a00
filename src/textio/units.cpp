/*
 * Keeps the numbered units, each tied to a disk file or to a named string in the table's memory
 * map, and moves whole lines through them. Opening refuses a file already open on another unit, or
 * an output on an input's file. It reads an old disk input whole and otherwise only creates a
 * missing disk output. Reads take lines from the unit's copy at in_pos; the first write switches
 * the unit to writing and truncates the file from the current record, and later records gather in
 * out until flush_output sends them. Closing flushes and empties outputs never written.
 */
#include "textio/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "textio/layout.h"
#include "textio/stop.h"
#include "textio/unit_detail.h"

namespace corvala::textio {

namespace fs = std::filesystem;

namespace detail {

std::size_t StringHash::operator()(std::string_view s) const noexcept {
  return std::hash<std::string_view>{}(s);
}

void flush_output(Unit& u) {
  // A unit cut by an earlier failed write drops whatever is buffered, so nothing more reaches its
  // file and the failure is not raised a second time.
  if (u.cut) u.out.clear();
  if (u.out.empty()) return;
  // An in-memory file simply grows by the buffer; a disk file needs an open descriptor, and a unit
  // with neither only has its buffer cleared below.
  if (u.mem != nullptr) {
    u.mem->append(u.out);
  } else if (u.fd >= 0) {
    // Every failed write stops the run where it happens, with the file and the cause.
    const char* p = u.out.data();
    std::size_t left = u.out.size();
    while (left > 0) {
      const ssize_t n = ::write(u.fd, p, left);
      // A write interrupted before it moved any byte is retried as it was.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of zero bytes sets no errno, so it is reported as a full disk; the unit is cut
        // before the stop is thrown, so later flushes at close or in the destructor stay silent.
        const int error = n < 0 ? errno : ENOSPC;
        u.out.clear();
        u.cut = true;
        fail_writing(u, "write", error);
      }
      // A partial write resumes from the first byte it did not take.
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  u.out.clear();
}

bool next_line(std::string_view text, std::size_t& at, std::string_view& line) {
  // Example: for "a\r\nb" from 0 this gives "a" and moves at to 3; the next call gives "b" and
  // moves at to 5, past the end, so a third call returns false. A text ending in a newline
  // therefore has no empty last record.
  if (at >= text.size()) return false;
  std::size_t e = text.find('\n', at);
  if (e == std::string_view::npos) e = text.size();
  std::size_t end = e;
  if (end > at && text[end - 1] == '\r') --end;
  line = text.substr(at, end - at);
  at = e + 1;
  return true;
}

std::string describe(const Unit& u) {
  return (u.role.empty() ? std::string("file") : u.role) + " \"" + u.name + "\" (unit " +
         std::to_string(u.number) + ")";
}

void fail_writing(const Unit& u, const char* what, int error) {
  // The file-list record is named only for units opened from that list; error 0 leaves the
  // system's reason out.
  std::string where = u.list_record > 0
                          ? "file list record " + std::to_string(u.list_record) + ", unit "
                          : std::string("unit ");
  std::string s = std::string("cannot ") + what + " the " +
                  (u.role.empty() ? std::string("file") : u.role) + " \"" + u.name + "\" (" +
                  where + std::to_string(u.number) + ")";
  if (error != 0) s += ": " + std::string(std::strerror(error));
  fail(s);
}

}  // namespace detail

using detail::next_line;
using detail::Unit;

namespace {

// Returns false only when the file cannot be opened. Reading stops once the copy holds more than
// kMaxInputBytes, so the caller's size check still sees an over-long file.
bool read_file(const std::string& name, std::string& out) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return false;
  out.clear();
  char buf[1 << 16];
  std::size_t n;
  // A file that grows while it is read stops counting at the limit.
  while (out.size() <= kMaxInputBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
    out.append(buf, n);
  std::fclose(f);
  return true;
}

[[noreturn]] void too_long(const Unit& u) {
  fail("the " + detail::describe(u) + " is longer than any deck the model can read (" +
       std::to_string(kMaxInputBytes) + " bytes)");
}

std::string role_or(std::string_view role, const char* none) {
  return role.empty() ? std::string(none) : std::string(role);
}

// An input must be a regular file the model can hold: a device or a pipe never ends.
void check_input_file(const Unit& u) {
  struct stat st {};
  if (::stat(u.name.c_str(), &st) != 0) return;  // missing: reported when it cannot be read
  if (!S_ISREG(st.st_mode)) fail("the " + detail::describe(u) + " is not a regular file");
  // A file already past the limit is refused before any of it is read.
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxInputBytes) too_long(u);
}

}  // namespace

UnitTable::UnitTable() : console_(&std::cout) {}

UnitTable::~UnitTable() {
  // Files are closed by the program's end; a table that is simply dropped still keeps
  // everything written so far.
  for (auto& [n, u] : units_) {
    // A failed flush must not leave the destructor, so its stop is dropped here and the descriptor
    // is still closed.
    try {
      detail::flush_output(*u);
    } catch (const StopRun&) {
    }
    if (u->fd >= 0) ::close(u->fd);
  }
}

Unit* UnitTable::find(int unit) const {
  auto it = units_.find(unit);
  return it == units_.end() ? nullptr : it->second.get();
}

Unit& UnitTable::must_find(int unit) const {
  Unit* u = find(unit);
  if (u == nullptr) fail("unit " + std::to_string(unit) + " is used but no file is open on it");
  return *u;
}

bool UnitTable::in_memory(std::string_view name) const {
  // In memory-only mode every name counts as an in-memory file, even one not yet in the map.
  return memory_only_ || memory_.find(name) != memory_.end();
}

// An existing disk file is keyed by device and inode, so two names for one file (a link, a
// relative and an absolute path) get the same key; a missing file falls back to its canonical
// absolute path, or to the name as given when that fails.
std::string UnitTable::identity(std::string_view name) const {
  const std::string n(name);
  if (in_memory(name)) return "memory:" + n;
  struct stat st {};
  if (::stat(n.c_str(), &st) == 0)
    return "file:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::absolute(n, ec), ec);
  return "path:" + (ec ? n : p.string());
}

std::string UnitTable::why_not_creatable(std::string_view name) const {
  // An empty name or one of blanks only gets this reason.
  if (name.find_first_not_of(' ') == std::string_view::npos) return "it has no name";
  if (in_memory(name)) return {};
  const std::string n(name);
  struct stat st {};
  if (::lstat(n.c_str(), &st) == 0) {
    // A link counts as the file it leads to; one that leads nowhere would be made a file
    // somewhere else, or fail once the other outputs are emptied.
    if (S_ISLNK(st.st_mode) && ::stat(n.c_str(), &st) != 0)
      return "a link that leads to no file stands under that name";
    // After a link was followed st describes its target, so a link to a folder is refused as a
    // folder.
    if (S_ISDIR(st.st_mode)) return "a folder stands under that name";
    // A pipe would hold the run until something reads it; a device or socket is no listing.
    if (S_ISFIFO(st.st_mode)) return "a named pipe stands under that name";
    if (S_ISSOCK(st.st_mode)) return "a socket stands under that name";
    if (!S_ISREG(st.st_mode)) return "a device stands under that name";
    return ::access(n.c_str(), W_OK) == 0 ? std::string() : "the file may not be written";
  }
  // A new file needs a folder that exists and takes entries: for "out/run.lst" that is "out/", for
  // a bare name the current folder ".".
  const std::size_t slash = n.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : n.substr(0, slash + 1);
  if (::stat(folder.c_str(), &st) != 0) return "its folder \"" + folder + "\" does not exist";
  if (!S_ISDIR(st.st_mode)) return "\"" + folder + "\" is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "its folder \"" + folder + "\" takes no new file";
  return {};
}

void UnitTable::empty_file(std::string_view name) {
  if (in_memory(name)) {
    const auto it = memory_.find(name);
    if (it != memory_.end()) it->second.clear();
    return;
  }
  const std::string n(name);
  struct stat st {};
  // Only a non-empty regular file is truncated; a missing file, a device or an empty file is left
  // alone.
  if (::stat(n.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  if (::truncate(n.c_str(), 0) != 0) {
    const int error = errno;
    fail("cannot empty the file \"" + n + "\" of an earlier run: " + std::strerror(error));
  }
}

// Reads at most kHeadBytes from the start and splits up to count records from them; a missing file
// gives the FileHead as default-constructed, anything other than a regular file only the kind
// other.
FileHead UnitTable::head(std::string_view name, int count) const {
  FileHead h;
  std::string text;
  if (in_memory(name)) {
    const auto it = memory_.find(name);
    if (it == memory_.end()) return h;
    h.empty = it->second.empty();
    text = it->second.substr(0, kHeadBytes);
  } else {
    const std::string n(name);
    struct stat st {};
    if (::stat(n.c_str(), &st) != 0) return h;
    if (!S_ISREG(st.st_mode)) {
      h.kind = FileHead::Kind::other;
      return h;
    }
    h.empty = st.st_size == 0;
    if (std::FILE* f = std::fopen(n.c_str(), "rb")) {
      text.resize(kHeadBytes);
      text.resize(std::fread(text.data(), 1, kHeadBytes, f));
      std::fclose(f);
    }
  }
  h.kind = FileHead::Kind::file;
  std::size_t at = 0;
  std::string_view line;
  while (static_cast<int>(h.records.size()) < count && next_line(text, at, line))
    h.records.emplace_back(line);
  return h;
}

// One file on two units would let one role empty or overwrite the other's file, and an
// output on a file read as an input would destroy the input: the run stops at the open,
// before anything reaches the file.
void UnitTable::refuse_clash(int unit, const std::string& name, const std::string& key,
                             Status status, std::string_view role) const {
  // Any open unit with the same key is a clash, whatever the statuses of the two.
  for (const auto& [n, other] : units_) {
    if (other->key != key) continue;
    fail("the file \"" + name + "\" is named for two units: the " + role_or(other->role, "file") +
         " (unit " + std::to_string(n) + ") and the " + role_or(role, "file") + " (unit " +
         std::to_string(unit) + ")");
  }
  const auto input = inputs_.find(key);
  // Only a status-unknown open counts as an output here; inputs_ still holds inputs whose units
  // were closed, since close leaves it as it is.
  if (status == Status::unknown && input != inputs_.end()) {
    fail("the " + role_or(role, "output") + " \"" + name + "\" (unit " + std::to_string(unit) +
         ") is the file of the " + input->second + ": an output may not replace an input");
  }
}

void UnitTable::open(int unit, std::string_view name, Status status, std::string_view role,
                     int list_record) {
  // Reopening a unit on the same name keeps it as it stands, position and buffered output
  // included; another name closes the old file first.
  if (Unit* old = find(unit)) {
    if (old->name == name) return;
    close(unit);
  }
  auto u = std::make_unique<Unit>();
  u->number = unit;
  u->name = std::string(name);
  u->role = std::string(role);
  u->list_record = list_record;
  u->status = status;
  u->key = identity(name);
  refuse_clash(unit, u->name, u->key, status, role);
  auto mem = memory_.find(name);
  // In memory-only mode an output gets a new empty in-memory file; any other status must name one
  // already added, or the open fails below.
  if (mem == memory_.end() && memory_only_ && status == Status::unknown) {
    mem = memory_.emplace(std::string(name), std::string()).first;
  }
  if (mem != memory_.end()) {
    u->mem = &mem->second;
    // The name outlives the unit here, so output() can still return what a closed in-memory unit
    // held.
    memory_names_[unit] = u->name;
  } else if (memory_only_) {
    fail("the " + role_or(role, "input file") + " \"" + std::string(name) + "\" does not exist");
  } else if (status == Status::old) {
    check_input_file(*u);
    if (!read_file(u->name, u->in)) {
      fail("the " + role_or(role, "input file") + " \"" + std::string(name) + "\" (unit " +
           std::to_string(unit) + ") does not exist");
    }
    if (u->in.size() > kMaxInputBytes) too_long(*u);
    u->mode = Unit::Mode::reading;
  } else {
    // Created when missing; an existing file is kept until the first write replaces it.
    errno = 0;
    // Opening for append creates a missing file without touching an existing one's contents; errno
    // is cleared so the reason given comes from this call.
    std::FILE* f = std::fopen(u->name.c_str(), "ab");
    if (f == nullptr) detail::fail_writing(*u, "create", errno);
    std::fclose(f);
    // The key is taken again now that the file exists: a missing file had only a path key, while
    // later opens of it get a device and inode key.
    u->key = identity(name);
  }
  // Each old unit's key is recorded as an input, so a later output on the same file is refused.
  if (status == Status::old) {
    inputs_.emplace(u->key, role_or(role, "input file") + " \"" + u->name + "\" (unit " +
                                std::to_string(unit) + ")");
  }
  units_[unit] = std::move(u);
}

void UnitTable::rewind(int unit) {
  // Going through input_unit, a unit being written cannot be rewound and an idle one is loaded
  // first; the record count restarts with the position.
  Unit& u = input_unit(unit);
  u.in_pos = 0;
  u.records = 0;
}

void UnitTable::release(Unit& u) {
  if (u.mode == Unit::Mode::idle && u.status == Status::unknown) {
    // An output never written is left empty, as a replaced file.
    if (u.mem != nullptr) {
      u.mem->clear();
    } else if (std::FILE* f = std::fopen(u.name.c_str(), "wb")) {
      std::fclose(f);
    }
  }
  detail::flush_output(u);
  if (u.fd >= 0) {
    // EINTR from close is not taken as a failure; the descriptor is dropped either way so it is
    // not closed again.
    const bool bad = ::close(u.fd) != 0 && errno != EINTR;
    const int error = errno;
    u.fd = -1;
    if (bad) detail::fail_writing(u, "write", error);
  }
}

void UnitTable::close(int unit) {
  auto it = units_.find(unit);
  if (it == units_.end()) return;
  // The unit leaves the table before release runs, so a release that throws still leaves the unit
  // closed and freed.
  std::unique_ptr<Unit> u = std::move(it->second);
  units_.erase(it);
  release(*u);
}

bool UnitTable::is_open(int unit) const { return find(unit) != nullptr; }

void UnitTable::close_all() {
  // Every unit is closed even when some fail; each file cut is named, in the order of units.
  std::unordered_map<int, std::unique_ptr<Unit>> all;
  all.swap(units_);
  std::vector<int> numbers;
  numbers.reserve(all.size());
  for (const auto& [n, u] : all) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  // Each failed release adds its message lines; one StopRun with code 1 carrying them all is
  // thrown only after every unit was released.
  StopRun cut{1, {}, {}};
  for (int n : numbers) {
    try {
      release(*all.at(n));
    } catch (const StopRun& s) {
      add_lines(cut, s.message);
    }
  }
  if (!cut.message.empty()) throw cut;
}

void UnitTable::flush_all() {
  for (auto& [n, u] : units_) detail::flush_output(*u);
}

const std::string& UnitTable::name(int unit) const {
  const Unit* u = find(unit);
  // An unknown unit gives a reference to the table's empty string, not to a temporary.
  return u == nullptr ? empty_ : u->name;
}

const std::string& UnitTable::role(int unit) const {
  const Unit* u = find(unit);
  return u == nullptr ? empty_ : u->role;
}

int64_t UnitTable::records(int unit) const {
  const Unit* u = find(unit);
  return u == nullptr ? 0 : u->records;
}

void UnitTable::add_memory_file(std::string_view name, std::string_view content) {
  // Adding a name already present replaces its content.
  memory_.insert_or_assign(std::string(name), std::string(content));
}

const std::string* UnitTable::memory_file(std::string_view name) {
  // Units open on that name flush first, so the returned text holds everything written to them.
  for (auto& [n, u] : units_) {
    if (u->name == name) detail::flush_output(*u);
  }
  auto it = memory_.find(name);
  return it == memory_.end() ? nullptr : &it->second;
}

void UnitTable::open_string(int unit, std::string_view text, std::string_view name) {
  // Without a name the text is filed under "(input N)", so opening the same unit number again
  // replaces that in-memory file.
  std::string n = name.empty() ? "(input " + std::to_string(unit) + ")" : std::string(name);
  close(unit);
  add_memory_file(n, text);
  open(unit, n, Status::old);
}

void UnitTable::open_memory(int unit, std::string_view name) {
  std::string n = name.empty() ? "(output " + std::to_string(unit) + ")" : std::string(name);
  close(unit);
  add_memory_file(n, {});
  open(unit, n, Status::unknown);
}

std::string UnitTable::output(int unit) {
  if (Unit* u = find(unit)) {
    detail::flush_output(*u);
    if (u->mem != nullptr) return *u->mem;
    std::string s;
    // A disk output is read back from its file after the flush.
    read_file(u->name, s);
    return s;
  }
  // A closed unit is found by the in-memory name it last had.
  auto it = memory_names_.find(unit);
  if (it == memory_names_.end()) return {};
  const std::string* s = memory_file(it->second);
  return s == nullptr ? std::string() : *s;
}

const Layout& UnitTable::layout(std::string_view fmt) {
  // The last layout used is checked first, so a format repeated in a loop costs one comparison
  // instead of a map lookup.
  if (last_layout_ != nullptr && last_layout_->text() == fmt) return *last_layout_;
  auto it = layouts_.find(fmt);
  if (it == layouts_.end()) {
    // Each layout lives in its own allocation, so references already handed out stay valid as the
    // map grows.
    auto l = std::make_unique<Layout>(Layout::parse(fmt));
    it = layouts_.emplace(std::string(fmt), std::move(l)).first;
  }
  last_layout_ = it->second.get();
  return *last_layout_;
}

Unit& UnitTable::input_unit(int unit) {
  Unit& u = must_find(unit);
  switch (u.mode) {
    case Unit::Mode::reading:
      break;
    case Unit::Mode::idle:
      // An idle unit, such as one on an in-memory file or an output never written, takes the text
      // its file holds at its first read.
      if (u.mem != nullptr) {
        u.in = *u.mem;
      } else {
        read_file(u.name, u.in);
      }
      u.in_pos = 0;
      u.mode = Unit::Mode::reading;
      break;
    case Unit::Mode::writing:
      // A unit cannot be read once it has been written.
      fail("cannot read " + detail::describe(u) + ": it is being written");
  }
  return u;
}

Unit& UnitTable::output_unit(int unit) {
  Unit& u = must_find(unit);
  if (u.mode == Unit::Mode::writing) return u;
  // The first write replaces the file from the current record on: all of it for a unit
  // not yet read, the records not yet read for one that was.
  const std::string keep =
      u.mode == Unit::Mode::reading ? u.in.substr(0, std::min(u.in_pos, u.in.size())) : "";
  // Example: after two records of "a\nb\nc\n" in_pos is 4, so keep is "a\nb\n" and "c\n" is
  // dropped; the input copy is then freed.
  u.in.clear();
  u.in.shrink_to_fit();
  if (u.mem != nullptr) {
    *u.mem = keep;
  } else {
    // The disk file is truncated here and the kept records reach it again from out at the next
    // flush.
    u.fd = ::open(u.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (u.fd < 0) detail::fail_writing(u, "write", errno);
    u.out = keep;
  }
  u.mode = Unit::Mode::writing;
  return u;
}

bool UnitTable::read_record(int unit, std::string& line) {
  Unit& u = input_unit(unit);
  std::string_view rec;
  // At the end of the input the line keeps its old content and the record count does not move.
  if (!next_line(u.in, u.in_pos, rec)) return false;
  line.assign(rec);
  ++u.records;
  return true;
}

void UnitTable::write_record(int unit, std::string_view line) {
  Unit& u = output_unit(unit);
  u.out.append(line);
  u.out.push_back('\n');
  ++u.records;
  // Output reaches the file only once flush_at bytes have gathered, or at flush_all, close or
  // output().
  if (u.out.size() >= Unit::flush_at) detail::flush_output(u);
}

}  // namespace corvala::textio
