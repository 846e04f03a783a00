// Numbered errors at a card of a deck: the ERRWAR line of the main listing (IT the pass, 0
// while the decks are read; ID1 the record of the file, ID2 the first column of the field,
// PARAM the value read) and a console line naming the file, the record and the columns, so
// the user finds the card at once.
#pragma once

#include <cstdint>

#include "input/error_numbers.h"
#include "state/model.h"
#include "textio/record.h"

namespace corvala {

// Columns of field k (1 = the first after the card tag) of a card laid out as the decks
// lay their cards: the tag in 1-2, a six-column field, then eight-column fields.
struct Columns {
  int32_t first, last;
};
Columns card_field(int32_t k);

// Reports error e for the field at `cols` of record `record` of the file on `unit`.
void card_error(Model& m, const ErrorNumber& e, int unit, int64_t record, Columns cols,
                float value);

// The same for a field of the record last read from `unit`.
void card_error(Model& m, const ErrorNumber& e, int unit, Columns cols, float value);

// A count read from field k of the record last read from `unit`: error 30 when it is
// negative, error 31 when it is above `limit` (no upper check when limit < 0). Returns
// whether the count lies within its bounds.
bool check_count(Model& m, int unit, int32_t k, int32_t count, int32_t limit);

// Text a read of `unit` left beyond the last field taken on one of its records (more values
// than the deck's counts make the record hold) is listed as warning 28 with the record and
// its columns, the first such text of each deck file only.
void note_unread_values(Model& m, int unit, const textio::Reader& r);

// Skips the comment line before a group of cards; one that reads as a card (columns 3-80,
// cut as the cards are, all numbers and not all blank) is listed as warning 29 where the
// line after it is a card of the same tag, a line of another tag that is no card, or a card
// of another tag in a group whose cards come back to the line's tag (S1/S2, ND/NL, XS/XP):
// most likely the comment line is missing and the group's first card was taken for it.
void skip_comment(Model& m, int unit);

}  // namespace corvala
