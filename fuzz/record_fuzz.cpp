// Fuzz target for the record reader: the input is read as a file of cards under the layouts
// the decks use (integers, reals, text, tabs, repeats, several records per read). A bad
// field must end in a stop, never a crash or an endless read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/text.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

using namespace corvala;

namespace {

// One card of each kind: the items match the layout, so any stop comes from the input.
void read_card(textio::UnitTable& io, int kind, bool& eof) {
  static const char* const layouts[] = {"(A2,I6,9I8)", "(8F10.0)", "(I5,5X,7F10.0)",
                                        "(A2,F6.0,(T9,9F8.0))", "(2I5,(8F10.4))"};
  textio::ReadOptions opt;
  opt.eof_ok = true;
  opt.echo = true;
  textio::Reader r(io, 5, layouts[kind], opt);
  if (r.eof()) {
    eof = true;
    return;
  }
  Text<2> tag;
  int32_t n = 0, n2 = 0;
  int32_t ids[9] = {};
  float x[12] = {};
  switch (kind) {
    case 0:
      r >> tag >> n >> textio::seq(ids, 9);
      break;
    case 1:
      r >> textio::seq(x, 8);
      break;
    case 2:
      r >> n >> textio::seq(x, 7);
      break;
    case 3:
      r >> tag >> x[0] >> textio::seq(x + 1, 11);
      break;
    default:
      r >> n >> n2 >> textio::seq(x, 12);
      break;
  }
  r.done();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (int kind = 0; kind < 5; ++kind) {
    textio::UnitTable io;
    io.set_memory_only(true);
    io.open_string(5, text, "fuzz.dat");
    io.open_memory(3, "echo.out");
    try {
      bool eof = false;
      for (int rec = 0; rec < 64 && !eof; ++rec) read_card(io, kind, eof);
    } catch (const textio::StopRun&) {
    }
  }
  return 0;
}
