// Advection of the suspended concentration and its gradient through the whole network for
// one size fraction and stream tube, by the CIP update, in sweeps that follow the flow.
#pragma once

#include <cstdint>
#include <vector>

#include "sediment/suspended/cip.h"
#include "state/model.h"

namespace corvala {

// Fraction K, tube M, over DTSUB seconds. The caller has saved the field and put the
// boundary values into CON/CONX and CONTE/CONXTE at the boundary ends. Rewrites CON and
// CONX of (K, M) on every section of every link, with clipping; leaves the new values in
// CONTE/CONXTE and the mixing lists of the last junction in LKIN/LKOUT.
void ADVECT(Model& m, int32_t K, int32_t M);

// The departure fractions and crossings of the updates of one sub-step, which depend on the
// tube velocities and the sub-step and not on the size class: kept per section, tube, upwind
// side and direction as long as no still velocity has been replaced since they were formed.
// One memo serves every sub-step of a step: new_sub_step forgets what it holds without
// touching its storage.
class CipMemo {
 public:
  explicit CipMemo(const Model& m);
  float departure(const Model& m, const CipPoint& p);
  CipCrossing crossing(const Model& m, const CipPoint& p);
  void velocities_changed() { renew(); }
  void new_sub_step() { renew(); }
  bool holds_nothing() const { return entries_.empty(); }
  void take_storage();

 private:
  struct Entry {
    uint32_t departure_generation, crossing_generation;
    float xi;
    CipCrossing c;
  };
  void renew();
  bool holds(const CipPoint& p) const;
  Entry& entry(const CipPoint& p);
  int32_t sections_, links_, tubes_;
  uint32_t generation_ = 1;
  std::vector<Entry> entries_;
};

// ADVECT taking the departures and crossings from the memo of its sub-step.
void ADVECT(Model& m, int32_t K, int32_t M, CipMemo& memo);

}  // namespace corvala
