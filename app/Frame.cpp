#include "app/Frame.h"

#include <cstdio>

namespace app {

void BuildDrawList(engine::render::DrawList&) {}

bool WriteUiDump(const std::string& path, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  std::fputs("[]\n", f);
  std::fclose(f);
  return true;
}

}  // namespace app
