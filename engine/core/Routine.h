#pragma once
// Stepwise routines as C++20 coroutines. A routine is a function returning engine::Routine that
// co_awaits NextFrame{}, Seconds{t}, RealSeconds{t}, EndOfFrame{}, Until{pred} or another Routine.
// Take parameters by value: a routine outlives the call that started it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct LifeToken;
struct RoutineState;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* root = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  bool IsValid() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting another routine runs it inline; the caller resumes when it finishes.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      child.promise().root = parent.promise().root;
      child.promise().parent = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  ChildAwaiter operator co_await() & { return {h_}; }
  ChildAwaiter operator co_await() && { return {h_}; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

// What the scheduler keeps of one started routine.
struct RoutineState {
  Routine::Handle root;
  std::coroutine_handle<> leaf;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t waitFrame = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool killed = false;
  bool done = false;
  ~RoutineState() {
    if (root) root.destroy();
  }
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True while the routine has steps left.
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->killed;
  }
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
// Records the wait on the root routine, against the current world's clocks.
void SuspendOn(RoutineState* root, std::coroutine_handle<> leaf, WaitKind kind, double amount,
               std::function<bool()> pred);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    detail::SuspendOn(h.promise().root, h, WaitKind::NextFrame, 0, {});
  }
  void await_resume() const noexcept {}
};

// Waits t seconds of scaled game time.
struct Seconds {
  double t;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    detail::SuspendOn(h.promise().root, h, WaitKind::Seconds, t, {});
  }
  void await_resume() const noexcept {}
};

// Waits t seconds of real (unscaled) time.
struct RealSeconds {
  double t;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    detail::SuspendOn(h.promise().root, h, WaitKind::RealSeconds, t, {});
  }
  void await_resume() const noexcept {}
};

// Resumes after the frame has been drawn (the world's Draw phase), before the frame's destroys
// and scene change.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    detail::SuspendOn(h.promise().root, h, WaitKind::EndOfFrame, 0, {});
  }
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which pred() is true.
struct Until {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::SuspendOn(h.promise().root, h, WaitKind::Until, 0, std::move(pred));
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
