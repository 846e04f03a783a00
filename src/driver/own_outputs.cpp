#include "driver/own_outputs.h"

#include <algorithm>
#include <string_view>

#include "driver/end_files.h"
#include "driver/main_deck.h"
#include "driver/point_series.h"
#include "driver/rock_surfaces.h"
#include "driver/startup.h"
#include "driver/summary.h"
#include "hydraulics/section/stepmtd.h"
#include "input/addbridge.h"
#include "input/readcro.h"
#include "input/readsed.h"
#include "sediment/routing/scour_bedrock.h"
#include "sediment/suspended/wrtc.h"
#include "textio/record.h"

namespace corvala {

namespace {

using Records = std::vector<std::string>;
using textio::format_record;
using textio::seq;

// A card of layout `fmt`: the record reads under the layout and is written back the same
// (with `fit`, as its writer writes it).
template <class... T>
bool card_fitted(std::string_view record, textio::Fit fit, const char* fmt, T&... items) {
  if (!textio::parse_record(record, fmt, items...)) return false;
  const Records back = textio::format_record_fit(fmt, fit, items...);
  return back.size() == 1 && back[0] == record;
}
template <class... T>
bool card_of(std::string_view record, const char* fmt, T&... items) {
  return card_fitted(record, textio::Fit::cut, fmt, items...);
}

bool title_echo(std::string_view r) {
  Text<2> tag{};
  Text<8> words[7] = {};
  auto w = seq(words, 7);
  return card_of(r, kTitleCard, tag, w);
}

bool point_count_echo(std::string_view r) {
  Text<2> tag{};
  int32_t count = 0;
  return card_of(r, kPointCountCard, tag, count);
}

bool int_card_echo(std::string_view r) {
  Text<2> tag{};
  int32_t values[10] = {};
  auto v = seq(values, 10);
  return card_of(r, kIntCard, tag, v);
}

bool suspended_title(std::string_view r) {
  Text<8> words[7] = {};
  auto w = seq(words, 7);
  return card_of(r, kTitleLine, w);
}

bool concentration_section(std::string_view r) {
  int32_t values[4] = {};
  auto v = seq(values, 4);
  return card_of(r, kConcentrationSectionLine, v);
}

bool concentration_time(std::string_view r) {
  Text<27> label{};
  float time = 0.0f;
  return card_of(r, kConcentrationTimeLine, label, time) && label == kConcentrationTimeLabel;
}

// A section header card as the writers fill it: name, point count and seven reals (a limit
// too wide for its field in its shortest form there).
bool section_header(std::string_view r, const char* fmt, std::string_view tag_wanted) {
  Text<2> tag{};
  int32_t number = 0, np = 0;
  float reals[7] = {};
  auto v = seq(reals, 7);
  return card_fitted(r, textio::Fit::implied, fmt, tag, number, np, v) &&
         (tag_wanted.empty() || tag == tag_wanted);
}

bool rock_section_header(std::string_view r) { return section_header(r, kSectionHeaderCard, ""); }
bool rock_surface_header(std::string_view r) {
  return section_header(r, kRockSurfaceHeader, kRockSurfaceTag);
}
bool bridge_section_header(std::string_view r) {
  return section_header(r, kBridgeOutHeader, kBridgeOutTag);
}

bool rock_time_line(std::string_view r) {
  Text<6> label{};
  float time = 0.0f;
  return card_of(r, kRockTimeLine, label, time) && label == kRockTimeLabel;
}

// One record as the program writes it: a fixed text, or a card of a layout.
struct Form {
  std::string text;
  bool (*card)(std::string_view) = nullptr;
  bool fits(std::string_view r) const { return card != nullptr ? card(r) : r == text; }
};
// The first records of an output, in order.
using Opening = std::vector<Form>;

Opening fixed(const Records& records) {
  Opening o;
  for (const std::string& r : records) o.push_back(Form{r});
  return o;
}

Opening cards(bool (*card)(std::string_view), int count) {
  return Opening(static_cast<std::size_t>(count), Form{{}, card});
}

// Every way the program begins the output: which of them depends on the run's switches.
std::vector<Opening> openings(Output o) {
  const Opening parameters = fixed(format_record(kParameterLayout, kParameterLabel));
  switch (o) {
    case Output::main_listing: {
      Records banner = banner_records(Release::v38);  // its first records hold no release
      banner.resize(3);
      return {fixed(banner)};
    }
    case Output::sediment_listing:  // the sediment titles, the parameters or a profile page
      return {fixed(format_record(kSedimentTitleFrame)), parameters,
              fixed(format_record(kProfilePage))};
    case Output::echo_log: {
      Opening echoes = cards(title_echo, 3);
      echoes.push_back(Form{{}, point_count_echo});
      return {echoes};
    }
    case Output::section_listing:
      return {parameters};
    case Output::point_series:
      return {fixed(format_record(kPointHeaderLayout, kPointHeaderLabel))};
    // The suspended-load titles, the first block's time line, or (written before that block
    // had one) its first concentrations.
    case Output::concentration: {
      Opening titles = cards(suspended_title, 3);
      titles.push_back(Form{format_record(kSuspendedTitleRule).front()});
      return {titles, cards(concentration_time, 1), cards(concentration_section, 1)};
    }
    case Output::start_gradation:
      return {fixed(format_record(kGradationTitleLayout, kStartGradationTitle))};
    case Output::end_gradation:
      return {fixed(format_record(kGradationTitleLayout, kEndGradationTitle))};
    case Output::envelope:
      return {fixed(format_record(kEnvelopeHeaderLayout, kEnvelopeHeader[0], kEnvelopeHeader[1]))};
    case Output::updated_sections:
      return {cards(int_card_echo, 1)};
    case Output::rock_line: {
      Opening lines = fixed({""});
      lines.push_back(Form{{}, rock_time_line});
      return {lines};
    }
    case Output::rock_line_start:
      return {cards(rock_section_header, 1)};
    case Output::rock_line_end:
      return {cards(rock_surface_header, 1)};
    case Output::bridge_work:
      return {cards(bridge_section_header, 1)};
  }
  return {};
}

}  // namespace

bool begins_as_written(Output o, const std::vector<std::string>& head,
                       const std::vector<std::string>& titles) {
  for (const Opening& opening : openings(o)) {
    if (head.size() < opening.size()) continue;
    if (std::equal(opening.begin(), opening.end(), head.begin(),
                   [](const Form& f, const std::string& r) { return f.fits(r); }))
      return true;
  }
  const std::size_t n = head.size();
  return o == Output::echo_log && n >= 1 && n <= titles.size() &&
         std::equal(head.begin(), head.end(), titles.begin());
}

}  // namespace corvala
