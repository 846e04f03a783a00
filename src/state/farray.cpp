#include "state/farray.h"

#include <stdexcept>
#include <string>

namespace corvala::detail {

// An index outside an array is a fault of the program, never of the input: the run ends
// with the place of the fault (checked builds only).
void index_out_of_range(int dim, long index, long lo, long hi) {
  throw std::out_of_range("array index out of range: dimension " + std::to_string(dim) + " index " +
                          std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                          std::to_string(hi));
}

}  // namespace corvala::detail
