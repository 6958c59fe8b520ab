#pragma once
// The development toolkit scene "ToolkitScene": a map a few screens wide under a movable camera
// that follows a walker, with the camera drag, zoom and move buttons, chat bubbles and border
// markers on moving things, a tab bar with pages, an XOR round trip of a file and both
// diagnostics overlays. Development builds open it with F9 from any scene; the lobby has no way
// in, and `--scene ToolkitScene` starts in it.
#include "engine/core/GameObject.h"
#include "game/shell/BasicConfig.h"

namespace scenes {

inline constexpr const char* kToolkitSceneName = "ToolkitScene";

struct ToolkitSceneOptions {
  int wanderers = 8;       // moving things, each with a border marker
  int bubbles = 3;         // chat bubbles kept alive at once
  float bubbleGap = 1.5f;  // seconds between two new bubbles
};

void BuildToolkitSceneLayout();
void BuildToolkitSceneLayout(const ToolkitSceneOptions& options);

// The build environment this build is made for: development in a development build.
::打包环境 ConfiguredBuildEnvironment();
// The development keys (toolkit scene, frame rate, touches) on the global object; nothing in a
// release build.
void AddDevTools(engine::GameObject* global);

}  // namespace scenes
