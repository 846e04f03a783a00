#include "input/card_error.h"

#include <sstream>

#include "input/errwar.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

Columns card_field(int32_t k) {
  if (k <= 1) return {3, 8};
  return {9 + 8 * (k - 2), 16 + 8 * (k - 2)};
}

void card_error(Model& m, const ErrorNumber& e, int unit, int64_t record, Columns cols,
                float value) {
  textio::UnitTable& io = *m.io;
  ERRWAR(m, e, 0, static_cast<int32_t>(record), cols.first, value);
  std::ostringstream msg;
  msg << "ERROR NO. " << e.no << " in the " << io.role(unit) << " \"" << io.name(unit)
      << "\", record " << record << ", columns " << cols.first << "-" << cols.last << ": " << value;
  textio::console(io, msg.str());
}

void card_error(Model& m, const ErrorNumber& e, int unit, Columns cols, float value) {
  card_error(m, e, unit, m.io->records(unit), cols, value);
}

bool check_count(Model& m, int unit, int32_t k, int32_t count, int32_t limit) {
  if (count < 0) {
    card_error(m, err::CountNegative, unit, card_field(k), static_cast<float>(count));
    return false;
  }
  if (limit >= 0 && count > limit) {
    card_error(m, err::CountOverLimit, unit, card_field(k), static_cast<float>(count));
    return false;
  }
  return true;
}

}  // namespace corvala
