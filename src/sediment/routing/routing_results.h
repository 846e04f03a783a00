// The end of a tube's routing: its outflow at the link's downstream end for the node
// balance, and at print times its routing table on the sediment listing.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// SEDOUT(T, k, CURLINK) = QBN(NSECW, k); then the table of tube T when due.
void routing_results(Model& m, int32_t T);

// Whether the routing table is due now, and the time its first line shows.
bool routing_table_due(const Model& m, float& shown_time);

}  // namespace corvala
