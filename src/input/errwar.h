// The one reporter of numbered input errors and warnings: one line on the main listing per
// report, counted in NERR or NWARN; a fatal kind ends the run with stop 1002. The number is
// the message; the reporting routine says what it means.
//
// clang-format off
// Numbers taken beyond the system's own series (errors, KIND 2, IT 0). The counts 60..65
// are used as loop bounds by every later reader, so the run stops at once after the option
// cards when any of them is reported; the others stop the run after preparation.
//
//   no. | reporter           | condition                                    | ID1       | PARAM
//   ----+--------------------+----------------------------------------------+-----------+-----------
//   60  | main deck          | NODES above its capacity (dimension card)    | capacity  | NODES
//   61  | main deck          | KMAX above its capacity (dimension card)     | capacity  | KMAX
//   62  | main deck          | LINKS above its capacity (dimension card)    | capacity  | LINKS
//   63  | main deck          | IMAX above its capacity (dimension card)     | capacity  | IMAX
//   64  | main deck          | MAXG above its capacity (dimension card)     | capacity  | MAXG
//   65  | main deck          | NGROUP above its capacity (dimension card)   | capacity  | NGROUP
//   66  | main deck          | NITOUT above its capacity (switch card);     | capacity  | NITOUT
//       |                    | only the first 500 print times are kept      |           |
//   67  | main deck          | NBDT, doubled, above its capacity (switch    | capacity  | NBDT
//       |                    | card); only the first 10 values are read     |           |
//   68  | lateral-inflow deck| NLAT above its capacity (count card); only   | capacity  | NLAT
//       |                    | the first 1000 laterals are kept             |           |
//   69  | main deck          | time step DELT <= 0 (time card)              | 0         | DELT read
//   70  | main deck          | a time-step change to a step <= 0            | change j  | step read
//
// ID2 is 0 for all of them. The network and sediment readers add (ID2 as given):
//
//   no. | reporter  | condition                                   | ID1          | ID2      | PARAM
//   ----+-----------+---------------------------------------------+--------------+----------+------
//   71  | TOPOLO    | link record beyond the 30 links held; read  | name read    | record   | 0
//       |           | and echoed, not kept                        |              |          |
//   72  | TOPOLO    | node record beyond the 30 nodes held; read  | name read    | record   | 0
//       |           | and echoed, not kept                        |              |          |
//   73  | TOPOLO    | link with no sections (II <= 0)             | link name    | II       | 0
//   74  | TOPOLO    | node position in its group MPOS <= 0        | node name    | MPOS     | 0
//   75  | TOPOLO    | node group MGROUP < 1                       | node name    | MGROUP   | 0
//   76  | TOPOLO    | boundary series above 62: |NINQ|, NINQS, or | node name    | series   | 0
//       |           | NINQ+1 (sediment series) when NINQS /= 0    |              |          |
//   77  | TOPOLO    | suspended boundary point |NINC| above 30    | node name    | NINC     | 0
//   78  | TOPOLO    | directed cycle of links (the initial sweep  | link name    | its      | 0
//       |           | would never end)                            |              | upstream |
//       |           |                                             |              | node name|
//   79  | prepare   | output point names no link, or a section    | point k      | ITEXL(k) | ITEXI(k)
//       |           | outside 1..II of its link                   |              |          |
//   80  | POINTS    | section index outside 1..300; card dropped  | name read    | index    | 0
//   81  | REACH     | link of one section has no reach length     | link name    | II       | 0
//   82  | READSED   | nstube outside 1..10 (1 or 10 is kept)      | 10           | 0        | nstube
//   83  | READSED   | NSUBST < 1 with sediment routing on         | 1            | 0        | NSUBST
//   84  | READSED   | NFRAC outside 0..20: stop 1000 at once, the | 20           | 0        | NFRAC
//       |           | rest of the deck is laid out by NFRAC       |              |          |
//
// The cross-section, bedrock and bridge readers (ID2 names the record: its cross-section
// number, or 0 for a count of the file). Nothing beyond a capacity is stored.
//
//   no. | reporter  | condition                                   | ID1       | ID2      | PARAM
//   ----+-----------+---------------------------------------------+-----------+----------+-------
//   90  | READCRO   | cross-section record beyond the 1000 held;  | 1000      | number   | k
//       |           | read and dropped                            |           |          |
//   91  | READCRO   | point count of a record outside 0..600 (the | 600       | number   | NP
//       |           | first 600 kept), or a network section given | 597       | number   | NP
//       |           | a record of more than 597 (the first kept)  |           |          |
//   92  | READCRO   | "card.dat": more than 1000 division-line    | 1000      | 0        | count
//       |           | records (the first 1000 read), or a count   | 10        | position | n
//       |           | of lines outside 0..10 (3.6: in the deck);  |           | (3.6:    |
//       |           | the record keeps its default line           |           | number)  |
//   93  | READCRO   | 3.6: pier faces 2*IDIA above 600; read and  | 600       | number   | 2*IDIA
//       |           | dropped                                     |           |          |
//   94  | READROCK  | NROCK above 1000 (1000 lines read), or a    | 1000      | 0        | NROCK
//       |           | line's NP outside 0..597 (the first kept)   | 597       | number   | NP
//   95  | READROCK  | bedrock line whose |number| no INSEC holds  | line j    | number   | 0
//       |           | (0 is no section's); stored in no section   |           |          |
//   96  | ADDBRIDGE | NBRIDGE above 1000 (3.6: 600; the first     | capacity  | 0        | NBRIDGE
//       |           | read), a record of more than 150 piers, or  | 150       | NO_SEC   | piers
//       |           | a built section above 597 points            | 597       | NO_SEC   | points
//   97  | ADDBRIDGE | bridge record whose NO_SEC no INSEC holds   | record k  | NO_SEC   | 0
//       |           | (0 is no section's); nothing built          |           |          |
//   98  | ADDBRIDGE | pier face outside the section's first to    | record k  | NO_SEC   | station
//       |           | last station (deck unit); section unchanged |           |          |
//
// The steady-profile routines, during the run (warnings, KIND 1, IT the time step; the
// warning series is separate from the error series):
//
//   no. | reporter  | condition                                   | ID1       | ID2      | PARAM
//   ----+-----------+---------------------------------------------+-----------+----------+-------
//   30  | INITIL    | downstream stage at or below the bed; the   | link name | 1        | stage
//       |           | march starts from the critical depth there  |           |          |
//   31  | SEARCH1,  | the recursion meets a node on its own path  | link name | node     | 0
//       | SEARCH2   | (a directed cycle); that link not followed  |           | name     |
//
// The preparation (IT 0; error 25 and warning 32 fill gaps of the two series, whose
// numbers must fit the two-column field of the line):
//
//   no. | kind    | reporter    | condition                                 | ID1    | ID2   | PARAM
//   ----+---------+-------------+-------------------------------------------+--------+-------+------
//   32  | warning | geometry    | section with a record and roughness but   | link   | I     | RK
//       |         | checks      | no conveyance at its initial stage (no    | name   |       |
//       |         |             | points); its friction slope starts at 0   |        |       |
//   25  | error   | 3.6 pier    | "scour.bri" card whose link index is      | link   | I as  | 0
//       |         | cards       | outside 1..LINKS or section outside       | as read| read  |
//       |         |             | 1..II(L); the card is dropped             |        |       |
// clang-format on
#pragma once

