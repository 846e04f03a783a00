// Fixed-width text of the model state: exactly N characters, blank-padded on the right.
// A fresh (zeroed) text holds N zero codes, as every untouched element of the state does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace corvala {

template <int N>
struct Text {
  static constexpr int width = N;
  char c[N];

  // Stores s: a shorter text is blank-padded, a longer one keeps its first N characters.
  void assign(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), N);
    std::copy_n(s.data(), n, c);
    std::fill(c + n, c + N, ' ');
  }
  std::string_view view() const { return std::string_view(c, N); }
  // The text without its trailing blanks.
  std::string_view trimmed() const {
    std::string_view v = view();
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    return v;
  }
  // Compares as a blank-padded text of width N: "MANNING" equals "MANNING ".
  bool operator==(std::string_view s) const {
    if (s.size() > static_cast<std::size_t>(N)) return false;
    for (int i = 0; i < N; ++i) {
      const char want = i < static_cast<int>(s.size()) ? s[i] : ' ';
      if (c[i] != want) return false;
    }
    return true;
  }
  template <int M>
  bool operator==(const Text<M>& o) const {
    return *this == o.view();
  }
};

}  // namespace corvala
