#pragma once
// The random orderings of the list helpers. Each operation draws from one freshly seeded base
// generator for the whole job, so successive calls are independent of each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace ListExtensions {

// Fisher–Yates in place: while n > 1, k in [0, n), n −= 1, swap the elements at n and k.
template <class T>
void Shuffle(std::vector<T>& list) {
  engine::SystemRandom rng;
  std::size_t n = list.size();
  while (n > 1) {
    const auto k = static_cast<std::size_t>(rng.Next(static_cast<int32_t>(n)));
    --n;
    using std::swap;
    swap(list[n], list[k]);
  }
}

// A new list with the same elements in random order; the input is unchanged. Every element gets a
// random non-negative key and the elements are ordered by key, equal keys keeping input order.
template <class T>
std::vector<T> RanSort(const std::vector<T>& list) {
  engine::SystemRandom rng;
  std::vector<std::pair<int32_t, std::size_t>> keyed;
  keyed.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) keyed.emplace_back(rng.Next(std::numeric_limits<int32_t>::max()), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T> out;
  out.reserve(list.size());
  for (const auto& [key, index] : keyed) out.push_back(list[index]);
  return out;
}

// `num` elements from distinct positions of the input, in random order: all of them when `num` is
// at least the count, none when `num` ≤ 0.
template <class T>
std::vector<T> RanNoRepeat(const std::vector<T>& list, int num) {
  if (num <= 0) return {};
  std::vector<T> out = RanSort(list);
  if (static_cast<std::size_t>(num) < out.size()) out.erase(out.begin() + num, out.end());
  return out;
}

}  // namespace ListExtensions
