#include "state/model.h"

#include "state/farray.h"

namespace corvala {

namespace {
// Kinematic viscosity of water at 32..103 F, in units of 1e-5 ft2/s; the preparation
// scales the table to ft2/s once.
constexpr float kViscStored[JNVISC] = {
    1.92f,  1.89f,  1.85f,  1.82f,  1.79f,  1.76f,  1.72f,  1.69f,  1.66f,  1.64f,  1.61f,  1.58f,
    1.55f,  1.53f,  1.50f,  1.48f,  1.45f,  1.43f,  1.41f,  1.39f,  1.37f,  1.34f,  1.32f,  1.30f,
    1.28f,  1.26f,  1.25f,  1.23f,  1.21f,  1.19f,  1.17f,  1.16f,  1.14f,  1.13f,  1.11f,  1.10f,
    1.08f,  1.07f,  1.05f,  1.04f,  1.03f,  1.01f,  0.999f, 0.986f, 0.974f, 0.961f, 0.949f, 0.938f,
    0.926f, 0.915f, 0.904f, 0.893f, 0.883f, 0.873f, 0.862f, 0.852f, 0.843f, 0.833f, 0.824f, 0.814f,
    0.805f, 0.796f, 0.788f, 0.779f, 0.771f, 0.762f, 0.754f, 0.746f, 0.738f, 0.731f, 0.723f, 0.716f,
};
// The start-up values the state layer owns; everything else starts at zero.
void set_defaults(Model& m) {
  for (int32_t k = 1; k <= JNVISC; ++k) m.VISC(k) = kViscStored[k - 1];
}

}  // namespace

void ModelFree::operator()(Model* m) const noexcept { unmap_zero_pages(m, sizeof(Model)); }

ModelPtr new_model() {
  // Anonymous pages are zero and cost nothing until written, so memory grows with the
  // part of the capacity the run actually touches. Model is an implicit-lifetime class: the
  // mapping itself begins its lifetime with the all-zero representation, so no constructor
  // runs over the block.
  ModelPtr m(static_cast<Model*>(map_zero_pages(sizeof(Model))));
  set_defaults(*m);
  return m;
}

void reset_model(Model& m) {
  clear_zero_pages(&m, sizeof(Model));
  set_defaults(m);
}

}  // namespace corvala
