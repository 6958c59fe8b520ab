#pragma once
#include <cassert>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared with every Ref to an object; flips to false when the object is really destroyed.
struct LifeToken {
  bool alive = true;
};

// Base of everything that lives in a scene: GameObjects and Components.
class Object {
 public:
  Object() = default;
  explicit Object(std::string n) : name(std::move(n)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  std::string name;

  bool IsAlive() const { return life_->alive; }
  // Destroy() was called; the object goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  friend class World;
  friend class GameObject;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool destroyPending_ = false;
};

// A non-owning handle that turns false once its target has been destroyed.
// `if (ref)` is the "still alive" test; never keep raw pointers across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) token_ = static_cast<const Object*>(p)->lifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : token_(o.token_), ptr_(o.ptr_) {}

  explicit operator bool() const { return ptr_ && token_ && token_->alive; }
  T* get() const { return *this ? ptr_ : nullptr; }
  T* operator->() const {
    assert(*this && "use of a destroyed object");
    return ptr_;
  }
  T& operator*() const { return *operator->(); }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

}  // namespace engine
