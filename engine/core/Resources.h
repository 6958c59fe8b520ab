#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class GameObject;

// A factory that builds an object tree under a parent and returns its root.
class Template {
 public:
  using Builder = std::function<GameObject*(GameObject* parent)>;
  Template() = default;
  explicit Template(Builder b) : build_(std::move(b)) {}
  explicit operator bool() const { return static_cast<bool>(build_); }
  GameObject* Build(GameObject* parent) const { return build_ ? build_(parent) : nullptr; }

 private:
  Builder build_;
};

// Builds a fresh copy of the template under parent; every Awake of the copy has run on return.
GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
template <class T>
T* Instantiate(const Template& tmpl, GameObject* parent = nullptr);

// Assets built into the application, by resource path such as "Import/PopTip/PopTip".
class Resources {
 public:
  template <class T>
  static void Add(const std::string& path, std::shared_ptr<T> asset) {
    std::lock_guard lock(mu());
    table()[path] = std::move(asset);
  }
  static void AddTemplate(const std::string& path, Template::Builder builder) {
    Add(path, std::make_shared<Template>(std::move(builder)));
  }
  // A loader consulted when a path is not registered (e.g. sprites read from the assets folder).
  template <class T>
  static void SetLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
    std::lock_guard lock(mu());
    loaders()[typeid(T).name()] = std::move(loader);
  }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    std::function<std::shared_ptr<T>(const std::string&)> loader;
    {
      std::lock_guard lock(mu());
      auto it = table().find(path);
      if (it != table().end()) {
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
      }
      auto lt = loaders().find(typeid(T).name());
      if (lt != loaders().end())
        loader = std::any_cast<std::function<std::shared_ptr<T>(const std::string&)>>(lt->second);
    }
    if (!loader) return nullptr;
    auto asset = loader(path);
    if (asset) Add(path, asset);
    return asset;
  }
  static std::shared_ptr<Template> LoadTemplate(const std::string& path) { return Load<Template>(path); }
  static bool Has(const std::string& path) {
    std::lock_guard lock(mu());
    return table().count(path) > 0;
  }
  static void Remove(const std::string& path) {
    std::lock_guard lock(mu());
    table().erase(path);
  }

 private:
  static std::map<std::string, std::any>& table();
  static std::map<std::string, std::any>& loaders();
  static std::mutex& mu();
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Instantiate(const Template& tmpl, GameObject* parent) {
  GameObject* go = Instantiate(tmpl, parent);
  return go ? go->GetComponent<T>() : nullptr;
}
