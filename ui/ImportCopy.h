#pragma once
// Copies of the templates built into the application under "Import/<name>/<name>" (with
// "_<variant>" for a variant), placed under a parent; the widgets that make their own copies go
// through here.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

template <class T>
T* ImportCopy(const std::string& name, engine::Transform* parent, const std::string& variant = {}) {
  const std::string path = "Import/" + name + "/" + name + (variant.empty() ? "" : "_" + variant);
  const auto tmpl = engine::Resources::LoadTemplate(path);
  if (!tmpl || !*tmpl) {
    engine::Log::Error("No template at " + path);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(*tmpl, parent ? parent->gameObject() : nullptr);
  T* t = go ? go->GetComponent<T>() : nullptr;
  if (go && !t) engine::Log::Error("The template at " + path + " has no " + name);
  return t;
}
