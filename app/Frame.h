#pragma once
#include <string>

#include "engine/render/DrawList.h"

namespace app {

// What the runner draws and dumps each frame (in the world's Draw phase), taken from the UI
// canvases of the current World.
void BuildDrawList(engine::render::DrawList& list);
// The UI tree as the JSON array of --dump-ui; false with the reason when the file can't be written.
bool WriteUiDump(const std::string& path, std::string* error);

}  // namespace app
