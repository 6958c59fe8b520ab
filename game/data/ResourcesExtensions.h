#pragma once
// Object templates and sprites built into the application, found by a naming rule:
// "Import/<name>/<name>" for templates, "Sprite/<path>" for sprites. Names come from callers that
// may pass text from files or players, so a name must stay inside its resource folder: a template
// name is one plain name, a sprite path is plain names joined with "/"; a name that is empty,
// absolute, or holds "." or ".." steps or a backslash is refused with an error and loads nothing.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

class ResourcesExtensions {
 public:
  // The template at "Import/" + importName + "/" + importName; null, with an error, when the name
  // is refused or nothing is built in under it.
  static std::shared_ptr<engine::Template> LoadImport(std::string_view importName);
  // The sprite at "Sprite/" + str; null, with an error, likewise.
  static std::shared_ptr<engine::render::Sprite> LoadSprite(std::string_view str);

  // A template at an exact resource path (logging an error when there is none).
  static std::shared_ptr<engine::Template> LoadTemplateAt(const std::string& path);

  // One plain name: not empty, no separator, not "." or "..". Logs an error otherwise.
  static bool CheckName(std::string_view name, std::string_view what);
  // Plain names joined with single "/": not absolute, no empty, "." or ".." step, no backslash.
  static bool CheckRelativePath(std::string_view path, std::string_view what);
};