#include <cstdint>

#include "input/error_numbers.h"
#include "state/model.h"

namespace corvala {

inline constexpr int32_t kErrNodesOverCapacity = 60;
inline constexpr int32_t kErrKmaxOverCapacity = 61;
inline constexpr int32_t kErrLinksOverCapacity = 62;
inline constexpr int32_t kErrImaxOverCapacity = 63;
inline constexpr int32_t kErrMaxgOverCapacity = 64;
inline constexpr int32_t kErrNgroupOverCapacity = 65;
inline constexpr int32_t kErrNitoutOverCapacity = 66;
inline constexpr int32_t kErrNbdtOverCapacity = 67;
inline constexpr int32_t kErrNlatOverCapacity = 68;
inline constexpr int32_t kErrStepNotPositive = 69;
inline constexpr int32_t kErrStepChangeNotPositive = 70;

// KIND below 2: a warning line, NWARN + 1. KIND 2: an empty record and an error line,
// NERR + 1. KIND above 2: as an error, then stop 1002. IT is the time step (0 during input);
// ID1, ID2 locate the fault; PARAM is the offending value.
void ERRWAR(Model& m, int32_t KIND, int32_t NO, int32_t IT, int32_t ID1, int32_t ID2, float PARAM);

// The same report with its number and kind from the table of error numbers.
inline void ERRWAR(Model& m, const ErrorNumber& e, int32_t IT, int32_t ID1, int32_t ID2,
                   float PARAM) {
  ERRWAR(m, static_cast<int32_t>(e.kind), e.no, IT, ID1, ID2, PARAM);
}

}  // namespace corvala
