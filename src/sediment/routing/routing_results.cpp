/*
 * Ends one tube's routing. It copies the last working section's per-fraction loads into SEDOUT for
 * the current link. Then, when routing_table_due says a table is due, ISEDPR is set and the unit
 * table exists, it writes the tube's table to the sediment listing. The table has one row per
 * section, from NSECW down to 1, with the section's total load, bed change, change direction and
 * each fraction's load.
 */
#include "sediment/routing/routing_results.h"

#include <cmath>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/sedlod.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

bool routing_table_due(const Model& m, float& shown_time) {
  // A negative IPRT or a zero count of output times means no table is ever due.
  if (m.IPRT < 0 || m.NITOUT <= 0) return false;
  // A pass that print times fall on shows its own time, however many fall on it.
  if (at_any_print_time(m)) {
    shown_time = clock_time(m);
    return true;
  }
  // When ITM1 is 1 and no print time falls on this pass, the table shows the first output time
  // TOUT(1) rather than the clock.
  if (m.ITM1 == 1) {
    shown_time = m.TOUT(1);
    return true;
  }
  // Every step printed: the table shows the time of the step.
  if (m.IPRTALL == 1 && m.release != Release::v36) {
    shown_time = clock_time(m);
    return true;
  }
  return false;
}

void routing_results(Model& m, int32_t T) {
  const int32_t L = m.CURLINK;
  // SEDOUT is set before the print test, so it is updated on every call, whether or not a table
  // follows.
  for (int32_t k = 1; k <= m.NFRAC; ++k) m.SEDOUT(T, k, L) = m.QBN(m.NSECW, k);

  float shown = 0.0f;
  if (!routing_table_due(m, shown) || m.ISEDPR == 0 || m.io == nullptr) return;
  textio::UnitTable& io = *m.io;
  const int u = kSedimentListing;
  textio::write(io, u, "(' ttime= ',F8.2)", textio::full(shown));
  textio::write(io, u, "(16X,'*************************************************','******')");
  textio::write(io, u,
                "(16X,'*','    SEDIMENT ROUTING RESULTS FOR STREAM',' TUBE NO.',I3,'  ','*')", T);
  textio::write(io, u, "(16X,'*************************************************','******')");
  textio::write(io, u,
                "(5X,'  STA  TOTAL LOAD  CHANGE  DIRECTN  SEDIMENT LOAD FOR'' DIFFERENT SIZE "
                "FRACTIONS (CU.)')");
  int32_t numbers[JNFRAC];
  // The fraction columns are headed by their indices, 1 to NFRAC.
  for (int32_t k = 1; k <= m.NFRAC; ++k) numbers[k - 1] = k;
  textio::write(io, u, "(5X,'  NO.   (T/DAY)   (m)FT.  OF CHANGE',10I9)",
                textio::seq(numbers, m.NFRAC));
  textio::write(io, u, "(5X,84('*'),/,/)");
  float loads[JNFRAC];
  for (int32_t j = m.NSECW; j >= 1; --j) {
    float total = 0.0f;
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      // The total sums the raw QBN volumes and is converted once by sediment_rate, as each
      // fraction's column is.
      total = total + m.QBN(j, k);
      loads[k - 1] = sediment_rate(m, m.QBN(j, k));
    }
    textio::write(io, u, "(5X,I5,E10.2,F9.2,5X,A5,(T40,10E9.2))", net_section(m, j),
                  sediment_rate(m, total), m.UFAC * m.BE(j), m.ICHANGE(j),
                  textio::seq(loads, m.NFRAC));
  }
}

}  // namespace corvala
