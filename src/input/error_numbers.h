// The one table of numbered errors and warnings: number, kind and meaning. Reporters take
// their numbers from here by name (ERRWAR(m, err::NodesOverCapacity, IT, ID1, ID2, PARAM));
// a new number is added here, in its series, to kErrorNumbers below and, with its meaning, to
// the user's page of messages docs/messages.md (a test holds the two together). A report
// carries no text: the number is the message, and the comment of its entry says where ID1,
// ID2 and PARAM point.
//
// Numbers must fit the two-column field of the listing line (1..99). Warnings and errors
// are separate series. Numbers taken for the second half of the model, by area:
//   errors   1, 26-29 boundary records   30-33 time loop        34-36 steady network
//            37-38 roughness          39-40 unsteady network 41    transport formulas I
//            42-43 transport formulas II 54 pier-scour formulas
//            58, 88 sediment routing, suspended sediment, bed evolution
//            22, 55-57, 59, 85-87, 89 checks at the cards of the main deck (option cards,
//            section cards, cross sections)   99 outlets without a stage
//   warnings 28, 39, 40-44 boundary records   45-49 time loop        50-54 steady network
//            55-59 roughness          60-64 unsteady network 65-69 transport formulas I
//            70-74 transport formulas II 75-79 pier-scour formulas 80-84 stream tubes
//            9-29, 33, 35-39, 85-99 sediment routing, suspended sediment, bed evolution
#pragma once

#include <cstdint>

