// Record 13 of the model state: bedrock records k, read in the cross-section layout, and
// the rock surface of every network section in the point layout (I,L,cell).
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct Bedrock {
  float ROCKPAR1;  // the ten rock parameters of the bedrock file
  float ROCKPAR2;
  float ROCKPAR3;
  float ROCKPAR4;
  float ROCKPAR5;
  float ROCKPAR6;
  float ROCKPAR7;
  float ROCKPAR8;
  float ROCKPAR9;
  float ROCKPAR10;
  FArray<int32_t, JNROCK> NAMROCK;                  // section label of rock record k
  FArray<int32_t, JNROCK> IROCKLK;                  // link of rock record k
  FArray<int32_t, JNROCK> IROCKIK;                  // network section of rock record k
  FArray<int32_t, JNROCK> NPROCK;                   // point count of rock record k
  FArray<float, JNROCK> ROCKBEDC;                   // elevation shift of rock record k
  FArray<float, JNROCK> ROCKWIDC;                   // station factor of rock record k
  FArray<float, JNROCK> ROCKCLF;                    // left limit station of rock record k
  FArray<float, JNROCK> ROCKCRT;                    // right limit station of rock record k
  FArray<float, JNROCK> ROCKCBT;                    // lower bed-limit value of rock record k
  FArray<float, JNROCK> ROCKCTP;                    // upper bed-limit value of rock record k
  FArray<float, JNROCK> ROCKCLOSSP;                 // loss coefficient of rock record k
  FArray<float, JIMAX, JLINKS, JCELLS> ROCKCROSS;   // ft: rock-line stations
  FArray<float, JIMAX, JLINKS, JCELLS> ROCKBOTTOM;  // ft: rock-surface elevation per cell
};

}  // namespace corvala
