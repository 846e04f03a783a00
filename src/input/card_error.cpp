#include "input/card_error.h"

#include <sstream>

#include "input/errwar.h"
#include "state/file_units.h"
#include "textio/edit.h"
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
  ERRWAR(m, e, m.IT, static_cast<int32_t>(record), cols.first, value);
  std::ostringstream msg;
  msg << (e.kind == Severity::Warning ? "WARNING NO. " : "ERROR NO. ") << e.no << " in the "
      << io.role(unit) << " \"" << io.name(unit) << "\", record " << record << ", columns "
      << cols.first << "-" << cols.last << ": " << value;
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

void note_unread_values(Model& m, int unit, const textio::Reader& r) {
  if (r.unread().empty()) return;
  // One mark per deck that holds counted records; any other file shares the last.
  constexpr int kDecks[] = {kMainDeck, kSedimentDeck, kSuspendedDeck, kLateralDeck};
  int32_t slot = 5;
  for (int32_t k = 1; k <= 4; ++k)
    if (kDecks[k - 1] == unit) slot = k;
  bool& listed = m.unread_listed(slot);
  if (listed) return;
  listed = true;
  const textio::Unread& u = r.unread().front();
  textio::UnitTable& io = *m.io;
  const auto& e = err::ValuesBeyondRecord;
  ERRWAR(m, e, m.IT, static_cast<int32_t>(u.record), u.first, static_cast<float>(u.last));
  std::ostringstream msg;
  msg << "WARNING NO. " << e.no << " in the " << io.role(unit) << " \"" << io.name(unit)
      << "\", record " << u.record << ", columns " << u.first << "-" << u.last
      << ": text beyond the last field read from the record, which holds no more values than "
         "the deck's counts give it; not read (listed once per file)";
  textio::console(io, msg.str());
}

namespace {

// Whether a line reads as a card: every field of columns 3-80 blank or a number, one at least
// not blank. Returns the value of the first field.
bool reads_as_card(std::string_view line, double& first) {
  bool any = false;
  first = 0.0;
  for (int32_t k = 1; k <= 10; ++k) {
    const Columns c = card_field(k);
    const auto from = static_cast<std::size_t>(c.first - 1);
    if (from >= line.size()) break;
    const std::string_view f = line.substr(from, static_cast<std::size_t>(c.last - c.first + 1));
    if (f.find_first_not_of(' ') == std::string_view::npos) continue;
    double v = 0.0;
    const char* why = nullptr;
    if (!textio::edit::parse_real(f, 0, v, why)) return false;
    if (k == 1) first = v;
    any = true;
  }
  return any;
}

// Whether the cards after a line that reads as a card and a card of another tag after it come
// back to the line's tag before the cards end: the line is the first card of a group whose
// cards alternate tags (S1/S2, ND/NL, XS and its point records). A ruler, a year or a date
// is followed by the group's cards, none of which carries its tag.
bool group_returns_to_tag(textio::UnitTable& io, int unit, std::string_view tag) {
  double unused = 0.0;
  for (int32_t ahead = 2;; ++ahead) {
    const std::string line = textio::peek_record(io, unit, ahead);
    if (!reads_as_card(line, unused)) return false;
    if (line.substr(0, 2) == tag) return true;
  }
}

}  // namespace

void skip_comment(Model& m, int unit) {
  const std::string line = textio::read_comment(*m.io, unit);
  double first = 0.0, unused = 0.0;
  if (!reads_as_card(line, first)) return;
  // A ruler, a year or a date reads as numbers too. The line is a card taken for the comment
  // where the line after it is a card of the same tag (the group's next card), is no card
  // and has a tag of its own (the next group's comment line), or is a card of another tag in
  // a group that returns to the line's tag; a card of another tag after it is otherwise the
  // group's card, and a line of its tag that is no card the group's second comment.
  const std::string next = textio::peek_record(*m.io, unit);
  const std::string_view tag = std::string_view(line).substr(0, 2);
  const bool same_tag = next.substr(0, 2) == tag;
  const bool next_card = reads_as_card(next, unused);
  if (next_card == same_tag || (next_card && group_returns_to_tag(*m.io, unit, tag)))
    card_error(m, err::CommentReadsAsCard, unit, card_field(1), static_cast<float>(first));
}

}  // namespace corvala