namespace corvala {

// The kind of a report: a warning line, an error line (the run goes on to the end of the
// input and then stops with 1000), or a fatal error (stop 1002 at once).
enum class Severity : int32_t { Warning = 1, Error = 2, Fatal = 3 };

struct ErrorNumber {
  int32_t no;
  Severity kind;
  const char* meaning;
  // The system's own series gives error 52 two meanings; only such numbers may repeat.
  bool shared = false;
};

namespace err {

// clang-format off

// ---- Warnings of the section and network readers (IT 0) --------------------------------
// ID1 node name, ID2 0, PARAM 0.
inline constexpr ErrorNumber NodeEndRecordsDiffer{2, Severity::Warning,
    "a node joining exactly two links has different cross-section records at the link ends"};
// ID1 section, ID2 link name, PARAM BETA.
inline constexpr ErrorNumber MomentumCoefficientLow{3, Severity::Warning,
    "a section's momentum coefficient is below 0.5 (after the default)"};
// ID1 node name, ID2 link name, PARAM the differing stage (ft; m).
inline constexpr ErrorNumber NodeStagesDiffer{4, Severity::Warning,
    "the stages of the link ends at a node differ; they are replaced by their mean (ID1 the "
    "node, ID2 the link, PARAM the stage of that link's end, ft; m)"};
// ID1 section, ID2 link name, PARAM roughness as read.
inline constexpr ErrorNumber RoughnessNotPositive{5, Severity::Warning,
    "roughness <= 0; FFIMP is taken"};
// ID1 section, ID2 link name, PARAM value as read.
inline constexpr ErrorNumber EnergyCoefficientNotPositive{6, Severity::Warning,
    "energy coefficient <= 0; ALIMP is taken"};
// ID1 section, ID2 link name, PARAM value as read.
inline constexpr ErrorNumber MomentumCoefficientNotPositive{7, Severity::Warning,
    "momentum coefficient <= 0; BEIMP is taken"};
// ID1 node name, ID2 entry, PARAM 0.
inline constexpr ErrorNumber NodeEntrySignDisagrees{8, Severity::Warning,
    "the sign of a node's link entry disagrees with the ends of that link"};

// ---- The count of the warnings listed once per place, at the end of the run -------------
// ID1 the warning's number, ID2 the places where it arose again, PARAM how many more times.
inline constexpr ErrorNumber WarningRepeated{1, Severity::Warning,
    "a warning listed once per place arose again at places where it had been listed (ID1 "
    "its number, ID2 those places, PARAM how many more times); listed at the end of the run"};

// ---- Warnings of the steady-profile routines (IT the time step) ------------------------
// Outlet stages, every mode. ID1 outlet node name, ID2 link name, PARAM the stage (deck unit);
// the console names the node, the stage and the bed when it is listed.
inline constexpr ErrorNumber OutletStageAtBed{30, Severity::Warning,
    "outlet stage (series or relation) at or below the bed of the outlet link's section 1: the "
    "water-surface modes take the critical depth there, the network modes stop (error 43) "
    "(listed once per outlet node)"};
// SEARCH1, SEARCH2. ID1 link name, ID2 node name, PARAM 0.
inline constexpr ErrorNumber CycleMet{31, Severity::Warning,
    "the recursion meets a node on its own path (a directed cycle); that link not followed"};
// Geometry checks of the preparation (IT 0). ID1 link name, ID2 I, PARAM RK. Fills a gap of
// the series.
inline constexpr ErrorNumber NoConveyance{32, Severity::Warning,
    "section with a record and roughness but no conveyance at its initial stage (no points); "
    "its friction slope starts at 0"};
// STEPMTD, INITIL, once per reach: ID1 link name, ID2 the network section at the downstream
// end of the reach (sections to add between ID2 and ID2 + 1), PARAM the conveyance of
// section ID2 + 1 over that of ID2, negative where the flow crosses critical depth.
inline constexpr ErrorNumber ReachTooCoarse{34, Severity::Warning,
    "steady profile: a reach too long for the profile over it (the conveyance of its upstream "
    "section over that of its downstream section, PARAM, outside 0.7..1.4, or the flow "
    "subcritical at one end and supercritical at the other, PARAM then negative); sections "
    "wanted between sections ID2 and ID2 + 1 of link ID1"};
// Warning 34 where section ID2 or ID2 + 1 of link ID1 carries pier holes: the holes, not the
// spacing of the sections, change the conveyance there. PARAM as warning 34.
inline constexpr ErrorNumber ReachTooCoarseAtPiers{65, Severity::Warning,
    "steady profile: the conveyance changes too much over a reach (PARAM as warning 34) where "
    "section ID2 or ID2 + 1 of link ID1 carries pier holes: the holes cut the bridge section "
    "away from its neighbours; a larger scour divisor NSCDIV (control card) cuts them in "
    "smaller steps, narrower ramps (COEF_BW of bridge.dat) make them smaller"};

// ---- Errors of the system's own series -------------------------------------------------
// Network solvers' node step (IT the time step). ID1 node group, ID2 0, PARAM solver status.
inline constexpr ErrorNumber NodeGroupSingular{2, Severity::Error,
    "the equations of a node group are singular (the solver status becomes 0)"};
// Geometry checks: ID1 link name, ID2 section, PARAM 0.
inline constexpr ErrorNumber ZeroRoughness{4, Severity::Error,
    "a section has zero roughness"};
// Geometry checks: ID1 link name, ID2 section, PARAM 0.
inline constexpr ErrorNumber NoMedianBedSize{5, Severity::Error,
    "sediment routing on and a section below the upstream end has no median bed size"};
// TOPOLO: ID1 number read, ID2 0, PARAM 0.
inline constexpr ErrorNumber LinkCountDiffers{6, Severity::Error,
    "the number of link records differs from LINKS"};
// TOPOLO: ID1 number read, ID2 0, PARAM 0.
inline constexpr ErrorNumber NodeCountDiffers{7, Severity::Error,
    "the number of node records differs from NODES"};
// POINTS: ID1 link name as read, ID2 0, PARAM 0.
inline constexpr ErrorNumber SectionLinkUnknown{8, Severity::Error,
    "a section record names a link that does not exist"};
// TOPOLO: ID1 link name, ID2 II, PARAM 0.
inline constexpr ErrorNumber LinkSectionsOverImax{9, Severity::Error,
    "a link has more sections than IMAX"};
// TOPOLO: ID1 node name, ID2 KK, PARAM 0.
inline constexpr ErrorNumber NodeLinksOverKmax{10, Severity::Error,
    "a node has more links than KMAX"};
// TOPOLO: ID1 node name, ID2 MPOS, PARAM 0.
inline constexpr ErrorNumber NodePositionOverMaxg{11, Severity::Error,
    "a node's position in its group exceeds MAXG"};
// TOPOLO: ID1 node name, ID2 MGROUP, PARAM 0.
inline constexpr ErrorNumber NodeGroupOverNgroup{12, Severity::Error,
    "a node's group exceeds NGROUP"};
// TOPOLO: ID1 link name, ID2 0, PARAM 0.
inline constexpr ErrorNumber LinkEndNodeUnknown{13, Severity::Error,
    "a link's upstream or downstream node names no node"};
// TOPOLO: ID1 link name, ID2 0, PARAM 0.
inline constexpr ErrorNumber LinkEndGroupsApart{14, Severity::Error,
    "the groups of a link's end nodes differ by more than 1"};
// TOPOLO: ID1 node name, ID2 entry, PARAM 0.
inline constexpr ErrorNumber NodeEntryUnknownLink{15, Severity::Error,
    "a node's link entry names no link"};
// TOPOLO: ID1 node name, ID2 entry, PARAM 0.
inline constexpr ErrorNumber NodeNotLinkEnd{16, Severity::Error,
    "a node is neither end of a link that it lists"};
// Geometry checks: ID1 link name, ID2 section, PARAM 0.
inline constexpr ErrorNumber SectionWithoutRecord{17, Severity::Error,
    "a section has no cross-section record"};
// TOPOLO: ID1 link name, ID2 0, PARAM 0.
inline constexpr ErrorNumber LinkNameTwice{18, Severity::Error,
    "two link records carry the same name"};
// Geometry checks: ID1 link name, ID2 section, PARAM REACH.
inline constexpr ErrorNumber ReachNotPositive{19, Severity::Error,
    "a reach length below the upstream end is <= 0"};
// TOPOLO: ID1 link name, ID2 node index, PARAM 0.
inline constexpr ErrorNumber LinkMissingFromNode{20, Severity::Error,
    "a link is missing from the link list of one of its end nodes"};
// SEDRED: ID1 size class, ID2 0, PARAM the fraction.
inline constexpr ErrorNumber NegativeSizeFraction{23, Severity::Error,
    "a size fraction of a bed-material distribution is negative"};
// SEDRED: ID1 node name, ID2 0, PARAM 0.
inline constexpr ErrorNumber TributaryNodeUnknown{24, Severity::Error,
    "a tributary distribution names no node"};
// Main deck option cards (ID1 0, ID2 0, PARAM the value read).
inline constexpr ErrorNumber RoughnessFormulaOutside{44, Severity::Error,
    "roughness formula IFFACT outside 0..21"};
inline constexpr ErrorNumber DownstreamBoundaryOutside{45, Severity::Error,
    "downstream boundary option IDSBC outside 0..4"};
inline constexpr ErrorNumber SuspendedBoundaryOutside{46, Severity::Error,
    "suspended-sediment boundary option ISUSBC outside 0..4"};
inline constexpr ErrorNumber TimeUnitOutside{47, Severity::Error,
    "time unit indti outside 0..3"};
inline constexpr ErrorNumber HydraulicModeOutside{48, Severity::Error,
    "hydraulic mode iunst outside 0..4"};
inline constexpr ErrorNumber PrintTimesBelowOne{49, Severity::Error,
    "NITOUT < 1"};
inline constexpr ErrorNumber StepChangesBelowOne{50, Severity::Error,
    "NBDT < 1"};
inline constexpr ErrorNumber ProcessOptionOutside{51, Severity::Error,
    "process option IPROC outside 1..15"};
inline constexpr ErrorNumber BedLevelOptionOutside{52, Severity::Error,
    "bed-level option IBEDLV outside 0..3", true};
// TOPOLO: ID1 node name, ID2 KK, PARAM 0. Shares its number with the main deck's 52.
inline constexpr ErrorNumber NodeKindOutside{52, Severity::Error,
    "a node kind NUSDS outside 0..2", true};
inline constexpr ErrorNumber FrictionLawOutside{53, Severity::Error,
    "friction-law code outside 0..2"};

// READSED: ID1 size class k, ID2 the record of the sediment deck, PARAM the bound. The class
// gets no representative diameter (0) rather than the root of a negative product.
inline constexpr ErrorNumber SizeClassBoundNotPositive{39, Severity::Error,
    "a bound of a size class <= 0 (its representative diameter would be no number)"};
// READSED, at the card: ID1 the record of the sediment deck, ID2 the first column of the
// upper bound, PARAM the upper bound. A class that ends below where it starts has no width,
// and no river bed holds a grain of 10 m (nor can the class tables list one). Fills a gap of
// the series.
inline constexpr ErrorNumber SizeClassBoundsUnusable{21, Severity::Error,
    "a size class whose upper bound is below its lower bound, or a bound of 10000 mm or more"};

// ---- Errors beyond the system's own series: the input -----------------------------------
// The counts 60..65 are used as loop bounds by every later reader, so the run stops at once
// after the option cards when any of them is reported; the others stop the run after
// preparation. Dimension and switch cards: ID1 the capacity, ID2 0, PARAM the count read.
inline constexpr ErrorNumber NodesOverCapacity{60, Severity::Error,
    "NODES above its capacity (dimension card)"};
inline constexpr ErrorNumber KmaxOverCapacity{61, Severity::Error,
    "KMAX above its capacity (dimension card)"};
inline constexpr ErrorNumber LinksOverCapacity{62, Severity::Error,
    "LINKS above its capacity (dimension card)"};
inline constexpr ErrorNumber ImaxOverCapacity{63, Severity::Error,
    "IMAX above its capacity (dimension card)"};
inline constexpr ErrorNumber MaxgOverCapacity{64, Severity::Error,
    "MAXG above its capacity (dimension card)"};
inline constexpr ErrorNumber NgroupOverCapacity{65, Severity::Error,
    "NGROUP outside 1 to its capacity (dimension card); below 1 the run stops with 1000 after "
    "the preparation, above it at once"};
inline constexpr ErrorNumber NitoutOverCapacity{66, Severity::Error,
    "NITOUT above its capacity (switch card); only the first 500 print times are kept"};
inline constexpr ErrorNumber NbdtOverCapacity{67, Severity::Error,
    "NBDT, doubled, above its capacity (switch card); only the first 10 values are read"};
// Lateral-inflow deck: ID1 the capacity, ID2 0, PARAM NLAT.
inline constexpr ErrorNumber NlatOverCapacity{68, Severity::Error,
    "NLAT above its capacity (count card); only the first 1000 laterals are kept"};
// ID1 0, ID2 0, PARAM DELT read.
inline constexpr ErrorNumber StepNotPositive{69, Severity::Error,
    "time step DELT <= 0 (time card)"};
// ID1 the change j, ID2 0, PARAM the step read.
inline constexpr ErrorNumber StepChangeNotPositive{70, Severity::Error,
    "a time-step change to a step <= 0"};
// TOPOLO: ID1 name read, ID2 record, PARAM 0.
inline constexpr ErrorNumber LinkRecordOverCapacity{71, Severity::Error,
    "link record beyond the 30 links held; read and echoed, not kept"};
// TOPOLO: ID1 name read, ID2 record, PARAM 0.
inline constexpr ErrorNumber NodeRecordOverCapacity{72, Severity::Error,
    "node record beyond the 30 nodes held; read and echoed, not kept"};
// TOPOLO: ID1 link name, ID2 II, PARAM 0.
inline constexpr ErrorNumber LinkWithoutSections{73, Severity::Error,
    "link with no sections (II <= 0)"};
// TOPOLO: ID1 node name, ID2 MPOS, PARAM 0.
inline constexpr ErrorNumber NodePositionBelowOne{74, Severity::Error,
    "node position in its group MPOS <= 0"};
// TOPOLO: ID1 node name, ID2 MGROUP, PARAM 0.
inline constexpr ErrorNumber NodeGroupBelowOne{75, Severity::Error,
    "node group MGROUP < 1"};
// TOPOLO: ID1 node name, ID2 the series, PARAM 0.
inline constexpr ErrorNumber BoundarySeriesOverCapacity{76, Severity::Error,
    "boundary series above 62: |NINQ|, NINQS, or NINQ+1 (sediment series) when NINQS /= 0"};
// TOPOLO: ID1 node name, ID2 NINC, PARAM 0.
inline constexpr ErrorNumber SuspendedPointOverCapacity{77, Severity::Error,
    "suspended boundary point |NINC| above 30"};
// TOPOLO: ID1 link name, ID2 its upstream node name, PARAM 0.
inline constexpr ErrorNumber DirectedCycle{78, Severity::Error,
    "directed cycle of links (the initial sweep would never end)"};
// Preparation: ID1 point k, ID2 ITEXL(k), PARAM ITEXI(k).
inline constexpr ErrorNumber OutputPointOutsideNetwork{79, Severity::Error,
    "output point names no link, or a section outside 1..II of its link"};
// POINTS: ID1 name read, ID2 index, PARAM 0.
inline constexpr ErrorNumber SectionIndexOutside{80, Severity::Error,
    "section index outside 1..300; card dropped"};
// REACH: ID1 link name, ID2 II, PARAM 0.
inline constexpr ErrorNumber LinkWithoutReach{81, Severity::Error,
    "link of one section has no reach length"};
// READSED: ID1 10, ID2 0, PARAM nstube.
inline constexpr ErrorNumber TubeCountOutside{82, Severity::Error,
    "nstube outside 1..10 (1 or 10 is kept)"};
// READSED: ID1 1, ID2 0, PARAM NSUBST.
inline constexpr ErrorNumber SubStepsBelowOne{83, Severity::Error,
    "NSUBST < 1 with sediment routing on"};
// READSED: ID1 20, ID2 0, PARAM NFRAC.
inline constexpr ErrorNumber SizeClassesOutside{84, Severity::Error,
    "NFRAC outside 0..20: stop 1000 at once, the rest of the deck is laid out by NFRAC"};
// Release 3.6 pier cards of "scour.bri": ID1 link as read, ID2 I as read, PARAM 0. Fills a
// gap of the series.
inline constexpr ErrorNumber PierCardOutsideNetwork{25, Severity::Error,
    "\"scour.bri\" card whose link index is outside 1..LINKS or section outside 1..II(L); "
    "the card is dropped"};

// ---- Errors of the cross-section, bedrock and bridge readers ----------------------------
// ID2 names the record: its cross-section number, or 0 for a count of the file. Nothing
// beyond a capacity is stored.
// READCRO: ID1 1000, ID2 number, PARAM k.
inline constexpr ErrorNumber XsecRecordsOverCapacity{90, Severity::Error,
    "cross-section record beyond the 1000 held; read and dropped"};
// READCRO: ID1 600 (or 597), ID2 number, PARAM NP.
inline constexpr ErrorNumber XsecPointsOverCapacity{91, Severity::Error,
    "point count of a record outside 0..600 (the first 600 kept), or a network section "
    "given a record of more than 597 (the first kept)"};
// READCRO: ID1 1000, ID2 0, PARAM count; or ID1 10, ID2 position (3.6: number), PARAM n.
inline constexpr ErrorNumber DivisionLinesOverCapacity{92, Severity::Error,
    "\"card.dat\": more than 1000 division-line records (the first 1000 read), or a count of "
    "lines outside 0..10 (3.6: in the deck); the record keeps its default line"};
// READCRO (3.6): ID1 600, ID2 number, PARAM 2*IDIA.
inline constexpr ErrorNumber PierFacesOverCapacity{93, Severity::Error,
    "3.6: pier faces 2*IDIA above 600; read and dropped"};
// READROCK: ID1 1000, ID2 0, PARAM NROCK; or ID1 597, ID2 number, PARAM NP.
inline constexpr ErrorNumber RockOverCapacity{94, Severity::Error,
    "NROCK above 1000 (1000 lines read), or a line's NP outside 0..597 (the first kept)"};
// READROCK: ID1 line j, ID2 number, PARAM 0.
inline constexpr ErrorNumber RockLineWithoutSection{95, Severity::Error,
    "bedrock line whose |number| no INSEC holds (0 is no section's); stored in no section"};
// READCRO: ID1 record k, ID2 number, PARAM the factor. The points keep their stations as
// read (factor 1), so the run reaches the end of the input.
inline constexpr ErrorNumber StationFactorNotPositive{40, Severity::Error,
    "station factor of a cross-section record <= 0 (no width, or stations reversed)"};
// ADDBRIDGE: ID1 capacity, ID2 0, PARAM NBRIDGE; ID1 150, ID2 NO_SEC, PARAM piers; or
// ID1 597, ID2 NO_SEC, PARAM points.
inline constexpr ErrorNumber BridgeOverCapacity{96, Severity::Error,
    "NBRIDGE above 1000 (3.6: 600; the first read), a record of more than 150 piers, or a "
    "built section above 597 points"};
// ADDBRIDGE: ID1 record k, ID2 NO_SEC, PARAM 0.
inline constexpr ErrorNumber BridgeWithoutSection{97, Severity::Error,
    "bridge record whose NO_SEC no INSEC holds (0 is no section's); nothing built"};
// ADDBRIDGE: ID1 record k, ID2 NO_SEC, PARAM station.
inline constexpr ErrorNumber PierFaceOutsideSection{98, Severity::Error,
    "pier face outside the section's first to last station (deck unit); section unchanged"};
// Outlets, checked once in preparation in every mode: ID1 node name, ID2 IDSBC, PARAM the
// relation's slope (IDSBC 1) or coefficient DSA (IDSBC 2, 4), 0 for IDSBC 0 and 3.
inline constexpr ErrorNumber OutletWithoutStage{99, Severity::Error,
    "outlet node that nothing gives a stage: an outlet (NUSDS 2) without a stage series (NINQ "
    "0) under IDSBC 0 or 3, which impose the stage of the node's series, or under IDSBC 1, 2 "
    "or 4 without a link ending at it to rate; or a stage node under an outlet relation that "
    "cannot give a stage: IDSBC 1 with SLOPEDS not above 0, IDSBC 2 or 4 with DSA not above 0 "
    "or DSB 0 (ID1 the node, ID2 IDSBC, PARAM SLOPEDS or DSA)"};

// ---- Errors at a card of a deck: each report also names on the console the file, the
// record and the columns of the field. ID1 the record of the file, ID2 the first column of
// the field, PARAM the value read.
inline constexpr ErrorNumber CardLeftBlank{29, Severity::Error,
    "a card whose values are all blank: a point record of a cross section or bedrock line, "
    "or a second section card (no river mile, thalweg, stage, discharge or roughness)"};
inline constexpr ErrorNumber CountNegative{30, Severity::Error,
    "a count read from a deck is negative (output points, laterals, iteration counts, "
    "bridge or division-line records, pier cards)"};
inline constexpr ErrorNumber CountOverLimit{31, Severity::Error,
    "a count above its limit: sediment sub-steps NSUBST, or an iteration or ramp count "
    "(MITHYD, MITUNS, MITDYT, NDTSTP, NDTSTG, MITWS), above 1000"};
inline constexpr ErrorNumber SizeFractionOutside{32, Severity::Error,
    "a cumulative size fraction of a bed-material or tributary distribution outside 0..1"};
inline constexpr ErrorNumber PointBeyondWalls{33, Severity::Error,
    "a section point's elevation or station (as read, or after the record's shift and "
    "factor) at or beyond 99999, the elevation of the section walls"};
inline constexpr ErrorNumber TributaryTypeOutside{37, Severity::Error,
    "a tributary distribution's type number outside 0..99999"};
// READCRO: ID1 link name, ID2 section, PARAM the thalweg of the card (deck unit); the console
// line names the section and its cross section.
inline constexpr ErrorNumber ThalwegAwayFromSection{38, Severity::Error,
    "the thalweg of a second section card lies 100 or more (deck unit) from the lowest point "
    "of the section's cross section (a blank or mistyped thalweg)"};
// A print time of the main deck that no pass of the run falls on, or that falls on the pass
// of an earlier print time, listed once at the preparation. ID1 its place in the list, ID2
// the place of the earlier print time (0: no pass), PARAM the print time (input time units).
inline constexpr ErrorNumber PrintTimeUnreached{22, Severity::Warning,
    "a print time that no pass of the run comes within half a step of (before the first pass "
    "or after the last, with the steps and time-step changes as the run takes them): nothing is "
    "printed for it; or one whose nearest pass is that of an earlier print time of the list "
    "(print times less than a step apart): that pass is printed once, under its own time, with "
    "one time line over its block of `geometry.out` and `ws_depth.out` (ID1 its place in the "
    "list, ID2 the place of the earlier print time, 0 where no pass comes near; PARAM the print "
    "time)"};
// The run stopped from outside at the end of pass IT. ID1 the signal's number (2 SIGINT, 15
// SIGTERM), ID2 0, PARAM the time of the pass (input time units).
inline constexpr ErrorNumber RunStoppedBySignal{68, Severity::Warning,
    "the run was stopped by SIGINT (Ctrl-C) or SIGTERM: the pass IT was finished and every "
    "output holds the passes up to it in whole rows; no end-of-run files are written and the "
    "run ends with stop 1015 (ID1 the signal: 2 SIGINT, 15 SIGTERM; PARAM the time of the "
    "pass, input time units)"};
// Slips of one column that read as numbers: listed where they happen, no value changed.
// ID1 link name, ID2 section, PARAM its width at the water surface of its initial stage
// (deck unit).
inline constexpr ErrorNumber SectionWidthApart{19, Severity::Warning,
    "an inner section of a link more than tenfold wider at the water surface of its initial "
    "stage (first to last point where the stage is not within the section) than both its "
    "neighbours: a point record one column off? (ID1 link, ID2 section, PARAM the width; no "
    "value is changed)"};
// ID1 link name, ID2 section, PARAM the thalweg of the second section card (deck unit).
inline constexpr ErrorNumber ThalwegFartherThanDepth{20, Severity::Warning,
    "the thalweg of a second section card lies farther from the lowest point of the "
    "section's cross section than the section is deep (highest point less lowest; a section "
    "of one level is not judged): a thalweg one column off? (ID1 link, ID2 section, PARAM "
    "the thalweg as read; the thalweg is kept, so the bed change DEG of the print tables is "
    "measured from it)"};
// ID1 record of the comment line, ID2 3 (its first column after the tag), PARAM the value
// its columns 3-8 read as; the console names the file.
inline constexpr ErrorNumber CommentReadsAsCard{29, Severity::Warning,
    "a comment line reads as a card (every field of columns 3-80 a number, one at least not "
    "blank) and the line after it is a card of the same tag, no card under another tag, or a "
    "card of another tag in a group whose cards come back to the line's tag (S1/S2, ND/NL, "
    "XS/XP) (a card in place of the comment line before its group?); it is skipped (ID1 its "
    "record, PARAM the value of its columns 3-8; the console names the file)"};
// ID1 record of the file list (0: the name of the file list in corv.dat), ID2 0, PARAM the
// characters of the name on its record (above 20: the name was cut to its first 20).
inline constexpr ErrorNumber FileNameFillsField{35, Severity::Warning,
    "a file name fills all 20 columns of its record: a longer name is cut to its first 20 "
    "(ID1 the record of the file list, 0 for the name of the file list in corv.dat; PARAM "
    "the characters of the name on its record; also on the console before the files are "
    "checked)"};
// A value outside the table of physical bounds (input/bounds.h): ID1 the record of the file,
// ID2 the first column of the field, PARAM the value as read; the console names the file.
inline constexpr ErrorNumber ValueImpossible{89, Severity::Error,
    "a value no river can hold: outside the physical bounds of its field (docs/decks.md, "
    "Physical bounds), such as a porosity of 1 or more, a Manning n above 1, an energy or "
    "momentum coefficient above 10, a water temperature below -40 F (boundary records: the "
    "run stops at the record)"};
// The same places as error 89.
inline constexpr ErrorNumber ValueUnlikely{37, Severity::Warning,
    "a value a river may hold but a deck most likely does not: outside the likely range of its "
    "field (docs/decks.md, Physical bounds), a slip of one column? (ID1 the record, ID2 its "
    "first column, PARAM the value as read; the console names the file; no value is changed; "
    "boundary records: listed once per series and side of the range)"};
// ID1 link name, ID2 section, PARAM the stage (deck unit); the console names the highest
// point of the section's survey.
inline constexpr ErrorNumber StageAboveSurvey{38, Severity::Warning,
    "a stage above the highest point of the section's survey by more than the survey is deep "
    "(highest point less lowest): the section's walls are taken as vertical above it (ID1 "
    "link, ID2 section, PARAM the stage; the console gives the top of the survey; listed once "
    "per section): discharges in cfs on a metric deck, or a roughness one column off?"};
// Option cards of the main deck; each switch is named by its card and columns.
inline constexpr ErrorNumber SwitchOutside{22, Severity::Error,
    "an on/off switch of the option cards neither 0 nor 1: FIXBED, bedrock, ROCKSW (dimension "
    "card), IUNIT, ISO, IDISP, ILATIN (switch card), SUSALL (time card), the print switches but "
    "IPSECT (print card), ICARD, IPIER (control card), ISPLIT, ICONFRM, IDEPCAP, IBRSW (boundary "
    "card), or ISEDI (iteration card) below 0"};
// READCRO: the header of the record, columns 3-8, PARAM its cross-section number.
inline constexpr ErrorNumber SectionWithoutWidth{55, Severity::Error,
    "a cross-section record whose points all stand at one station (stations left blank): the "
    "section has no width"};
// Time card, columns 9-16, PARAM TEND.
inline constexpr ErrorNumber RunEndsBeforeStart{56, Severity::Error,
    "the end time TEND before the start time TBEG (time card)"};
// Time card, columns 17-24, PARAM DELT.
inline constexpr ErrorNumber StepLongerThanRun{57, Severity::Error,
    "a time step DELT longer than the run from TBEG to TEND (time card): no step would be made"};
// Time card, columns 17-24, PARAM DELT; or the time-step-change card, the columns of the new
// step, PARAM that step.
inline constexpr ErrorNumber StepsBeyondBound{59, Severity::Error,
    "a time step, on the time card or a time-step change, that makes the run longer than "
    "16,777,214 steps, counted from the times and steps as read (a mistyped step: no river run "
    "needs that many)"};
// Time card, columns 41-48, PARAM stupid.
inline constexpr ErrorNumber StageLimitNegative{85, Severity::Error,
    "a negative limit of the relative change of depth in a step (time card, stupid)"};
// POINTS: the first section card, columns 9-16, PARAM the section index.
inline constexpr ErrorNumber SectionBeyondLinkCount{86, Severity::Error,
    "a section card whose section index is above the number of sections II of its link card: "
    "the link card gives fewer sections than the link's section cards"};
// POINTS: the second section card of the section whose river mile breaks the order, columns
// 3-8, PARAM its river mile as read.
inline constexpr ErrorNumber MilesNotOneWay{87, Severity::Error,
    "river miles that do not run one way along a link: the mile of this section turns against "
    "the others (a sign flipped, a digit dropped)"};

// clang-format on

// Warning of the steady network solution. ID1 0, ID2 0.
inline constexpr ErrorNumber SteadyNotConverged{
    56, Severity::Warning,
    "steady network iteration reached MITHYD with the stage or discharge change above its "
    "tolerance (the stage tolerance EPSHYD, or four units of the last place of the highest node "
    "stage where that is coarser) (PARAM the last largest node stage change, ft) (listed once a "
    "run)"};

// Warnings of the roughness formulas during the run.
inline constexpr ErrorNumber RoughnessKept{
    55, Severity::Warning,
    "roughness formula gave no positive finite value for a section (ID1 link name, ID2 "
    "section, PARAM the value, or the roughness kept when the value is not a finite number); "
    "the section keeps its previous roughness (reported once per section and run)"};

// Errors of the boundary records read during the run.
inline constexpr ErrorNumber BoundaryTimeNotIncreasing{
    26, Severity::Error, "boundary record time not after the record before (run stops)"};
// ID1 the node's name, ID2 the series, PARAM the time of the record (input time units).
inline constexpr ErrorNumber BoundarySeriesMissing{
    1, Severity::Error,
    "a boundary record (with its continuation records) ends before the field of a series a "
    "node takes from it: its discharge or stage series, or the sediment load series after its "
    "discharge series (NINQS positive); the console names the file, the record and the columns "
    "(run stops)"};
// IT the pass, ID1 0, ID2 0, PARAM the time of the last record (input time units).
inline constexpr ErrorNumber RecordsEndBeforePass{
    39, Severity::Warning,
    "the run's last pass, the one nearest to TEND, lies after the last boundary record of the "
    "main deck, which is at or after TEND: the pass takes that record's values"};
// ID1 the record of the file, ID2 the first column of the text, PARAM its last column.
inline constexpr ErrorNumber ValuesBeyondRecord{
    28, Severity::Warning,
    "a record holds text beyond the last field read from it (a boundary, suspended-load or "
    "lateral-inflow record, a rating, tributary or bed-material card, with its continuation "
    "records): more values than the deck's counts make it hold; they are not read (the console "
    "names the file; listed once per deck file)"};
// ID1 the record of the main deck, ID2 0, PARAM the temperature as read (deck unit).
inline constexpr ErrorNumber WaterAboveFortyDegrees{
    3, Severity::Error,
    "boundary record with a water temperature above 40 C (104 F), where no viscosity of water "
    "is fitted (run stops)"};
// ID1 the node's name, ID2 its discharge series, PARAM the time of the record (input time
// units): the record read, or for stop 1984 the record before or after the pass, or the pass.
inline constexpr ErrorNumber InflowTooLowToCarry{
    88, Severity::Error,
    "an inflow node's discharge cannot carry the run on: a boundary record brings a sediment "
    "load of more than 40 % of the inflow's weight (a dry or nearly dry tributary left with its "
    "load; run stops at the record), or a network solution fails while the node's series gives "
    "less than the dry-link discharge DRYQ about the pass's time (stop 1984)"};
inline constexpr ErrorNumber LateralOutsideNetwork{
    27, Severity::Fatal, "lateral inflow names no reach of the network (link, section)"};
inline constexpr ErrorNumber LateralReachNoLength{28, Severity::Fatal,
                                                  "lateral inflow on a reach of zero length"};

// Warnings of the pier-scour methods, during the run (IT the time step, ID1 the network
// section, ID2 the link, PARAM the offending value), each listed once per section. The tube
// then gets no pier scour.
inline constexpr ErrorNumber PierDepthNotPositive{
    75, Severity::Warning,
    "pier scour: tube depth zero or negative; scour depth 0 (listed once per section)"};
inline constexpr ErrorNumber PierVelocityNotPositive{
    76, Severity::Warning,
    "pier scour: tube or critical velocity zero or negative; scour depth 0 (listed once per "
    "section)"};
inline constexpr ErrorNumber PierWidthNotPositive{
    77, Severity::Warning,
    "pier scour: pier, projected or tube width zero or negative; scour depth 0 (listed once per "
    "section)"};
inline constexpr ErrorNumber PierBedNotUsable{
    78, Severity::Warning,
    "pier scour: grain size zero or negative, or slope negative; depth 0 (listed once per "
    "section)"};
inline constexpr ErrorNumber PierScourNegative{
    79, Severity::Warning,
    "pier scour: method gave a negative or non-finite depth; stored as 0 (listed once per "
    "section)"};

// Warnings of the suspended-sediment advection, during the run (IT the time step, ID1 the
// network section, ID2 the link).
// PARAM eta, the crossing fraction. The console gets the trap record; the run goes on.
inline constexpr ErrorNumber CipGradientUndefined{
    33, Severity::Warning,
    "advection: stretching denominator zero at a time update; the section keeps its gradient "
    "(listed once per section)"};
// Warnings of the unsteady network solution, during the run (IT the time step), each listed
// the first time it arises in a run.
// ID1 link name, ID2 section, PARAM the value replaced.
inline constexpr ErrorNumber UnsteadyZeroDivisor{
    60, Severity::Warning,
    "unsteady reach: zero area, conveyance, reach length or step; 0.01 (or the current "
    "value for a previous-step one) is taken"};
// ID1 link name, ID2 section, PARAM the determinant.
inline constexpr ErrorNumber UnsteadyReachSingular{
    61, Severity::Warning,
    "unsteady reach equations with a zero determinant; that relation is taken as zero"};
// ID1 node name, ID2 link name, PARAM the node stage held.
inline constexpr ErrorNumber UnsteadyOutletRelation{
    62, Severity::Warning,
    "unsteady outlet relation gives no stage (zero rating derivative or undefined rating); "
    "the node stage is held"};
// ID1 link name, ID2 section, PARAM the section's stage change in the last iteration (ft).
inline constexpr ErrorNumber UnsteadyNotConverged{
    63, Severity::Warning,
    "unsteady network iteration reached MITUNS with the stage and discharge corrections above "
    "their tolerances; the step goes on with the last iterate (at most once a pass, listed "
    "once per section)"};
// ID1 the solutions of the pass's ramp, ID2 the hydraulic time they covered in percent of
// the step length, PARAM that time (input time units).
inline constexpr ErrorNumber RelaxationNotTimeAccurate{
    64, Severity::Warning,
    "hydraulic mode 0: the ramp of a pass covered a hydraulic time that differs from the step "
    "length by more than 5 % (ID1 its solutions, ID2 that time in percent of the step, PARAM "
    "that time); mode 0 relaxes each pass towards its boundaries and is not time-accurate, "
    "hydraulic mode 1 routes floods in time (listed once a run)"};
// Errors that end the run with stop 1984 after the pass's table (IT the time step).
// ID1 link name, ID2 section, PARAM the flow depth (deck unit), or the value that is no
// number.
inline constexpr ErrorNumber SectionStateUnusable{
    41, Severity::Error,
    "network solution or water-surface profile with a stage below the section's thalweg, or a "
    "stage, discharge or velocity that is not a finite number, or a sediment step that left a "
    "bed above the water, or at it where the flow passes; the run stops with 1984"};
// ID1 node name, ID2 0, PARAM the correction (ft); or ID1 link name, ID2 the section at the
// upstream end of the reach that loses or gains most, PARAM the water lost (ft3, m3 metric).
inline constexpr ErrorNumber SolutionNotReached{
    42, Severity::Error,
    "network solution not reached: a node stage correction still clipped at 1 ft in the last "
    "iteration, or the water balance of the step (inflow - outflow - storage change) off by "
    "more than 1 % of the water the largest discharge carries in it (at least 1 cfs over the "
    "step) beyond the storage its stages resolve (one unit in the last place of each stage "
    "over its reach); the run stops with 1984"};
// ID1 outlet node name, ID2 link name, PARAM the stage (deck unit).
inline constexpr ErrorNumber OutletWithoutDepth{
    43, Severity::Error,
    "network modes: an outlet node held at or below the bed of the outlet link's section 1 by its "
    "stage series, or by its rating (IDSBC 2, 4) at the outlet's discharge, where no discharge "
    "can leave; the run stops with 1984"};
// ---- Warnings of the time loop and its water-surface computation (once a run each) -----
inline constexpr ErrorNumber WsInflowShared{
    45, Severity::Warning,
    "discharge distribution: leaving links without earlier flow share a link's inflow equally"};
inline constexpr ErrorNumber WsRatingNoStage{
    46, Severity::Warning,
    "outlet rating or normal-flow relation without a stage (zero or negative discharge, or a "
    "zero coefficient or slope); the previous stage kept"};
inline constexpr ErrorNumber WsSplitCorrectionZero{
    47, Severity::Warning, "split correction of a link without upstream discharge halved to zero"};
inline constexpr ErrorNumber WsNoBestIterate{
    48, Severity::Warning,
    "water-surface computation without a best iteration; the last iteration kept"};
inline constexpr ErrorNumber LimiterDryDepth{
    49, Severity::Warning,
    "stage-change limiter: previous flow depth zero or negative; the new stage accepted"};

// Warnings of the width adjustment, during the run (IT the time step, ID1 the network
// section, ID2 the link, PARAM the offending value).
inline constexpr ErrorNumber BankEdgeNotFound{
    91, Severity::Warning,
    "widening bank path: the bank tube's boundary lies on no segment of the section, or the "
    "section has fewer than three points (PARAM the boundary); no lateral change there "
    "(listed once per section)"};
inline constexpr ErrorNumber BankBeyondLimit{
    92, Severity::Warning,
    "widening bank path: the bank edge lies beyond its bank limit (PARAM the distance); "
    "no retreat (listed once per section)"};
inline constexpr ErrorNumber BankTubeNoWidth{
    93, Severity::Warning,
    "width adjustment: a bank tube, or the section between its outer tube boundaries, has no "
    "width (PARAM the width); no vertical change from it, or no width test there (listed once "
    "per section)"};
// Warnings of the suspended-sediment step (IT the time step; each kind at most once per time
// step). ID1 the link, ID2 the network section, PARAM the offending value.
inline constexpr ErrorNumber SuspendedStillTube{
    23, Severity::Warning,
    "suspended sediment: still stream tube at a boundary end (zero velocity over the step); "
    "the end gradient is set to 0"};
inline constexpr ErrorNumber SuspendedZeroDivisor{
    24, Severity::Warning,
    "suspended sediment: zero reach, tube area or dispersion coefficient at a link end or in "
    "the bed exchange; no flux there (value kept, or gradient 0)"};
// ID1 the link, ID2 the network section of the end, PARAM its gradient; once a run.
inline constexpr ErrorNumber SuspendedEndClosed{
    26, Severity::Warning,
    "suspended dispersion: a link end where nothing is given (interior node, boundary without a "
    "series, outlet option 1) is closed although its gradient is not zero (it changes the "
    "concentration over the end's reach by more than a ten-thousandth of the link's largest, "
    "what the concentration file shows); no dispersive flux passes it: a series at an inflow "
    "node (NINC), or at the outlet ISUSBC 3 or 4 (or 0 or 2 with its series), lets it pass (PARAM "
    "the gradient; listed once a run)"};
// ID1 the link, ID2 0, PARAM the Courant number of its fastest tube in the shortest sub-step;
// listed once per link.
inline constexpr ErrorNumber SuspendedCourantHigh{
    18, Severity::Warning,
    "suspended advection: even the shortest sub-step (one second) carries the flow of a stream "
    "tube over more than one reach (Courant number, PARAM, above 1). The suspended step is cut "
    "into as many equal sub-steps as keep every one to at most an hour and the flow of every "
    "tube to at most one reach; a reach so short that its flow passes it in under a second makes "
    "the step out of a great many sub-steps, and there the front is formed from values at the "
    "ends of the sub-step only: a section that close to its neighbour adds nothing a run can "
    "resolve (listed once per link)"};
// Sediment routing and bed evolution during the run (IT the time step).
// ID1 link, ID2 0, PARAM the code; reported in the first sediment step.
inline constexpr ErrorNumber TransportCodeNone{
    16, Severity::Warning,
    "transport code of a link outside 1..26: its sections carry no load (zero capacities)"};
// ID1 link name, ID2 network section, PARAM the class capacity the cap replaced (tons/day);
// release 3.8 only.
inline constexpr ErrorNumber RatingCapHeld{
    14, Severity::Warning,
    "transport capacity of a size class above 100 times its share QR / NFRAC of the link's "
    "rating-curve load QR = AC x (tube discharge in the deck's unit)^BC: replaced by that share; "
    "release 3.8 only (PARAM the capacity, tons/day; the console names the share; listed "
    "once per section)"};
// ID1 link name, ID2 the first section of the saw (network numbering), PARAM the time step that
// sawed (input time units); listed once per link.
inline constexpr ErrorNumber BedStepTooLong{
    15, Severity::Warning,
    "bed step too long for the bed: the bed change of the step alternates in sign from section "
    "to section and has grown and turned at each of them since the step before; the time step "
    "must be shorter, by how much the saw does not tell: rerun on steps a few times shorter "
    "until this warning is gone and the beds agree (more sub-steps NSUBST do not cure it: they "
    "share the flow of their step) (PARAM, in input time units, the time step that sawed; "
    "listed once per link)"};
// ID1 link name, ID2 the section (network numbering), PARAM the depth of the slot below the lower
// of the point's two neighbours (deck unit), the deepest it stood in the run; listed at the end
// of the run, once per section.
inline constexpr ErrorNumber BedSlotCut{
    36, Severity::Warning,
    "a stream tube has cut a point of a section into a slot: the run has lowered one point by "
    "more than 2 ft (0.61 m) and more than a tenth of the section's mean depth beyond the "
    "lowering of both points beside it (a point in a pier's scour hole or on rock is not "
    "judged); each tube moves its own points by its own bed change and a point that deepens "
    "draws its tube's flow onto itself; the bed moving across the tubes evens out their mean "
    "changes and the bed step holds the slope to each neighbour within the angle of repose "
    "(32 degrees), but between points far apart that slope still allows a slot this deep, "
    "whose depth then depends on the step; give the section points closer together across its "
    "channel (spaced about its flow depth apart), so that the slope limit holds the bed "
    "together (PARAM, deck unit, the deepest the point stood below the lower "
    "of its two neighbours; listed once per section at the end of the run)"};
// ID1 the link, ID2 the network section, PARAM the largest ratio of a pick-up asked over a
// sub-step to what the bed's offer gave; listed once a run.
inline constexpr ErrorNumber ExchangeHeldByLayer{
    96, Severity::Warning,
    "suspended exchange: the water asks more of a class from a stream tube's bed over a step "
    "than its active layer holds (what the layer holds is all a step can take, shared evenly "
    "over its sub-steps), so a longer step takes less and the bed's change moves with the step: "
    "a thicker active layer (ALTLK, ALTSEC, the sediment deck's DF) or a shorter step lets the "
    "bed give what the flow picks up (listed once a run)"};
// ID1 0, ID2 0, PARAM the imbalance (per cent); at the normal end of a run with sediment.
inline constexpr ErrorNumber SedimentContinuityOpen{
    95, Severity::Warning,
    "the run's sediment continuity does not close: what was given (the loads of the inflow "
    "nodes, their ratings and the laterals as the routing took them; the suspended inflow at "
    "the inflow ends and an interior node's own inflow, added up over every sub-step of the "
    "suspended step; what the bed and the water lost) and what was taken (the bed-material "
    "load that left at the outlets and is on its way between links; the suspended flux past "
    "each outlet, added up over every sub-step; what the bed and the water gained) part by "
    "more than 1 % of what was given; the bed's change is measured from the moved cross "
    "sections (each section's area change over the length of river it stands for, times 1 - "
    "POROS) and what the exchange took from the bed that no step has billed yet, the water's "
    "from its concentrations over the water each section holds: some step of the routing, the "
    "suspended transport or its exchange with the bed made or lost sediment (a fixed bed, "
    "FIXBED, gives what the water picks up and takes what settles without moving) (PARAM what "
    "was given less what was taken, in per cent of what was given, -100 where nothing was; "
    "listed once at the end of the run)"};
// ID1 link name, ID2 the section (network numbering), PARAM the critical depth the section
// was given (deck unit); listed once per section.
inline constexpr ErrorNumber BedStepFilledSection{
    44, Severity::Warning,
    "bed step too long for the load: the deposit of the step filled a section carrying flow to "
    "its water surface (no depth left at the stage of the step); the water-surface modes take "
    "the section at its critical depth over the filled bed for the outputs of the pass and the "
    "next profile; shorten the time step until this warning is gone (PARAM, deck unit, that "
    "critical depth; listed once per section)"};
// ID1 link name, ID2 the section (network numbering), PARAM the critical depth the section was
// given (deck unit); listed once per section.
inline constexpr ErrorNumber ProfileStepWithoutStage{
    80, Severity::Warning,
    "steady profile: the standard step up into a section found no stage that balances the "
    "energy of the reach below it (the section's critical energy exceeds what the reach brings, "
    "as over a bed the run has raised into a sill, or the iteration did not converge); the "
    "section is taken at its critical stage and the profile goes on upstream from it (PARAM, "
    "deck unit, that critical depth; listed once per section)"};
// ID1 network section, ID2 link, PARAM the tube.
inline constexpr ErrorNumber TubeWithoutDepth{
    17, Severity::Warning,
    "stream tube of zero hydraulic radius in the sediment continuity: no wetted perimeter "
    "(listed once per section)"};
// ID1 link, ID2 tube, PARAM the thickness.
inline constexpr ErrorNumber ActiveLayerNotPositive{
    58, Severity::Fatal,
    "active-layer thickness zero or negative (ALTSEC or the coarsest diameter): the bed "
    "layers cannot be sorted"};
// Warnings of the sediment step during the run (IT the time step); each reported once a run.
// DATAND. ID1 node name, ID2 wet leaving links, PARAM the weight sum.
inline constexpr ErrorNumber NodeSplitWithoutWeight{
    9, Severity::Warning,
    "node sediment split: the wet leaving links weigh nothing together (no discharge or no "
    "rating); they share the node's sediment equally"};
// DATAND. ID1 node name, ID2 the class, PARAM its share of the node's load.
inline constexpr ErrorNumber SuspendedInflowNotCarried{
    40, Severity::Warning,
    "a class of a node's load that the leaving link carries in suspension has no operator to "
    "carry it into the link (IPROC without advection, other than dispersion alone: 3, 4, 9, "
    "10, 14): it does not enter the bed-material routing either, and enters only through the bed "
    "exchange at the "
    "link's upstream section; choose an IPROC with advection (7 or 15) to bring the inflow's "
    "suspended load in (ID1 the node, ID2 the class, PARAM its share of the node's load; listed "
    "once a run)"};
// Preparation, after the sediment deck. ID1 the inflow node, ID2 a node that a tributary card
// names but that brings no sediment (0 if none), PARAM the inflow's fractions summed.
inline constexpr ErrorNumber InflowWithoutComposition{
    41, Severity::Warning,
    "a node bringing a sediment load (a load series of the run's kind) has no size composition: "
    "no tributary card names it, so its load enters as no class and is lost; a tributary card "
    "naming another node (ID2, one that brings no sediment) is the likely slip (ID1 the node, "
    "ID2 that card's node or 0, PARAM the inflow's fractions summed)"};
// Boundary concentrations. ID1 link name, ID2 section, PARAM the zero divisor.
inline constexpr ErrorNumber BoundaryConcentrationUndefined{
    10, Severity::Warning,
    "entering concentration with no discharge at the link's upstream end, or no rate factor "
    "or sediment step: concentration 0"};
// Tributary inflow, at the first boundary record: ID1 node name, ID2 its NINQS, PARAM ITRIB.
inline constexpr ErrorNumber RatingLoadInGivenLoadRun{
    69, Severity::Warning,
    "inflow node asks for its sediment load from the rating curve of its link (NINQS negative) "
    "in a run whose ITRIB (control card) is 0 or less and takes loads from the boundary "
    "records only: the node brings no sediment (ID1 the node, ID2 its NINQS, PARAM ITRIB; "
    "listed once a run)"};
// Boundary concentrations (ITRIB < 0). ID1 node name, ID2 link name, PARAM the value the
// node's number would have read.
inline constexpr ErrorNumber InflowConcentrationKept{
    27, Severity::Warning,
    "entering concentration given on the suspended-load deck: the link's upstream end keeps "
    "its concentration for the suspended step's boundary rule (no second scaling by 1e6 and "
    "the bed fractions, no series read by node number)"};
// Boundary concentrations (ITRIB 0). ID1 node name, ID2 link name, PARAM the node's series.
inline constexpr ErrorNumber BoundaryLoadWithoutSeries{
    11, Severity::Warning,
    "entering concentration from the node load at a node without a discharge series (and so "
    "without a sediment series): concentration 0"};
// SOMAIN. ID1 network section, ID2 link name, PARAM the tube's shear velocity.
inline constexpr ErrorNumber BedExchangeNotFinite{
    12, Severity::Warning,
    "bed-exchange coefficient without a finite value (a tube without shear velocity, "
    "hydraulic radius or time step): stored as 0"};
// TIMESTP. ID1 network section, ID2 link name, PARAM the thickness.
inline constexpr ErrorNumber ActiveLayerWithoutThickness{
    13, Severity::Warning,
    "active layer of zero thickness (ALTSEC or the coarsest diameter 0): the tube keeps the "
    "mean fractions of its points"};
// Errors of the node groups, checked once before the first network solution (IT 0).
// ID1 group, ID2 its nodes, PARAM MAXG.
inline constexpr ErrorNumber GroupOverMaxg{34, Severity::Error,
                                           "node group with more nodes than MAXG"};
// ID1 node name, ID2 its group, PARAM 0.
inline constexpr ErrorNumber GroupOutOfOrder{
    35, Severity::Error,
    "node listed after a node of a later group; the nodes of a group must follow each other"};
// ID1 node name, ID2 position, PARAM 0.
inline constexpr ErrorNumber GroupPositionTaken{
    36, Severity::Error, "node position taken twice in its group or beyond the group's size"};

// Warnings of the steady network solver.
// Preparation (IT 0), once per node: ID1 node name, ID2 first listed link name, PARAM the
// name of the link used (0: none, the stage series stands).
inline constexpr ErrorNumber OutletLinkNotEnding{
    50, Severity::Warning,
    "downstream relation at a stage node whose first listed link does not end there; the "
    "first link ending there is used"};
// Link sweep, once a run: ID1 link name, ID2 section, PARAM the value replaced (0 for a jump).
inline constexpr ErrorNumber SweepSectionFloored{
    51, Severity::Warning,
    "link sweep: section without area or conveyance taken at 0.01, or a dry section beside a "
    "change through critical flow without the jump terms"};
// Node step, once a run: ID1 node name, ID2 outlet link name, PARAM the node stage held.
inline constexpr ErrorNumber OutletRelationUndefined{
    52, Severity::Warning,
    "downstream relation without a stage (zero H of the first reach, zero rating derivative, "
    "or a rating undefined at the stage); the node stage held"};
// Link sweep, once a run: ID1 link name, ID2 1, PARAM 0.
inline constexpr ErrorNumber SweepNoDischargeTerm{
    53, Severity::Warning,
    "link sweep: first reach without a discharge term; the link's discharge and stages held "
    "for the iteration"};
// Node step, once a run: ID1 node name, ID2 group, PARAM the node stage held.
inline constexpr ErrorNumber NodeWithoutStageRelation{
    58, Severity::Warning,
    "node step: no link meeting the node relates its discharges to the node stages (their "
    "transfer coefficients vanish, as in a dry link); the node stage held for the iteration"};
// Warnings of the pier-scour step, the scour ramps and the bedrock erosion, during the run
// (IT the time step), each reported once per section, record or rock line.
// ID1 the network section, ID2 the link, PARAM the tube: no pier scour at that section.
inline constexpr ErrorNumber PierWithoutBridgeRecord{
    85, Severity::Warning, "pier section without a bridge record; no pier scour there"};
// ID1 the bridge record, ID2 its section label, PARAM the code.
inline constexpr ErrorNumber PierMethodOutside{
    86, Severity::Warning, "pier-scour method code outside 1..19; no pier scour for the record"};
// ID1 the bridge record, ID2 the pier, PARAM the ramp station.
inline constexpr ErrorNumber PierRampZeroLength{
    87, Severity::Warning, "pier scour ramp of zero length; that ramp cuts nothing"};
// ID1 the rock record, ID2 the point number, PARAM 1, 2 or 3 for the term E1, E2 or E3.
inline constexpr ErrorNumber RockErosionNotUsable{
    88, Severity::Warning,
    "bedrock erosion term negative or not finite (a zero divisor); taken as 0"};
// ID1 the rock record, ID2 the point number, PARAM the point count of the rock line.
inline constexpr ErrorNumber RockLineShort{
    89, Severity::Warning, "section point beyond the points of its rock line; no rock floor there"};
// ID1 the rock record, ID2 the point number, PARAM the point's station (ft).
inline constexpr ErrorNumber RockCellAwayFromPoint{
    21, Severity::Warning,
    "the rock-line cell of a section point lies at another station (the section's points "
    "differ from the rock line's, as where piers were built in); no rock floor at that point"};

// Bed scour held at a section's lower bed limit (IT the time step). ID1 network section,
// ID2 link, PARAM the scour the continuity wanted (ft); reported once a run.
inline constexpr ErrorNumber ScourAtLowerBedLimit{
    43, Severity::Warning,
    "scour held at the lower bed limit of a section: the load it would have taken passes on"};

}  // namespace err

// Every number above, for the checks of the series; new entries are appended.
inline constexpr ErrorNumber kErrorNumbers[] = {
    // warnings
    err::NodeEndRecordsDiffer,
    err::MomentumCoefficientLow,
    err::NodeStagesDiffer,
    err::RoughnessNotPositive,
    err::EnergyCoefficientNotPositive,
    err::MomentumCoefficientNotPositive,
    err::NodeEntrySignDisagrees,
    err::OutletStageAtBed,
    err::CycleMet,
    err::NoConveyance,
    // errors
    err::NodeGroupSingular,
    err::ZeroRoughness,
    err::NoMedianBedSize,
    err::LinkCountDiffers,
    err::NodeCountDiffers,
    err::SectionLinkUnknown,
    err::LinkSectionsOverImax,
    err::NodeLinksOverKmax,
    err::NodePositionOverMaxg,
    err::NodeGroupOverNgroup,
    err::LinkEndNodeUnknown,
    err::LinkEndGroupsApart,
    err::NodeEntryUnknownLink,
    err::NodeNotLinkEnd,
    err::SectionWithoutRecord,
    err::LinkNameTwice,
    err::ReachNotPositive,
    err::LinkMissingFromNode,
    err::NegativeSizeFraction,
    err::TributaryNodeUnknown,
    err::PierCardOutsideNetwork,
    err::RoughnessFormulaOutside,
    err::DownstreamBoundaryOutside,
    err::SuspendedBoundaryOutside,
    err::TimeUnitOutside,
    err::HydraulicModeOutside,
    err::PrintTimesBelowOne,
    err::StepChangesBelowOne,
    err::ProcessOptionOutside,
    err::BedLevelOptionOutside,
    err::NodeKindOutside,
    err::FrictionLawOutside,
    err::NodesOverCapacity,
    err::PierDepthNotPositive,
    err::PierVelocityNotPositive,
    err::PierWidthNotPositive,
    err::PierBedNotUsable,
    err::PierScourNegative,
    err::UnsteadyZeroDivisor,
    err::UnsteadyReachSingular,
    err::UnsteadyOutletRelation,
    err::BoundaryTimeNotIncreasing,
    err::LateralOutsideNetwork,
    err::LateralReachNoLength,
    err::KmaxOverCapacity,
    err::LinksOverCapacity,
    err::ImaxOverCapacity,
    err::MaxgOverCapacity,
    err::NgroupOverCapacity,
    err::NitoutOverCapacity,
    err::NbdtOverCapacity,
    err::NlatOverCapacity,
    err::StepNotPositive,
    err::StepChangeNotPositive,
    err::LinkRecordOverCapacity,
    err::NodeRecordOverCapacity,
    err::LinkWithoutSections,
    err::NodePositionBelowOne,
    err::NodeGroupBelowOne,
    err::BoundarySeriesOverCapacity,
    err::SuspendedPointOverCapacity,
    err::DirectedCycle,
    err::OutputPointOutsideNetwork,
    err::SectionIndexOutside,
    err::LinkWithoutReach,
    err::TubeCountOutside,
    err::SubStepsBelowOne,
    err::SizeClassesOutside,
    err::XsecRecordsOverCapacity,
    err::XsecPointsOverCapacity,
    err::DivisionLinesOverCapacity,
    err::PierFacesOverCapacity,
    err::RockOverCapacity,
    err::RockLineWithoutSection,
    err::BridgeOverCapacity,
    err::BridgeWithoutSection,
    err::PierFaceOutsideSection,
    err::RoughnessKept,
    err::SteadyNotConverged,
    err::UnsteadyNotConverged,
    err::RelaxationNotTimeAccurate,
    err::SectionStateUnusable,
    err::SolutionNotReached,
    err::CipGradientUndefined,
    err::WsInflowShared,
    err::WsRatingNoStage,
    err::WsSplitCorrectionZero,
    err::WsNoBestIterate,
    err::LimiterDryDepth,
    err::BankEdgeNotFound,
    err::BankBeyondLimit,
    err::BankTubeNoWidth,
    err::SuspendedStillTube,
    err::SuspendedZeroDivisor,
    err::SuspendedEndClosed,
    err::TransportCodeNone,
    err::TubeWithoutDepth,
    err::ActiveLayerNotPositive,
    err::NodeSplitWithoutWeight,
    err::SuspendedInflowNotCarried,
    err::InflowWithoutComposition,
    err::BoundaryConcentrationUndefined,
    err::BoundaryLoadWithoutSeries,
    err::InflowConcentrationKept,
    err::RatingLoadInGivenLoadRun,
    err::BedExchangeNotFinite,
    err::ActiveLayerWithoutThickness,
    err::GroupOverMaxg,
    err::GroupOutOfOrder,
    err::GroupPositionTaken,
    err::OutletLinkNotEnding,
    err::SweepSectionFloored,
    err::OutletRelationUndefined,
    err::SweepNoDischargeTerm,
    err::NodeWithoutStageRelation,
    err::PierWithoutBridgeRecord,
    err::PierMethodOutside,
    err::PierRampZeroLength,
    err::RockErosionNotUsable,
    err::RockLineShort,
    err::SizeClassBoundNotPositive,
    err::SizeClassBoundsUnusable,
    err::StationFactorNotPositive,
    err::RockCellAwayFromPoint,
    err::ScourAtLowerBedLimit,
    err::CardLeftBlank,
    err::CountNegative,
    err::CountOverLimit,
    err::SizeFractionOutside,
    err::PointBeyondWalls,
    err::TributaryTypeOutside,
    err::ThalwegAwayFromSection,
    err::WarningRepeated,
    err::ReachTooCoarse,
    err::ReachTooCoarseAtPiers,
    err::OutletWithoutDepth,
    err::WaterAboveFortyDegrees,
    err::SwitchOutside,
    err::SectionWithoutWidth,
    err::RunEndsBeforeStart,
    err::StepLongerThanRun,
    err::StepsBeyondBound,
    err::StageLimitNegative,
    err::SectionBeyondLinkCount,
    err::MilesNotOneWay,
    err::InflowTooLowToCarry,
    err::RatingCapHeld,
    err::BedStepTooLong,
    err::BedSlotCut,
    err::SedimentContinuityOpen,
    err::ExchangeHeldByLayer,
    err::BedStepFilledSection,
    err::ProfileStepWithoutStage,
    err::SectionWidthApart,
    err::ThalwegFartherThanDepth,
    err::PrintTimeUnreached,
    err::RunStoppedBySignal,
    err::CommentReadsAsCard,
    err::FileNameFillsField,
    err::SuspendedCourantHigh,
    err::OutletWithoutStage,
    err::ValueImpossible,
    err::ValueUnlikely,
    err::StageAboveSurvey,
    err::BoundarySeriesMissing,
    err::RecordsEndBeforePass,
    err::ValuesBeyondRecord,
};

}  // namespace corvala
