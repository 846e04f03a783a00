// Fixed-capacity arrays of the model state: column-major (the first index varies fastest),
// indexed from a lower bound (1 unless given). The storage lives inside the array, so a
// record of arrays is one flat block that can come from zeroed pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace corvala {

// One dimension: indices Lo..Hi.
template <int Lo, int Hi>
struct Dim {
  static_assert(Hi >= Lo);
  static constexpr int lo = Lo;
  static constexpr int hi = Hi;
  static constexpr std::ptrdiff_t extent = Hi - Lo + 1;
};

namespace detail {
[[noreturn]] void index_out_of_range(int dim, long index, long lo, long hi);

template <class D>
constexpr std::ptrdiff_t offset_of(int dim, long i) {
#ifdef CORVALA_CHECK_BOUNDS
  if (i < D::lo || i > D::hi) index_out_of_range(dim, i, D::lo, D::hi);
#else
  (void)dim;
#endif
  return static_cast<std::ptrdiff_t>(i - D::lo);
}
}  // namespace detail

// FArrayD<T, Dim<lo,hi>...>: any lower bounds. FArray<T, n1, n2, ...>: indices from 1.
template <class T, class... Ds>
class FArrayD {
 public:
  static constexpr int rank = sizeof...(Ds);
  static constexpr std::ptrdiff_t size = (Ds::extent * ...);

  template <class... I>
  T& operator()(I... idx) {
    return v_[offset(static_cast<long>(idx)...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return v_[offset(static_cast<long>(idx)...)];
  }

  // Distance between neighbours along dimension d (1-based), for slices of items.
  static constexpr std::ptrdiff_t stride(int d) {
    constexpr std::ptrdiff_t ext[] = {Ds::extent...};
    std::ptrdiff_t s = 1;
    for (int k = 0; k < d - 1; ++k) s *= ext[k];
    return s;
  }
  static constexpr int lower(int d) {
    constexpr int lo[] = {Ds::lo...};
    return lo[d - 1];
  }
  static constexpr int upper(int d) {
    constexpr int hi[] = {Ds::hi...};
    return hi[d - 1];
  }

  T* data() { return v_; }
  const T* data() const { return v_; }

 private:
  template <class... I>
  static constexpr std::ptrdiff_t offset(I... idx) {
    static_assert(sizeof...(I) == rank, "wrong number of indices");
    const long ix[] = {idx...};
    constexpr std::ptrdiff_t ext[] = {Ds::extent...};
    std::ptrdiff_t off = 0, mul = 1;
    int d = 0;
    ((off += detail::offset_of<Ds>(d + 1, ix[d]) * mul, mul *= ext[d], ++d), ...);
    return off;
  }

  T v_[size];
};

template <class T, int... N>
using FArray = FArrayD<T, Dim<1, N>...>;

// Blocks of zero pages straight from the system: a page costs nothing until it is written,
// so a record of arrays sized for the capacity costs what the run uses of it. Whole pages
// are mapped; map_zero_pages throws std::bad_alloc when there is no memory.
void* map_zero_pages(std::size_t bytes);
void unmap_zero_pages(void* p, std::size_t bytes) noexcept;
// Gives the pages back and maps them again as zero; throws std::bad_alloc on failure.
void clear_zero_pages(void* p, std::size_t bytes);

// A record of arrays held for one routine, every element zero, in pages of its own:
// value-initialising it on the heap would write every page of it.
template <class T>
struct ZeroPagesFree {
  void operator()(T* p) const noexcept { unmap_zero_pages(p, sizeof(T)); }
};
template <class T>
using ZeroedPtr = std::unique_ptr<T, ZeroPagesFree<T>>;

template <class T>
ZeroedPtr<T> new_zeroed() {
  // Implicit-lifetime: the zero pages are a T without any constructor run over them.
  static_assert(std::is_trivially_default_constructible_v<T> &&
                std::is_trivially_destructible_v<T>);
  return ZeroedPtr<T>(static_cast<T*>(map_zero_pages(sizeof(T))));
}

}  // namespace corvala
