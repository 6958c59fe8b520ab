/*
 * Collects the current UI system's picture into a draw list and writes the UI tree to a file as
 * JSON. Without a UI system the list stays as the caller passed it.
 */
#include "app/Frame.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "engine/ui/UIDump.h"
#include "engine/ui/UISystem.h"

namespace app {

void BuildDrawList(engine::render::DrawList& list) {
  if (auto* ui = engine::ui::UISystem::CurrentOrNull()) ui->BuildDrawList(list);
}

bool WriteUiDump(const std::string& path, std::string* error) {
  const std::string json = engine::ui::DumpUIJson(2);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = fmt::format("cannot write {}: {}", path, std::strerror(errno));
    return false;
  }
  const bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size() && std::fputc('\n', f) != EOF;
  // The close comes first in the test so that it runs after a failed write too, and bytes still
  // buffered may fail here.
  if (std::fclose(f) != 0 || !ok) {
    if (error) *error = fmt::format("cannot write {}: {}", path, std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace app
