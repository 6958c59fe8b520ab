#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Kinds the engine's per-frame walks tell apart by a tag rather than a cast: a failed cast compares
// class names, and the UI walk meets every component of every object each frame.
enum class ComponentKind : uint8_t { Plain, UiBehaviour, RectTransform };

// Behaviour attached to a GameObject. The engine calls the hooks; see World for their order.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // Set once by the kind's base class.
  ComponentKind kind() const { return kind_; }
  // Facts about the component's class that a layer above works out once and keeps here, since a
  // class never changes (the UI keeps which event interfaces it implements). 0: not yet known.
  uint32_t classFacts() const { return classFacts_; }
  void SetClassFacts(uint32_t facts) const { classFacts_ = facts; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs the routine at once up to its first wait; it then resumes on later frames until it
  // finishes, or ends silently when this component is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnGUI() {}

  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

 protected:
  explicit Component(ComponentKind kind) : kind_(kind) {}

 private:
  friend class GameObject;
  friend class World;
  ComponentKind kind_ = ComponentKind::Plain;
  mutable uint32_t classFacts_ = 0;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledNotified_ = false;  // OnEnable ran without a matching OnDisable
  // Which per-frame hooks the concrete type overrides; the frame loop visits only those.
  enum HookList { kUpdate, kFixedUpdate, kLateUpdate, kOnGUI, kHookLists };
  uint8_t hooks_ = 0xFF;
  int slots_[kHookLists] = {-1, -1, -1, -1};
};

namespace detail {
template <class T>
constexpr uint8_t HookMask() {
  using Hook = void (Component::*)();
  uint8_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) m |= 1u << 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) m |= 1u << 1;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) m |= 1u << 2;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Hook>) m |= 1u << 3;
  return m;
}
}  // namespace detail

}  // namespace engine

#include "engine/core/GameObject.h"
