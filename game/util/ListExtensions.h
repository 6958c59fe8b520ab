#pragma once
// List helpers: concatenation and merging into grouped lists. The random orderings (Shuffle,
// RanSort, RanNoRepeat) are in util/ListRandom.h, included here.
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/util/ListRandom.h"

namespace ListExtensions {

// A new list: a's elements followed by b's.
template <class T>
std::vector<T> AddList(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Merges `item` into a list of groups: when an element matches it (the first one for which
// match(element, item) holds), the item's sub-list is appended to that element's sub-list;
// otherwise the item itself is appended. `subList` returns a reference to a group's sub-list.
template <class T, class Match, class SubList>
  requires std::is_invocable_r_v<bool, Match&, const T&, const T&> &&
           std::is_lvalue_reference_v<std::invoke_result_t<SubList&, T&>>
void AddRepeat(std::vector<T>& list, T item, Match match, SubList subList) {
  auto found = std::find_if(list.begin(), list.end(), [&](const T& e) { return match(e, item); });
  if (found == list.end()) {
    list.push_back(std::move(item));
    return;
  }
  auto& into = subList(*found);
  auto& from = subList(item);
  into.insert(into.end(), from.begin(), from.end());
}

// The same with equal keys as the match: `key`(element) == `key`(item).
template <class T, class Key, class SubList>
  requires std::is_invocable_v<Key&, const T&> && (!std::is_invocable_v<Key&, const T&, const T&>) &&
           std::is_lvalue_reference_v<std::invoke_result_t<SubList&, T&>>
void AddRepeat(std::vector<T>& list, T item, Key key, SubList subList) {
  AddRepeat(list, std::move(item), [&](const T& e, const T& n) { return key(e) == key(n); }, std::move(subList));
}

}  // namespace ListExtensions
