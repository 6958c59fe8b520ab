#pragma once
// Copies of built-in object templates found by the type of the component they carry:
// 创建<ChatBubble>(parent) copies "Import/ChatBubble/ChatBubble", and 创建<ChatBubble>(parent,
// "Mood") copies "Import/ChatBubble/ChatBubble_Mood". A type's name is its TypeName when it
// declares one, else its C++ name without namespaces (engine/core/TypeName.h).
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "game/data/ResourcesExtensions.h"

class ImportExtensions {
 public:
  static std::shared_ptr<engine::Template> Load(std::string_view str) { return ResourcesExtensions::LoadImport(str); }

  // The copy's T, or null with an error when there is no such template or the copy has no T (the
  // copy then stays where it was built, as any copy does).
  template <class T>
  static T* 创建(engine::Transform* parent) {
    return Build<T>(Load(engine::TypeName<T>()), parent);
  }

  template <class T>
  static T* 创建(engine::Transform* parent, std::string_view exp) {
    const std::string name = engine::TypeName<T>();
    if (!ResourcesExtensions::CheckName(name, "模板名") || !ResourcesExtensions::CheckName(exp, "模板后缀"))
      return nullptr;
    return Build<T>(ResourcesExtensions::LoadTemplateAt("Import/" + name + "/" + name + "_" + std::string(exp)),
                    parent);
  }

 private:
  template <class T>
  static T* Build(const std::shared_ptr<engine::Template>& tmpl, engine::Transform* parent) {
    if (!tmpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(*tmpl, parent ? parent->gameObject() : nullptr);
    T* component = go ? go->GetComponent<T>() : nullptr;
    if (!component) engine::Log::Error("模板的副本没有组件 " + engine::TypeName<T>());
    return component;
  }
};
