// The one table of numbered errors and warnings: number, kind and meaning. Reporters take
// their numbers from here by name (ERRWAR(m, err::NodesOverCapacity, IT, ID1, ID2, PARAM));
// a new number is added here, in its series, and to kErrorNumbers below.
//
// Numbers must fit the two-column field of the listing line (1..99). Warnings and errors
// are separate series. Numbers taken for the second half of the model, by area:
//   errors   26-29 boundary records   30-33 time loop        34-36 steady network
//            37-38 roughness          39-40 unsteady network 41    transport formulas I
//            42-43 transport formulas II 54 pier-scour formulas 55 stream tubes
//            56-59, 85-89, 99 sediment routing, suspended sediment, bed evolution
//   warnings 40-44 boundary records   45-49 time loop        50-54 steady network
//            55-59 roughness          60-64 unsteady network 65-69 transport formulas I
//            70-74 transport formulas II 75-79 pier-scour formulas 80-84 stream tubes
//            9-29, 33-39, 85-99 sediment routing, suspended sediment, bed evolution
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

// Errors of the main deck's dimension and switch cards.
inline constexpr ErrorNumber NodesOverCapacity{60, Severity::Error,
                                               "NODES above its capacity (dimension card)"};

// Warnings of the time loop and its water-surface computation (each reported once a run).
inline constexpr ErrorNumber WsInflowShared{
    45, Severity::Warning,
    "discharge distribution: leaving links without earlier flow share a link's inflow equally"};
inline constexpr ErrorNumber WsRatingNoStage{
    46, Severity::Warning,
    "outlet rating or normal-flow relation without a stage (zero or negative discharge, or a "
    "zero coefficient, slope, width or depth); the previous stage kept"};
inline constexpr ErrorNumber WsSplitCorrectionZero{
    47, Severity::Warning, "split correction of a link without upstream discharge halved to zero"};
inline constexpr ErrorNumber WsNoBestIterate{
    48, Severity::Warning,
    "water-surface computation without a best iteration; the last iteration kept"};
inline constexpr ErrorNumber LimiterDryDepth{
    49, Severity::Warning,
    "stage-change limiter: previous flow depth zero or negative; the new stage accepted"};

// Errors of the boundary records read during the run.
inline constexpr ErrorNumber BoundaryTimeNotIncreasing{
    26, Severity::Error, "boundary record time not after the record before (run stops)"};
inline constexpr ErrorNumber LateralOutsideNetwork{
    27, Severity::Fatal, "lateral inflow names no reach of the network (link, section)"};
inline constexpr ErrorNumber LateralReachNoLength{28, Severity::Fatal,
                                                  "lateral inflow on a reach of zero length"};

}  // namespace err

// Every number above, for the checks of the series.
inline constexpr ErrorNumber kErrorNumbers[] = {
    err::NodesOverCapacity,     err::WsInflowShared,  err::WsRatingNoStage,
    err::WsSplitCorrectionZero, err::WsNoBestIterate, err::LimiterDryDepth,
    err::BoundaryTimeNotIncreasing,
    err::LateralOutsideNetwork,
    err::LateralReachNoLength,
};

}  // namespace corvala
