#include "state/farray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>

namespace corvala {

namespace detail {

// An index outside an array is a fault of the program, never of the input: the run ends
// with the place of the fault (checked builds only).
void index_out_of_range(int dim, long index, long lo, long hi) {
  throw std::out_of_range("array index out of range: dimension " + std::to_string(dim) + " index " +
                          std::to_string(index) + " outside " + std::to_string(lo) + ".." +
                          std::to_string(hi));
}

}  // namespace detail

namespace {
std::size_t whole_pages(std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}
}  // namespace

void* map_zero_pages(std::size_t bytes) {
  void* p =
      mmap(nullptr, whole_pages(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void unmap_zero_pages(void* p, std::size_t bytes) noexcept {
  if (p != nullptr) munmap(p, whole_pages(bytes));
}

void clear_zero_pages(void* p, std::size_t bytes) {
  // Dropping the pages of a private anonymous mapping makes them read as zero again; where
  // the system refuses, a fresh mapping over the same addresses does the same.
  const std::size_t n = whole_pages(bytes);
  if (madvise(p, n, MADV_DONTNEED) != 0 &&
      mmap(p, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
          MAP_FAILED)
    throw std::bad_alloc();
}

}  // namespace corvala
