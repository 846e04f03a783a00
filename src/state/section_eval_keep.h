// What the section evaluation of the network solvers keeps between calls: the properties of
// each network section at the last stage it was evaluated at, so that the reach equations of
// an iteration take a section at a stage already evaluated without walking it again.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

// The two walks of one section (at the stage and at the lower stage of the difference) and
// what they were taken with.
struct SectionEval {
  uint32_t stage;            // bits of the stage
  uint32_t rough;            // bits of the section's roughness FFACT
  uint32_t bed;              // bits of the thalweg (it decides the shallow difference)
  uint32_t geometry;         // the link's geometry count plus one; 0 = nothing kept
  float a1, r1, d1, w1, k1;  // at the stage
  float a2, r2, w2, k2;      // at the lower stage
  float rpk_shallow;         // the shallow conveyance slope, negative when not taken
  float talw;                // TALW of the working slot after the lower walk
};

struct SectionEvalKeep {
  FArray<SectionEval, JIMAX, JLINKS> section_eval;
  // Count of the times link L's points were stored back (the bed moved): an evaluation kept
  // under an earlier count is of another section.
  FArray<uint32_t, JLINKS> geometry_count;
};

}  // namespace corvala
