// Stream tubes of equal discharge for every working section of the loaded link, with their
// hydraulics, for the sediment routing and the suspended-sediment transport.
#pragma once

#include "state/model.h"

namespace corvala {

// For working sections 1..NSECW of link CURLINK (each paired with network section
// II - J + 1), nstube tubes (1..10) of equal discharge:
//  - QTEM = Q of the section, Q1 = QTEM / nstube, NSTUBE1 = nstube + 1;
//  - the wetted width between the water edges B and E is cut into ten strips, the section
//    evaluation shares QTEM among them by conveyance, and the tube boundaries YLOC(J, 1..
//    nstube+1) fall where the cumulative strip discharge reaches t/nstube of the total,
//    interpolated within a strip (YLOC 1 = B; nstube+1 = E unless the last target is met
//    inside the width; reversed flow is divided on its magnitude, a section without
//    discharge at equal conveyance, and a boundary no strip reaches lies at E);
//  - an evaluation with the boundaries as division lines gives each tube its area AREAST,
//    radius HYDRAST, width WIDST and conveyance CONVST, a dry tube falling back on its share
//    of the section's values; VELST = QTEM / (nstube AREAST) and SFAVEST = (QTEM / (nstube
//    CONVST))^2, both 0 for a tube without area; one tube takes the section values;
//  - the section's ten division lines are put back (release 3.8 with more than one tube;
//    NDIV stays at the count last used until CROSSEC restores it), AVTALW follows TALW under
//    bed-level options 1 and 2, and with ITUBPR set every tube gets a line on the echo log;
//  - VELSTP is the change of each tube's velocity toward the next section downstream per ft
//    of reach (the downstream end repeats its neighbour's, a one-section link has 0).
// TUBESW is 0 on return.
void STUBEE(Model& m);

}  // namespace corvala
