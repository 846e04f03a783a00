#include "input/errwar.h"

#include "state/file_units.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

void ERRWAR(Model& m, int32_t KIND, int32_t NO, int32_t IT, int32_t ID1, int32_t ID2, float PARAM) {
  textio::UnitTable& io = *m.io;
  if (KIND < 2) {
    textio::write(io, kMainListing,
                  "(1X,20('-'),' WARNING NO. ',I2,' IT=',I3,' ID1=',I5,' ID2=',I5,' PARAM=',"
                  "G20.10)",
                  NO, IT, ID1, ID2, PARAM);
    m.NWARN = m.NWARN + 1;
    return;
  }
  textio::write(io, kMainListing,
                "(/,1X,20('*'),' ERROR NO. ',I2,' IT=',I3,' ID1=',I5,' ID2=',I5,' PARAM=',"
                "G20.10)",
                NO, IT, ID1, ID2, PARAM);
  m.NERR = m.NERR + 1;
  if (KIND > 2) textio::stop(1002);
}

}  // namespace corvala
