/*
 * Builds, searches and reshapes the tree of objects. Each object is owned by one list, its
 * parent's children_ or its scene's roots_, and a move takes the pointer out of one list and puts
 * it into another. Creation places the object in the tree first, then attaches its transform, and
 * World hears of each attached component. Activity flows downwards: activeInHierarchy_ is a stored
 * result that RefreshActive() must bring up to date after a change of parent or of activeSelf_.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string n) : Object(std::move(n)) {}

// Components are popped from the back, so the transform, attached first, is destroyed last.
GameObject::~GameObject() {
  // Children go first, then components, so that nothing outlives what it belongs to.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

// The object has no transform yet when this returns, so the caller must install one at once. A
// child starts with its parent's activity, and no notification is sent for it.
GameObject* GameObject::Allocate(std::string name, GameObject* parent) {
  World& w = World::Current();
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(go));
  } else {
    Scene* s = w.sceneForNewRoot();
    raw->scene_ = s;
    s->roots_.push_back(std::move(go));
  }
  return raw;
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  GameObject* go = Allocate(std::move(name), parent);
  auto t = std::make_unique<Transform>();
  // The mask needs the concrete type, which is known only here; without it hooks_ would stay 0xFF,
  // as if every hook were overridden. The cast is needed because the private field is reachable
  // only through Component.
  static_cast<Component*>(t.get())->hooks_ = detail::HookMask<Transform>();
  go->InstallTransform(std::move(t));
  return go;
}

// transform_ is set before Attach() tells World, so code run from there can already use
// transform().
void GameObject::InstallTransform(std::unique_ptr<Transform> t) {
  transform_ = t.get();
  Attach(std::move(t));
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  if (raw->name.empty()) raw->name = name;
  components_.push_back(std::move(c));
  World::Current().OnComponentAttached(raw);
}

// "/A/B/C" splits into root "A" and rest "B/C". A root that lacks the rest is passed over for the
// next of the same name. FindChild() accepts inactive objects, hence the check on its result.
GameObject* GameObject::Find(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Scene* s : World::Current().scenes()) {
    for (auto& r : s->roots()) {
      if (r->name != head || !r->activeInHierarchy() || r->IsDestroyPending()) continue;
      if (rest.empty()) return r.get();
      GameObject* g = r->FindChild(rest);
      if (g && g->activeInHierarchy()) return g;
    }
  }
  return nullptr;
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

GameObject* GameObject::FindChild(std::string_view path) {
  if (path.empty()) return this;
  return FindDescendant(path);
}

const GameObject* GameObject::FindChild(std::string_view path) const {
  if (path.empty()) return this;
  return FindDescendant(path);
}

// Children are owned, not part of this object's value, so a const walk may hand them out.
GameObject* GameObject::FindDescendant(std::string_view path) const {
  GameObject* g = nullptr;
  const GameObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    g = nullptr;
    // Takes the first match and does not go back: with two children "a", the path "a/b" is looked
    // for under the first only.
    for (auto& ch : at->children_)
      if (ch->name == head && !ch->IsDestroyPending()) {
        g = ch.get();
        break;
      }
    if (!g) return nullptr;
    at = g;
  }
  return g;
}

std::string GameObject::Path() const {
  if (!parent_) return name;
  return parent_->Path() + "/" + name;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int cur = GetSiblingIndex();
  if (cur < 0) return;
  auto self = std::move(list[cur]);
  list.erase(list.begin() + cur);
  // The object is already out of the list, so index is its final place: in [A, B, C], moving A to
  // 1 gives [B, A, C]. Larger values end up last.
  const int at = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, std::move(self));
}

// Ownership passes to the caller, and dropping the result destroys the object. parent_ and scene_
// still hold the old values.
std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      auto self = std::move(*it);
      list.erase(it);
      return self;
    }
  }
  return nullptr;
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& ch : children_) ch->SetSceneRecursive(s);
}

void GameObject::SetParent(GameObject* newParent, int index) {
  if (newParent == parent_ && index < 0) {
    SetAsLastSibling();
    return;
  }
  // A cycle would leave the whole branch owned by itself, out of reach of any root.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Error("Cannot make an object a child of itself or of its own descendant: " + name);
    return;
  }
  // Must come before parent_ changes, since Detach() uses it to find the list that owns the
  // object.
  auto self = Detach();
  if (!self) return;
  parent_ = newParent;
  auto& list = newParent ? newParent->children_ : scene_->roots_;
  const int at = index < 0 ? static_cast<int>(list.size()) : std::min<int>(index, static_cast<int>(list.size()));
  list.insert(list.begin() + at, std::move(self));
  if (newParent) SetSceneRecursive(newParent->scene_);
  // A root counts as having an active parent. With no new parent the object becomes a root of the
  // scene it was in.
  RefreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // The walk can stop here, since the children depend only on this result: an object switched off
  // itself stays inactive when its parent wakes.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  World& w = World::Current();
  if (now) w.NotifyActivated(this);
  else w.NotifyDeactivated(this);
  // Hooks above may have reshaped the tree; walk what is there now.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children_.size());
  for (auto& ch : children_) kids.emplace_back(ch.get());
  // A hook of one child may remove or move the next, so each is checked again just before its
  // turn.
  for (auto& k : kids)
    if (k && k->parent_ == this) k->RefreshActive(activeInHierarchy_);
}

void Destroy(Object* obj) {
  if (!obj || obj->IsDestroyPending() || !obj->IsAlive()) return;
  World::Current().QueueDestroy(obj);
}

}  // namespace engine
