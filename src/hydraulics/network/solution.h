// What a network solution came to, as the node steps and the step routines return it.
#pragma once

namespace corvala {

// Failed: a singular node block, or a check that found the solution cannot be continued;
// what failed has been reported where it was found.
enum class Solution { Solved, Failed };

}  // namespace corvala
