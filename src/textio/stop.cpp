#include "textio/stop.h"

#include <ostream>
#include <utility>

namespace corvala::textio {

void stop(int code) { throw StopRun{code, {}, {}}; }

void stop_text(std::string_view text) { throw StopRun{0, std::string(text), {}}; }

void fail(std::string message) { throw StopRun{1, {}, std::move(message)}; }

void report_stop(std::ostream& os, const StopRun& s) {
  if (!s.message.empty()) os << ' ' << s.message << '\n';
  if (!s.text.empty()) {
    os << "STOP " << s.text << '\n';
  } else {
    os << "STOP " << s.code << '\n';
  }
}

int exit_status(const StopRun& s) { return (s.text.empty() && s.code == 9999) ? 0 : 1; }

}  // namespace corvala::textio
