// Advection of the suspended concentration and its gradient through the whole network for
// one size fraction and stream tube, by the CIP update, in sweeps that follow the flow.
#pragma once

#include <cstdint>
#include <vector>

#include "sediment/suspended/cip.h"
#include "state/farray.h"
#include "state/model.h"

namespace corvala {

// Fraction K, tube M, over DTSUB seconds. The caller has saved the field and put the
// boundary values into CON/CONX and CONTE/CONXTE at the boundary ends. Rewrites CON and
// CONX of (K, M) on every section of every link, with clipping: a negative value becomes 0
// and the mass that adds is taken from the sections around it, so the link keeps what it
// carries. Leaves the new values in CONTE/CONXTE and the mixing lists of the last junction
// in LKIN/LKOUT.
void ADVECT(Model& m, int32_t K, int32_t M);

// The length of water section I of link L holds as the advection carries it: half of each
// reach beside it.
double carried_length(const Model& m, int32_t I, int32_t L);

// One update or junction mixing of a call, in the order the sweeps made it, with what of it is
// the same for every size fraction: a space or time update of section I of link L from its
// upwind neighbour U, or the mixing of node I. `at` and `from` place (I, L) and (U, L) in a
// fraction and tube's column of the field (sections fastest, then links).
struct CipStep {
  enum class Kind : uint8_t { space, time, mix };
  Kind kind;
  bool trap_armed;
  int16_t I, U, L;
  int32_t at, from;
  union {
    CipSpaceWeights space;
    CipTimeWeights time;
  };
};

// The departure fractions and crossings of the updates of one sub-step, which depend on the
// tube velocities and the sub-step and not on the size class: kept per section, tube, upwind
// side and direction as long as no still velocity has been replaced since they were formed.
// One memo serves every sub-step of a step: new_sub_step forgets what it holds. The entries
// live in the model's storage and serve every memo of the run; a new memo starts a
// generation of its own, so it holds nothing of an earlier one.
//
// The memo also keeps, per tube, the steps of a call that replaced no still velocity: the
// order of the sweeps and every choice in them follow from the velocities, discharges and
// reaches alone, so the next fractions of that tube repeat those steps on their own values.
// Steps recorded under an earlier generation (another sub-step, or a velocity replaced since)
// are not repeated.
class CipMemo {
 public:
  explicit CipMemo(Model& m);
  float departure(const Model& m, const CipPoint& p) {
    CipDeparture* e = find(p);
    if (e == nullptr) return cip_departure(m, p, false);
    if (e->departure_generation != generation()) form_departure(m, p, *e);
    return e->xi;
  }
  CipCrossing crossing(const Model& m, const CipPoint& p) {
    CipDeparture* e = find(p);
    if (e == nullptr) return cip_crossing(m, p);
    if (e->crossing_generation != generation()) form_crossing(m, p, *e);
    return {e->eta, e->uc};
  }
  void velocities_changed() { renew(); }
  void new_sub_step() { renew(); }
  bool holds_nothing() const { return !storage_taken_; }
  void take_storage();

  // The steps of tube M to repeat, or none.
  const std::vector<CipStep>* steps(int32_t M) const {
    if (M < 1 || M > static_cast<int32_t>(recordings_.size())) return nullptr;
    const Recording& r = recordings_[static_cast<size_t>(M - 1)];
    return r.generation == generation() ? &r.steps : nullptr;
  }
  // A call of tube M records its steps into the list returned (none for a tube outside the
  // network); they are kept when no velocity was replaced before finish_recording.
  std::vector<CipStep>* start_recording(int32_t M);
  void finish_recording(int32_t M);
  // The steps of tube M are kept and repeating them writes no line (no time update of a
  // still crossing or of an undefined stretching).
  bool replays_quietly(int32_t M) const;

  // Scratch for fractions advected side by side: four fields of lanes::kWidth values per
  // column index of the network; kept from call to call.
  float* lane_storage();
  size_t lane_storage_size() const { return lanes_.size(); }

 private:
  struct Recording {
    uint32_t generation = 0, started = 0;
    bool quiet = false;
    std::vector<CipStep> steps;
  };
  uint32_t generation() const { return keep_->cip_generation; }
  void renew();
  void form_departure(const Model& m, const CipPoint& p, CipDeparture& e);
  void form_crossing(const Model& m, const CipPoint& p, CipDeparture& e);
  // The entry of the point, none outside the network the memo was made for.
  CipDeparture* find(const CipPoint& p) {
    const auto in = [](int32_t i, int32_t n) {
      return static_cast<uint32_t>(i - 1) < static_cast<uint32_t>(n);
    };
    if (!in(p.I, sections_) || !in(p.L, links_) || !in(p.M, tubes_)) return nullptr;
    return &keep_->cip_departures(p.I, p.L, p.M, side_of(p));
  }
  static int32_t side_of(const CipPoint& p) {
    return (p.U == p.I + 1 ? 1 : 2) + (p.s > 0.0f ? 0 : 2);
  }
  SuspendedKeep* keep_;
  int32_t sections_, links_, tubes_;
  bool storage_taken_ = false;
  std::vector<Recording> recordings_;
  std::vector<float> lanes_;
};

// ADVECT taking the departures and crossings from the memo of its sub-step.
void ADVECT(Model& m, int32_t K, int32_t M, CipMemo& memo);

// ADVECT(m, K, M, memo) of fractions K1..K2 of tube M in turn, the same numbers, with the
// tube's kept steps repeated on several fractions side by side; CONTE/CONXTE are left as the
// call of K2 leaves them. Only where memo.replays_quietly(M); else nothing is done.
void advect_fractions(Model& m, int32_t K1, int32_t K2, int32_t M, CipMemo& memo);

}  // namespace corvala
