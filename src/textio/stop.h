// How a run ends: every stop is thrown as a StopRun and caught by the program's main, which
// flushes and closes the files, shows the stop on the console and sets the exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace corvala::textio {

struct StopRun {
  int code = 0;         // numeric stop code (1 for a failure, 0 for a text stop)
  std::string text;     // a stop text such as "nu1.gt.itexil"; empty for a numeric stop
  std::string message;  // explanatory lines for a failure, split by '\n'; empty otherwise
};

// Ends the run with a numeric stop code (9999 is the normal end).
[[noreturn]] void stop(int code);
// Ends the run with a stop text.
[[noreturn]] void stop_text(std::string_view text);
// Ends the run for a malformed or missing input: code 1 with an explanatory message.
[[noreturn]] void fail(std::string message);

// Puts the lines of `more` (another stop's message) below the message of `s`.
void add_lines(StopRun& s, std::string_view more);

// The console lines that show a stop: each line of the message (if any) after a blank, then
// "STOP <code>" or "STOP <text>".
void report_stop(std::ostream& os, const StopRun& s);
// Exit status of the program for a stop: 0 for the normal end 9999, 1 for any other.
int exit_status(const StopRun& s);

}  // namespace corvala::textio
