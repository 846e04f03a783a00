/*
 * Throws the StopRun values that end a run and renders a caught one; report_stop prints any
 * message lines before the STOP line.
 */
#include "textio/stop.h"

#include <ostream>
#include <utility>

#include "textio/unit_detail.h"

namespace corvala::textio {

void stop(int code) { throw StopRun{code, {}, {}}; }

void stop_text(std::string_view text) { throw StopRun{0, std::string(text), {}}; }

void fail(std::string message) { throw StopRun{1, {}, std::move(message)}; }

void add_lines(StopRun& s, std::string_view more) {
  if (more.empty()) return;
  // An empty message takes the new lines without a leading newline.
  if (!s.message.empty()) s.message += '\n';
  s.message += more;
}

void report_stop(std::ostream& os, const StopRun& s) {
  std::size_t at = 0;
  std::string_view line;
  while (detail::next_line(s.message, at, line)) os << ' ' << line << '\n';
  if (!s.text.empty()) {
    os << "STOP " << s.text << '\n';
  } else {
    os << "STOP " << s.code << '\n';
  }
}

// A text stop exits with 1 even though its code is 0.
int exit_status(const StopRun& s) { return (s.text.empty() && s.code == 9999) ? 0 : 1; }

}  // namespace corvala::textio
