#pragma once
// A subscriber of a watched field that can be told apart from another one: C++ functions do not
// compare, yet a subscriber must be found again to be removed. Two actions are equal when they
// are the same free function, the same method of the same object, or carry the same token.
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Object.h"

template <class T>
class WatchAction {
 public:
  WatchAction() = default;
  WatchAction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no action"

  // A free function.
  WatchAction(void (*fn)(T)) : fn_(fn), kind_(typeid(fn)) { Keep(fn); }  // NOLINT(google-explicit-constructor)

  // A method of an object. On an engine object the call is skipped once the object is gone.
  template <class C>
  WatchAction(C* obj, void (C::*method)(T)) : obj_(obj), kind_(typeid(method)) {
    if (!obj || !method) return;
    if constexpr (std::derived_from<C, engine::Object>) {
      fn_ = [ref = engine::Ref<C>(obj), method](T v) {
        if (ref) (ref.get()->*method)(std::move(v));
      };
    } else {
      fn_ = [obj, method](T v) { (obj->*method)(std::move(v)); };
    }
    Keep(method);
  }

  // Any callable, known by `token` (the owner's address, say): equal to every action with that token.
  template <class F>
  requires std::invocable<F&, T> WatchAction(const void* token, F&& fn)
      : fn_(std::forward<F>(fn)), obj_(token), kind_(typeid(void)) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  void operator()(const T& v) const { fn_(v); }

  friend bool operator==(const WatchAction& a, const WatchAction& b) {
    return a.obj_ == b.obj_ && a.kind_ == b.kind_ && a.id_ == b.id_;
  }

 private:
  template <class P>
  void Keep(const P& p) {
    static_assert(sizeof(P) <= sizeof(id_), "a method pointer larger than expected");
    std::memcpy(id_.data(), &p, sizeof(P));
  }

  std::function<void(T)> fn_;
  const void* obj_ = nullptr;
  std::type_index kind_{typeid(std::nullptr_t)};
  std::array<unsigned char, 2 * sizeof(void*)> id_{};
};
