// What one record pass of the boundary input hands from the tributary step to the
// suspended-inflow step: the Rouse number listed with every link, which links carry their
// class KZ in suspension, and the load of each tributary node that is split between the bed
// and the suspended classes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "input/card_error.h"
#include "state/limits.h"
#include "state/model.h"
#include "textio/record.h"

namespace corvala {

struct InflowPass {
  float rouse = 0.0f;  // Rouse number of the latest scan step of the call
  // per node: the tributary load of the record may be carried by the inflow concentrations
  // (split), and the whole load in ft3 of sediment per second
  std::array<bool, JNODES + 1> split{};
  std::array<float, JNODES + 1> suspended_rate{};
  // per node: the record's whole tributary load, ft3 of sediment per sediment step, and in
  // tons per day as the record or the rating curve gives it
  std::array<float, JNODES + 1> load{};
  std::array<float, JNODES + 1> tons{};
};

// The first link leaving node N in the order of its node card; 0 when none leaves it.
int32_t first_leaving_link(const Model& m, int32_t N);

// Size class k entering link L from its upstream node is carried in suspension: every class
// with SUSALL, else each class below the first whose Rouse number w / (0.4 USTAR(L)) reaches
// 5 at the link's shear velocity USTAR(L) (a class that does not settle has Rouse number 0).
// The inflow's suspended classes enter only as concentrations and the others only the
// bed-material routing, so that the inflow is booked once.
bool suspended_class(const Model& m, int32_t L, int32_t k);

// The boundary records ran out: the listing line with the completed time and the time of
// the latest main-deck record (input time units), then stop 777.
[[noreturn]] void end_of_inflow_data(Model& m, float tdat);

// Reads the next time record of the suspended-load or lateral-inflow deck `unit` into the
// items, echoed; at the end of the deck the end-of-data stop with the main-deck record's time
// `tdat`. Values beyond those read are listed (warning 28).
template <class... T>
void read_time_record(Model& m, int unit, std::string_view fmt, float tdat, T&&... items) {
  textio::Reader r(*m.io, unit, fmt, textio::ReadOptions{.eof_ok = true, .echo = true});
  ((void)(r >> std::forward<T>(items)), ...);
  if (!r.done()) end_of_inflow_data(m, tdat);
  note_unread_values(m, unit, r);
}

}  // namespace corvala
