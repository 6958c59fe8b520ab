/*
 * Builds resource paths from names and loads what lies there. The name is checked before it is
 * joined to its folder, so a refused one never reaches engine::Resources, and each failure is
 * logged here before null is returned.
 */
#include "game/data/ResourcesExtensions.h"

#include "engine/core/Log.h"
#include "game/data/Asset.h"

bool ResourcesExtensions::CheckName(std::string_view name, std::string_view what) {
  if (Asset::IsPlainFileName(name)) return true;
  engine::Log::Error(std::string(what) + "无效(不能为空，不能含路径分隔符或为 . 和 ..): " + std::string(name));
  return false;
}

bool ResourcesExtensions::CheckRelativePath(std::string_view path, std::string_view what) {
  bool ok = !path.empty();
  std::size_t start = 0;
  while (ok) {
    const std::size_t slash = path.find('/', start);
    // The last step runs to the end of the path. A leading, trailing or doubled slash yields an
    // empty step, which is refused: "a//b" splits into "a", "" and "b" and stops at the second.
    const std::string_view step = path.substr(start,
                                              slash == std::string_view::npos ? std::string_view::npos : slash - start);
    ok = Asset::IsPlainFileName(step);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (ok) return true;
  engine::Log::Error(std::string(what) + "无效(不能为空或绝对路径，不能含 . 、.. 或反斜杠): " + std::string(path));
  return false;
}

std::shared_ptr<engine::Template> ResourcesExtensions::LoadTemplateAt(const std::string& path) {
  std::shared_ptr<engine::Template> tmpl = engine::Resources::LoadTemplate(path);
  // A non-null pointer can still hold a template that tests false; both count as not found.
  if (!tmpl || !*tmpl) {
    engine::Log::Error("找不到资源: " + path);
    return nullptr;
  }
  return tmpl;
}

std::shared_ptr<engine::Template> ResourcesExtensions::LoadImport(std::string_view importName) {
  if (!CheckName(importName, "模板名")) return nullptr;
  const std::string name(importName);
  return LoadTemplateAt("Import/" + name + "/" + name);
}

std::shared_ptr<engine::render::Sprite> ResourcesExtensions::LoadSprite(std::string_view str) {
  if (!CheckRelativePath(str, "图片路径")) return nullptr;
  const std::string path = "Sprite/" + std::string(str);
  std::shared_ptr<engine::render::Sprite> sprite = engine::Resources::Load<engine::render::Sprite>(path);
  if (!sprite) engine::Log::Error("找不到资源: " + path);
  return sprite;
}
