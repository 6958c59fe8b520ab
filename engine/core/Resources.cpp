/*
 * Runs template builders between BeginBuild and EndBuild, and holds the Resources tables and their
 * mutex as statics built on first use.
 */
#include "engine/core/Resources.h"

#include "engine/core/Guarded.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
  World& w = World::Current();
  w.BeginBuild();
  GameObject* go = nullptr;
  // A throwing builder is logged here, so EndBuild still runs and null is returned.
  Guarded("template", [&] { go = tmpl.Build(parent); });
  w.EndBuild();
  return go;
}

std::map<std::string, std::any>& Resources::table() {
  static std::map<std::string, std::any> t;
  return t;
}
std::map<std::string, std::any>& Resources::loaders() {
  static std::map<std::string, std::any> t;
  return t;
}
std::mutex& Resources::mu() {
  static std::mutex m;
  return m;
}

}  // namespace engine
