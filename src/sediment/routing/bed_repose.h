// The slope of the bed between neighbouring points held within what submerged bed material
// stands at: each stream tube moves its own points, and nothing else holds a point beside its
// neighbours, so a point that deepens draws its tube's flow onto itself and would deepen on
// into a slot one point wide.
#pragma once

#include <cstdint>
#include <vector>

#include "state/model.h"

namespace corvala {

// The point levels of the working sections of the loaded link, taken before a bed step.
struct BedLevels {
  std::vector<float> z;  // the levels of section J's cells 3.. from first[J - 1]
  std::vector<std::size_t> first;
};
BedLevels bed_levels(const Model& m);

// After a bed step of the loaded link: wherever the step has made the slope between two
// neighbouring wetted points steeper than before and steeper than the angle of repose
// (physics::kReposeAngle), the material beyond that slope slides from the higher point to the
// lower one: the higher sinks and the lower rises until the slope is the larger of the two,
// the bed's volume kept (each point stands for its own width of bed) and the slid material
// leaving the higher point's layers and entering the lower point's layers class by class.
// A point above the water takes part only beside a wetted point that stands below both its
// neighbours by more than the repose slope allows (a slot): its bank slides into the slot. Slopes
// the step did not steepen (the survey's banks and walls), other points above the water, points in
// a pier's scour hole or on the rock surface stay; a point does not sink below the rock under it.
void hold_repose(Model& m, const BedLevels& before);

// Whether point cell p of network section (I, L) at level z moves by a rule of its own that the
// bed slope leaves alone: a pier's scour hole (release 3.8 cuts it point by point; release 3.6
// lowers the pier's whole tube) or the rock surface.
bool point_on_own_rule(const Model& m, int32_t I, int32_t L, int32_t p, float z);

}  // namespace corvala
