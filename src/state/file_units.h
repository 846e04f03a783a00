// The unit numbers of the run's files, named once for every layer.
#pragma once

namespace corvala {

// The units of the files the file list names, in the order the list names them.
inline constexpr int kMainDeck = 5;
inline constexpr int kMainListing = 4;
inline constexpr int kSedimentDeck = 2;
inline constexpr int kSedimentListing = 18;
inline constexpr int kEchoLog = 3;
inline constexpr int kSectionListing = 8;
inline constexpr int kControlFile = 98;
inline constexpr int kFileList = 23;
inline constexpr int kGeometryOut = 13;
inline constexpr int kWsDepthOut = 14;

// Files the main deck opens as it reaches their cards.
inline constexpr int kSuspendedDeck = 11;
inline constexpr int kConcentrationFile = 21;
inline constexpr int kLateralDeck = 88;
inline constexpr int kRockScour = 313;      // "rockscour.dat", bedrock switch
inline constexpr int kRockLine = 513;       // "rockline.out" (release 3.8 only)
inline constexpr int kRockLineStart = 514;  // "rockline_start.out"
inline constexpr int kRockLineEnd = 515;    // "rockline_end.out"
// Point series file of output point k (k = 1..100) is keyed kPointSeries + k. Numbered
// 40 + k they would share units with the gradation (50, 60), envelope (55) and lateral
// inflow (88) files, so they take keys of their own.
inline constexpr int kPointSeries = 1000;

// End-of-run files, opened after the time loop under the last names of the file list.
inline constexpr int kStartGradation = 50;
inline constexpr int kEnvelope = 55;
inline constexpr int kEndGradation = 60;

// The files of fixed name, with the role their messages give them: the openers and the
// check of a run's files before anything is written take both from here.
struct FixedFile {
  const char* name;
  const char* role;
};
namespace fixed_file {
inline constexpr FixedFile kControl{"corv.dat", "control file"};
inline constexpr FixedFile kGeometry{"geometry.out", "updated cross sections"};
inline constexpr FixedFile kWsDepth{"ws_depth.out", "updated water depths"};
inline constexpr FixedFile kRockScour{"rockscour.dat", "bedrock file"};
inline constexpr FixedFile kRockLine{"rockline.out", "bedrock erosion lines"};
inline constexpr FixedFile kRockLineStart{"rockline_start.out", "rock surfaces as read"};
inline constexpr FixedFile kRockLineEnd{"rockline_end.out", "rock surfaces at the end"};
inline constexpr FixedFile kCard{"card.dat", "division-line file"};
inline constexpr FixedFile kScourBri{"scour.bri", "pier-card file"};
inline constexpr FixedFile kBridge{"bridge.dat", "bridge-pier file"};
inline constexpr FixedFile kBridgeOut{"bridge.out", "bridge work file"};
}  // namespace fixed_file

}  // namespace corvala
