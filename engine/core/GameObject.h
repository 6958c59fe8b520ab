#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
class World;

// A node of a scene. It owns its components and its children; its Transform is always its first
// component (a RectTransform for UI objects).
class GameObject final : public Object {
 public:
  ~GameObject() override;

  // Creates an active object under `parent`, or at the root of the scene being built / the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Same, with a specific Transform type as the object's transform (e.g. RectTransform).
  template <class TTransform>
  static GameObject* CreateWith(std::string name, GameObject* parent = nullptr) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    GameObject* go = Allocate(std::move(name), parent);
    auto t = std::make_unique<TTransform>();
    static_cast<Component*>(t.get())->hooks_ = detail::HookMask<TTransform>();
    go->InstallTransform(std::move(t));
    return go;
  }

  // Search every loaded scene's roots for a path "a/b/c" of active objects.
  static GameObject* Find(std::string_view path);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  GameObject* root();
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return children_[i].get(); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Reparents, keeping local position/scale/rotation. `index` < 0 appends as last sibling.
  void SetParent(GameObject* newParent, int index = -1);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const GameObject* ancestor) const;  // true for itself too
  // Relative path lookup below this object ("a/b"), inactive objects included.
  GameObject* FindChild(std::string_view path);
  const GameObject* FindChild(std::string_view path) const;
  // Names from the root joined with "/".
  std::string Path() const;

  // Activity.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->hooks_ = detail::HookMask<T>();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  // Depth first, this object included; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  explicit GameObject(std::string name);
  static GameObject* Allocate(std::string name, GameObject* parent);
  void InstallTransform(std::unique_ptr<Transform> t);
  void Attach(std::unique_ptr<Component> c);
  // The object at a non-empty path below this one.
  GameObject* FindDescendant(std::string_view path) const;
  void RefreshActive(bool parentActive);
  void SetSceneRecursive(Scene* s);
  std::unique_ptr<GameObject> Detach();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

// Destroy at the end of the frame: OnDisable/OnDestroy run then, children first.
void Destroy(Object* obj);
inline void Destroy(GameObject* obj) { Destroy(static_cast<Object*>(obj)); }

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
