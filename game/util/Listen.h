#pragma once
// An ordered list of listeners, all called with one untyped argument when the event is raised.
// Each listener answers whether it stays: true keeps it, false drops it once every listener of the
// raise has been called. Order is the order of addition; adding the same callable twice makes two
// entries, each called once per raise.
//
// An exception from a listener (or from a failed conversion of the argument) leaves Called at
// once and reaches the caller; the list then stays as it was before the raise.
//
// Listeners may add or remove entries while the event is raised: the raise walks the list as it
// was when it began, entries added meanwhile are first called by the next raise, and an entry
// removed meanwhile is still called by this raise if it had not been reached yet.
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class Listen {
 public:
  // The event argument: any copyable value, or absent (nothing, nullptr or a null pointer).
  class Param {
   public:
    Param() = default;
    Param(std::nullptr_t) {}
    template <class V>
      requires(!std::same_as<std::remove_cvref_t<V>, Param>)
    Param(V&& v) {  // NOLINT(google-explicit-constructor): any value passes as the argument
      using S = std::decay_t<V>;
      if constexpr (std::is_pointer_v<S>) {
        if (static_cast<S>(v) == nullptr) return;
        value_ = static_cast<S>(v);
        throw_ = [](const std::any& a) { throw std::any_cast<S>(a); };
      } else {
        value_.emplace<S>(std::forward<V>(v));
        throw_ = [](const std::any& a) { throw std::any_cast<S>(&a); };
      }
      pointer_ = std::is_pointer_v<S>;
    }

    bool has_value() const { return value_.has_value(); }
    const std::type_info& type() const { return value_.type(); }

    // The argument as a T: a value of T, or of a class (or pointer to a class) derived from it,
    // passes unchanged; an absent argument becomes an absent T (nullptr, empty function, ...),
    // and for a T that cannot be absent it fails like any other value, with std::bad_any_cast.
    // A reference T refers to the value held here.
    template <class T>
    T As() const {
      using D = std::remove_cvref_t<T>;
      static_assert(!std::is_lvalue_reference_v<T> || std::is_const_v<std::remove_reference_t<T>>,
                    "the argument is shared by every listener: take it by value, const reference or pointer");
      if (!has_value()) {
        if constexpr (std::is_constructible_v<D, std::nullptr_t>) {
          if constexpr (std::is_reference_v<T>) {
            static const D none(nullptr);
            return none;
          } else {
            return D(nullptr);
          }
        } else {
          throw std::bad_any_cast();
        }
      } else {
        if (const D* exact = std::any_cast<D>(&value_)) return *exact;
        // A derived value: the exception machinery is the one place C++ matches a type against
        // its bases at run time without knowing the source type here.
        if constexpr (std::is_pointer_v<D>) {
          if (pointer_) {
            try {
              throw_(value_);
            } catch (D p) { return p; } catch (...) {
            }
          }
        } else if constexpr (std::is_class_v<D>) {
          if (!pointer_) {
            try {
              throw_(value_);
            } catch (const D* p) { return *p; } catch (...) {
            }
          }
        }
        throw std::bad_any_cast();
      }
    }

   private:
    std::any value_;
    void (*throw_)(const std::any&) = nullptr;
    bool pointer_ = false;
  };

  // One registered listener; entries are compared by identity.
  struct IAction {
    std::function<bool(const Param&)> Fun;
  };

  // An action (stays for good) or a function answering bool (stays while it answers true).
  template <class F>
    requires std::invocable<F&> &&
             (std::is_void_v<std::invoke_result_t<F&>> || std::same_as<std::invoke_result_t<F&>, bool>)
  void Add(F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      Append([f = std::forward<F>(f)](const Param&) mutable {
        f();
        return true;
      });
    } else {
      Append([f = std::forward<F>(f)](const Param&) mutable -> bool { return f(); });
    }
  }

  // The same with the argument converted to T first (see Param::As).
  template <class T, class F>
    requires std::invocable<F&, T> &&
             (std::is_void_v<std::invoke_result_t<F&, T>> || std::same_as<std::invoke_result_t<F&, T>, bool>)
  void Add(F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, T>>) {
      Append([f = std::forward<F>(f)](const Param& p) mutable {
        f(p.template As<T>());
        return true;
      });
    } else {
      Append([f = std::forward<F>(f)](const Param& p) mutable -> bool { return f(p.template As<T>()); });
    }
  }

  // Removes the first entry identical to `entry`; nothing happens when it is not registered.
  void Remove(const std::shared_ptr<IAction>& entry);

  // Raises the event.
  void Called(const Param& param);

  std::size_t Count() const { return EventCall.size(); }

 private:
  void Append(std::function<bool(const Param&)> fun);

  std::vector<std::shared_ptr<IAction>> EventCall;
};
