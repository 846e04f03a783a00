// Fixed capacities of the model state. Every array of the state is dimensioned by these;
// the counts read from the decks say how much of each is in use.
#pragma once

#include <cstdint>

namespace corvala {

// Limits checked against the counts of the dimension card.
inline constexpr int32_t JNODES = 30;    // nodes
inline constexpr int32_t JKMAX = 30;     // links at one node
inline constexpr int32_t JLINKS = 30;    // links
inline constexpr int32_t JIMAX = 300;    // sections of one link
inline constexpr int32_t JMAXG = 15;     // nodes in one node group
inline constexpr int32_t JNGROUP = 3;    // node groups
inline constexpr int32_t JNSECS = 1000;  // dimension value of the dimension card
inline constexpr int32_t JNITOUT = 500;  // print times
inline constexpr int32_t JNBDT = 10;     // values of time-step changes (5 pairs)
inline constexpr int32_t JNODESI = 31;   // JNODES + 1
inline constexpr int32_t JNODES2 =
    62;  // bound of NODES2 = 2 * NODES; also the number of boundary series
inline constexpr int32_t JIMAXM1 = 299;  // reaches of one link

// Further capacities fixed by the array dimensions.
inline constexpr int32_t JCELLS = 600;     // cells of a section point layout (NP <= 597)
inline constexpr int32_t JNDIV = 100;      // division lines per section
inline constexpr int32_t JNTUBE = 10;      // stream tubes per section
inline constexpr int32_t JNTUBE1 = 11;     // tube boundaries: JNTUBE + 1
inline constexpr int32_t JNFRAC = 20;      // size classes
inline constexpr int32_t JNFRAC1 = 21;     // size-class bounds: JNFRAC + 1
inline constexpr int32_t JNTEXT = 100;     // output points
inline constexpr int32_t JNLAT = 1000;     // lateral inflows
inline constexpr int32_t JNXSEC = 1000;    // cross-section records
inline constexpr int32_t JNBRIDGE = 1000;  // bridge records
inline constexpr int32_t JNPIERE = 600;    // pier-edge entries of one bridge record
inline constexpr int32_t JNROCK = 1000;    // bedrock records
inline constexpr int32_t JNSER = 62;       // boundary series
inline constexpr int32_t JNVISC = 72;      // entries of the viscosity table (32..103 F)
inline constexpr int32_t JNPART = 10;      // parts of one section split by the tube evaluation

static_assert(JNODESI == JNODES + 1 && JNODES2 == 2 * JNODESI && JIMAXM1 == JIMAX - 1);
static_assert(JNTUBE1 == JNTUBE + 1 && JNFRAC1 == JNFRAC + 1 && JNSER == JNODES2);

}  // namespace corvala
