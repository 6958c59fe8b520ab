#pragma once
// A multicast event for UI widgets (a button's click, a toggle's or slider's new value, ...).
// Listeners run in the order they were added. A listener may add or remove listeners while the
// event runs; the change takes effect with the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  // The id identifies the listener for RemoveListener (std::function cannot be compared).
  using ListenerId = uint32_t;

  ListenerId AddListener(Listener fn) {
    const ListenerId id = ++nextId_;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t GetListenerCount() const { return listeners_.size(); }

  // An exception thrown by a listener leaves the remaining listeners out and reaches the caller,
  // which for pointer events is the event system (it logs it and carries on).
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 0;
};

}  // namespace engine::ui
